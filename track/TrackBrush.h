#pragma once
// The round brush of the height and road pages: the slider that sizes it, the stroke that one
// pointer paints, the zoom slider at the view's top left, and the brush cursor that shows where
// the brush would land. The page owns one, lays out its sliders, passes it presses and
// releases, and each frame calls follow() and showCursor() before it draws its view.
//
// Rules:
//   - A press on either slider drags it; otherwise a press on the landscape starts a stroke.
//     The release of a pointer ends whatever it started.
//   - A stroke keeps its pointer when it leaves the landscape; it acts only where the pointer
//     finds the landscape.
//   - The brush cursor follows the mouse while nothing is dragged and the mouse lies in the
//     view below the zoom slider; while the size slider is dragged it stands under the view's
//     centre, so that the child sees the new size; otherwise it is hidden.

#include "gfx/Vec3.h"
#include "track/TrackZoomSlider.h"
#include "ui/KeyFlags.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"
#include "ui/RangeSlider.h"

#include <optional>

class GMapProject;

class TrackBrush {
public:
    // Where the mouse stands for the brush this frame.
    enum class Hover {
        away,       // outside the view, over its controls, or something is dragged
        offGround,  // in the view, but over no landscape
        overGround, // over the landscape: the cursor shows there
    };

    // A brush of `radius`, which its slider sets between `smallest` (left) and `largest`.
    TrackBrush(float smallest, float largest, float radius);

    void layoutZoom(int left, int top, int bottom) { zoom.layout(left, top, bottom); }
    void layoutSize(int left, int top, int bottom) { size.layout(left, top, bottom); }
    // A press on the zoom or the size slider starts its drag.
    bool pressSliders(GMapProject& track, int pointer, int x, int y);
    // Starts a stroke with this pointer when the landscape lies under (x, y).
    bool startStroke(GMapProject& track, int pointer, int x, int y);
    // Ends what that pointer dragged; true when it ended the stroke.
    bool release(int pointer);
    // The frame's camera (the editor's, turned and flown by the arrow keys) and the sliders'
    // drags and knobs.
    void follow(GMapProject& track, const KeyFlags& keys, float elapsed);
    // Places or hides the brush cursor of a brush drawn `cursorRadius` wide (soft: as falloff
    // rings) for the track drawn in `view`.
    Hover showCursor(GMapProject& track, const ViewportRect& view, float cursorRadius, bool soft);
    // The landscape under the stroke's pointer, wrapped; none when it misses.
    std::optional<Vec3> strokePoint(GMapProject& track) const;
    bool stroking() const { return stroke.held; }
    void drawSliders(float elapsed);

    TrackZoomSlider zoom;  // the camera's distance
    RangeSlider size;      // the brush's radius
    PointerCapture stroke; // the pointer painting
    float radius;          // landscape units
};
