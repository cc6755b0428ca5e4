#pragma once
// A horizontal slider that sets a float within a range: the camera's distance, a brush's size.
// The knob shows the value; while a pointer drags the knob the value follows that pointer's x.
// The owner keeps the value, lays the slider out, passes it presses and releases, and calls
// follow() and show() every frame with where the value lives.
//
// Rules:
//   - The value at the track's left end and at its right end may run either way.
//   - Every value set by a drag lies within the range; show() clamps only the knob.

#include "ui/GSliderBarWidget.h"
#include "ui/PointerCapture.h"

class RangeSlider {
public:
    // The values at the track's left and right ends.
    void setRange(float atLeft, float atRight);
    // From (left, top) down to bottom, as wide as its track picture plus its margins.
    void layout(int left, int top, int bottom);
    int width() const;
    // Starts a drag when the press lies on the slider and sets the value at once; false when the
    // press lies elsewhere.
    bool pointerDown(int pointer, int x, int y, float& value);
    // Ends the drag of that pointer.
    void pointerUp(int pointer) { drag.release(pointer); }
    bool dragging() const { return drag.held; }
    // While dragged, the value under the dragging pointer.
    void follow(float& value) const;
    // The knob at `value`.
    void show(float value) { bar.value = value; }
    void draw(float elapsed) { bar.draw(elapsed); }
    bool contains(int x, int y) const { return bar.containsPoint(x, y); }

    GSliderBarWidget bar;
    PointerCapture drag;
};
