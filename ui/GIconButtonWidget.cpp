#include "ui/GIconButtonWidget.h"

#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"

#include <algorithm>

void GIconButtonWidget::setIcons(const GIcon* icon0, Colour colour0, const GIcon* icon1,
                                 Colour colour1, const GIcon* icon2, Colour colour2,
                                 const GIcon* icon3, Colour colour3, const GIcon* icon4,
                                 Colour colour4) {
    icons[0] = icon0;
    icons[1] = icon1;
    icons[2] = icon2;
    icons[3] = icon3;
    icons[4] = icon4;
    iconColours[0] = colour0;
    iconColours[1] = colour1;
    iconColours[2] = colour2;
    iconColours[3] = colour3;
    iconColours[4] = colour4;
}

void GIconButtonWidget::setIcon(const GIcon* icon) {
    setIcons(icon, kOpaqueWhite, icon, kOpaqueWhite, icon, kOpaqueWhite, icon, kOpaqueWhite, icon,
             kOpaqueWhite);
}

void GIconButtonWidget::showHover(float x, float y) {
    const bool over = visible && x >= left && x < right && y >= top && y < bottom;
    state = over ? kStateHover : kStateNormal;
}

void GIconButtonWidget::draw(float) {
    if (!visible) {
        return;
    }
    const int current = std::clamp(state, 0, kStateCount - 1);
    if (fillBackground) {
        drawRectangle(left, top, right, bottom, backgroundColours[current]);
    }
    if (showText) {
        // Labels keep the colour of the normal state whatever the state.
        if (font == nullptr) {
            return;
        }
        drawText(*font, text, (left + right) / 2, (top + bottom) / 2, 1, 1, iconColours[0]);
        return;
    }
    const GIcon* icon = icons[current];
    if (icon == nullptr) {
        return;
    }
    const int w = icon->width();
    const int h = icon->height();
    int x = left;
    if (horizontalAlign == AlignCentre) {
        x = (left + right) / 2 - w / 2;
    } else if (horizontalAlign == AlignRight) {
        x = right - w;
    }
    int y = top;
    if (verticalAlign == AlignMiddle) {
        y = (top + bottom) / 2 - h / 2;
    } else if (verticalAlign == AlignBottom) {
        y = bottom - h;
    }
    drawIcon(icon, x, y, iconColours[current]);
}
