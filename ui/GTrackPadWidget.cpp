/*
 * Darkens what lies behind its rectangle and reports presses as handled.
 */
#include "ui/GTrackPadWidget.h"

#include "ui/Drawing.h"

void GTrackPadWidget::draw(float) {
    drawRectangle(left, top, right, bottom, {0, 0, 0, 128});
}

bool GTrackPadWidget::pointerDown(int, int, int) {
    return true;
}
