/*
 * Draws a button from the state its owner has set: first the optional background, then either the
 * label or the state's icon, aligned in the rectangle. An icon too large for the rectangle can be
 * scaled down, and is then drawn in a smooth batch mode that is switched back afterwards. The
 * state persists between draws until it is set again.
 */
#include "ui/GIconButtonWidget.h"

#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/QuadBatch.h"

#include <algorithm>

// Only the pointers are kept, so the icons must outlive the button. A null icon leaves its state
// without a picture.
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

// Right and bottom edges are outside, so buttons that touch do not both light up. Every call
// overwrites the state, including an owner's 1, 2 or 4.
void GIconButtonWidget::showHover(float x, float y) {
    const bool over = visible && x >= left && x < right && y >= top && y < bottom;
    state = over ? kStateHover : kStateNormal;
}

void GIconButtonWidget::draw(float) {
    if (!visible) {
        return;
    }
    // Owners write state directly; the clamp keeps it a valid index into the per-state arrays.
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
    int w = icon->width();
    int h = icon->height();
    const bool shrink = shrinkToFit && w > 0 && h > 0 && (w > width() || h > height());
    if (shrink) {
        // The side that overflows most sets the scale; the other follows it.
        if (static_cast<long>(w) * height() > static_cast<long>(h) * width()) {
            h = std::max(1, h * width() / w);
            w = width();
        } else {
            w = std::max(1, w * height() / h);
            h = height();
        }
    }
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
    if (!shrink) {
        drawIcon(icon, x, y, iconColours[current]);
        return;
    }
    // Nearest sampling would drop whole rows and columns of a picture drawn smaller.
    // The icon's texture is bound first: a quad whose texture changes starts a sharp batch.
    if (boundTexture() != icon->texture) {
        flushBatch();
        bindTexture(icon->texture);
    }
    setBatchMode(BatchMode::Smooth2D);
    drawIconStretched(icon, x, y, x + w, y + h, iconColours[current]);
    // Later quads with the same texture would otherwise join the smooth mode.
    setBatchMode(BatchMode::Sharp2D);
}
