/*
 * Shows one picture centred on black inside a frame, with positions worked out in layout and
 * reused by draw, so layout must run first.
 */
#include "ui/GInfoWidget.h"

#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/UiSkin.h"
#include "ui/ViewportClip.h"

GInfoWidget::GInfoWidget() : frame(&uiSkin().sunk), picture(findIcon("Credits_RGBA", "credits")) {}

void GInfoWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    inner = {l + 6, t + 6, r - 6, b - 4};
    const int w = picture != nullptr ? picture->width() : 0;
    const int h = picture != nullptr ? picture->height() : 0;
    pictureX = (l + r) / 2 - w / 2;
    // The extra 2 centres the picture in inner, whose insets are 6 above and 4 below: for t = 0
    // and b = 100, inner spans 6 to 96 and its middle is 51.
    pictureY = (t + b + 2) / 2 - h / 2;
}

void GInfoWidget::draw(float) {
    const ViewportClip clip(inner);
    drawRectangle(inner.left, inner.top, inner.right, inner.bottom, kOpaqueBlack);
    flushBatch();
    drawPanel(*frame, inner.left, inner.top, inner.right, inner.bottom);
    drawIcon(picture, pictureX, pictureY, kOpaqueWhite);
}

bool GInfoWidget::pointerDown(int, int, int) {
    return true;
}
