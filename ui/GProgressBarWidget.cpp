/*
 * Draws a bar stretched to the filled width, with a cap at its left end and another whose right
 * side follows the filled edge.
 */
#include "ui/GProgressBarWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"

#include <algorithm>
#include <cmath>

GProgressBarWidget::GProgressBarWidget() {
    barIcon = findIcon("Marrowby_RGBA", "StretchBarRedOrange");
    leftCap = findIcon("Marrowby_RGBA", "leftCap");
    rightCap = findIcon("Marrowby_RGBA", "rightCap");
}

int GProgressBarWidget::filledRight() const {
    // With progress 10, ln(1.4) is about 0.336, so a widget 200 wide fills 67 units.
    const float fraction = std::min(1.0f, std::log(1.0f + 0.04f * progress));
    return left + static_cast<int>(fraction * static_cast<float>(right - left));
}

void GProgressBarWidget::draw(float) {
    const int x = filledRight();
    drawIconStretched(barIcon, left, top, x, bottom, {255, 255, 255, barTransparency});
    drawIcon(leftCap, left, top, capColour);
    if (rightCap != nullptr) {
        drawIcon(rightCap, x - rightCap->width(), top, capColour);
    }
}
