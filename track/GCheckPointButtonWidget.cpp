/*
 * A label draws its text from a fixed buffer filled once at construction, so later changes to
 * number or isStart do not reach the screen, while selected and placed are read at each draw.
 */
#include "track/GCheckPointButtonWidget.h"

#include "ui/BitmapFont.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/UiSkin.h"

#include <cstdio>

namespace {

// The fourth value is transparency, so 0 is solid and 230 barely shows.
constexpr Colour kPlacedColour{255, 255, 255, 230};
constexpr Colour kSelectedColour{255, 130, 0, 0};
constexpr Colour kWaitingColour{255, 255, 255, 160};

} // namespace

GCheckPointButtonWidget::GCheckPointButtonWidget(bool numbered_, int number_, bool isStart_)
    : numbered(numbered_), number(number_), isStart(isStart_) {
    if (numbered) {
        std::snprintf(text.data(), text.size(), "%d", number);
        checkPointIcon = findIcon("Marrowby_RGBA", "checkPoint");
    } else {
        std::snprintf(text.data(), text.size(), "%s", isStart ? "START" : "FINISH");
    }
}

int GCheckPointButtonWidget::labelWidth() const {
    if (numbered) {
        // The badge is measured here but not drawn; without the icon the width is 0.
        return checkPointIcon != nullptr ? checkPointIcon->width() : 0;
    }
    return isStart ? kStartWidth : kFinishWidth;
}

void GCheckPointButtonWidget::draw(float) {
    const Colour colour = placed ? kPlacedColour : selected ? kSelectedColour : kWaitingColour;
    drawText(uiSkin().arial11Bold, text.data(), (left + right) / 2, (top + bottom) / 2,
             kAlignCentre, kAlignMiddle, colour);
}
