#pragma once
// The zoom slider of the track pages: a horizontal "magnify" slider whose knob sets how far the
// editor's camera stands from the landscape (the fly distance over a repeating landscape, the
// orbit distance over a single one). Left is far, right is near. The page owns one, lays it
// out, passes it its presses and releases, and calls flyCamera() every frame.
//
// Rules:
//   - The range is 0.45 k ... 0.9 k, k = 1 for a repeating landscape and 3 for a single one;
//     it follows the tile mode every frame.
//   - While a pointer drags the knob the distance follows that pointer's x, clamped to the
//     range.

#include "ui/KeyFlags.h"
#include "ui/RangeSlider.h"

class GMapProject;

class TrackZoomSlider {
public:
    static constexpr float kNearFactor = 0.45f;
    static constexpr float kFarFactor = 0.9f;
    static constexpr float kSingleTileScale = 3.0f;

    void layout(int left, int top, int bottom) { slider.layout(left, top, bottom); }
    // Starts a drag when the press lies on the slider, and applies it at once.
    bool pointerDown(GMapProject& track, int pointer, int x, int y);
    void pointerUp(int pointer) { slider.pointerUp(pointer); }
    // One frame of a page's camera: it flies over the track, the arrow keys among `keys` steer
    // it, its distance follows a dragged knob, and the knob shows the distance reached.
    void flyCamera(GMapProject& track, const KeyFlags& keys, float elapsed);
    void draw(float elapsed) { slider.draw(elapsed); }
    bool contains(int x, int y) const { return slider.contains(x, y); }
    bool dragging() const { return slider.dragging(); }
    int bottom() const { return slider.bar.bottom; }

    RangeSlider slider;

private:
    static void useRange(RangeSlider& slider, const GMapProject& track);
    static float& distance(GMapProject& track);
};
