#pragma once
// The zoom slider of the outline editor and the 3D page: a vertical "magnify" slider whose knob
// sets how much of model space a view shows across, from 0.05 at the top (near) to 2.5 at the
// bottom (far). The zoom is half the vehicle's orbit distance, so the outline editor, the 3D
// page and the saved file always agree. The page owns one, lays it out in its right-hand
// column, passes it presses and releases, and calls follow() and show() every frame.
//
// Rules:
//   - Every zoom a drag sets lies within 0.05..2.5, and the distance becomes twice it.
//   - The release that ends a drag reports it, so that the page saves once.

#include "ui/GSliderBarWidget.h"
#include "ui/PointerCapture.h"
#include "ui/QuadBatch.h"

class G3DModelProject;

class ModelZoomSlider {
public:
    static constexpr float kNearest = 0.05f;
    static constexpr float kFarthest = 2.5f;

    ModelZoomSlider();

    // Centred vertically in the column, as wide as it.
    void layout(const ViewportRect& column);
    // Starts a drag when the press lies on the slider and sets the zoom at once; false when the
    // press lies elsewhere.
    bool pointerDown(G3DModelProject& model, int pointer, int x, int y);
    // Ends the drag of that pointer; true when it did.
    bool pointerUp(int pointer) { return drag.release(pointer); }
    // While dragged, the zoom under the dragging pointer.
    void follow(G3DModelProject& model) const;
    // The knob at the model's zoom.
    void show(const G3DModelProject& model);
    void draw(float elapsed) { bar.draw(elapsed); }
    bool dragging() const { return drag.held; }

    GSliderBarWidgetVertical bar;
    PointerCapture drag;
};

// The zoom of a model: half its orbit distance.
float modelZoom(const G3DModelProject& model);
