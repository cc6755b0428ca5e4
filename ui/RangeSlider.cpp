/*
 * Turns a held pointer's x into a value through the wrapped slider bar. A press on the bar
 * captures its pointer, and follow reads that pointer's stored position until the capture ends.
 */
#include "ui/RangeSlider.h"

#include "ui/GIcon.h"
#include "ui/PointerModel.h"

void RangeSlider::setRange(float atLeft, float atRight) {
    bar.valueAtStart = atLeft;
    bar.valueAtEnd = atRight;
}

void RangeSlider::layout(int left, int top, int bottom) {
    bar.layout(left, top, left + width(), bottom);
}

int RangeSlider::width() const {
    const int track =
        bar.backgroundA != nullptr ? bar.backgroundA->width() : GSliderBarBase::kTrackLength;
    return track + 2 * bar.marginX;
}

bool RangeSlider::pointerDown(int pointer, int x, int y, float& value) {
    if (!bar.containsPoint(x, y)) {
        return false;
    }
    drag.capture(pointer);
    // Reads the shared pointer model rather than x; routePointerDown stores the position before it
    // calls the screen.
    follow(value);
    return true;
}

void RangeSlider::follow(float& value) const {
    if (drag.held) {
        value = bar.valueAt(static_cast<int>(pointers().pointerX[drag.heldPointer]));
    }
}
