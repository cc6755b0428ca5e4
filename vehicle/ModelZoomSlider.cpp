/*
 * Turns a drag on the vertical bar into the model's orbit distance, and places the knob from that
 * distance. A press inside the bar captures the pointer and sets the zoom at once through
 * follow(), which does nothing while no pointer is held.
 */
#include "vehicle/ModelZoomSlider.h"

#include "ui/PointerModel.h"
#include "vehicle/G3DModelProject.h"

ModelZoomSlider::ModelZoomSlider() {
    bar.valueAtStart = kNearest;
    bar.valueAtEnd = kFarthest;
}

void ModelZoomSlider::layout(const ViewportRect& column) {
    const int height = GSliderBarBase::kTrackLength + 2 * bar.marginY;
    const int top = (column.top + column.bottom) / 2 - height / 2;
    bar.layout(column.left, top, column.right, top + height);
}

bool ModelZoomSlider::pointerDown(G3DModelProject& model, int pointer, int x, int y) {
    if (!bar.containsPoint(x, y)) {
        return false;
    }
    drag.capture(pointer);
    follow(model);
    return true;
}

void ModelZoomSlider::follow(G3DModelProject& model) const {
    if (drag.held) {
        // The bar yields the zoom, half the distance: 0.05 at the top gives distance 0.1, 2.5 at
        // the bottom gives 5.
        model.distance =
            2.0f * bar.valueAt(static_cast<int>(pointers().pointerY[drag.heldPointer]));
    }
}

void ModelZoomSlider::show(const G3DModelProject& model) {
    bar.value = modelZoom(model);
}

float modelZoom(const G3DModelProject& model) {
    return model.distance / 2.0f;
}
