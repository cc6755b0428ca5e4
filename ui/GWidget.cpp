/*
 * Supplies defaults that leave pointer events unhandled and update nothing.
 */
#include "ui/GWidget.h"

bool GWidget::pointerDown(int, int, int) {
    return false;
}

bool GWidget::pointerMove(int, int, int) {
    return false;
}

bool GWidget::pointerUp(int, int, int) {
    return false;
}

void GWidget::update(float) {}
