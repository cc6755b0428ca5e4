/*
 * Lays out picture, gap and one line of text as a single block centred in the area, taking a
 * missing picture as zero in size.
 */
#include "race/BuildVehicleHint.h"

#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"

namespace {

constexpr const char* kHintText = "Build a vehicle first";
constexpr int kHintGap = 10; // between the picture and the words

} // namespace

void drawBuildVehicleHint(const ViewportRect& area, const GIcon* icon, int iconScale,
                          const BitmapFont& font, Colour textColour) {
    const int iconWidth = icon != nullptr ? icon->width() * iconScale : 0;
    const int iconHeight = icon != nullptr ? icon->height() * iconScale : 0;
    const int top = (area.top + area.bottom - iconHeight - kHintGap - font.lineHeight) / 2;
    const int middle = (area.left + area.right) / 2;
    if (icon != nullptr) {
        drawIconStretched(icon, middle - iconWidth / 2, top, middle - iconWidth / 2 + iconWidth,
                          top + iconHeight, kOpaqueWhite);
    }
    drawText(font, kHintText, middle, top + iconHeight + kHintGap, kAlignCentre, kAlignTop,
             textColour);
}
