/*
 * Draws the vehicle between two side columns and hands presses to the zoom slider. Layout must run
 * before drawing, which takes its rectangles from it. In each frame the slider and the held arrow
 * keys act on the model before the camera matrices are built, so the picture already shows that
 * input. The camera stays in the model, and a save follows only once a gesture ends.
 */
#include "vehicle/G3DModelVisualiseWidget.h"

#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "ui/Drawing.h"
#include "ui/PanelPieces.h"
#include "ui/Rectangles.h"
#include "ui/RenderStateGuard.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>

namespace {

constexpr Colour kColumnColour{245, 245, 245, 0};

} // namespace

G3DModelVisualiseWidget::G3DModelVisualiseWidget(ScreenHost& host_) : host(&host_) {}

void G3DModelVisualiseWidget::setProject(G3DModelProject* model) {
    project = model;
    // Drops a drag begun on the previous vehicle, so that it can't go on to the new one.
    zoomSlider.drag.held = false;
}

void G3DModelVisualiseWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    areaRect = pageInnerRect(l, t, r, b);
    const ViewportRect& a = areaRect;
    leftColumnRect = {a.left, a.top, a.left + kColumnWidth, a.bottom};
    rightColumnRect = {a.right - kColumnWidth, a.top, a.right, a.bottom};
    viewRect = {leftColumnRect.right, a.top, rightColumnRect.left, a.bottom};
    zoomSlider.layout(rightColumnRect);
}

void G3DModelVisualiseWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    G3DModelProject& model = *project;
    model.cameraMode = ModelCameraMode::trackOrbit;
    zoomSlider.follow(model);
    zoomSlider.show(model);
    if (orbitKeys.steer(model, host->heldKeys(), elapsed)) {
        saveAfterGesture(model);
    }
    {
        const RenderStateGuard guard;
        ModelView& view = model.view;
        view.setCamera();
        view.setProjection(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
        clearRectangleToWhite(areaRect.left, areaRect.top, areaRect.right, areaRect.bottom);
        setModelViewMatrix(view.modelView);
        setProjectionMatrix(view.projection);
        // A single triangle in the first group gives 1 and none gives 0, with no step between.
        const float fade = model.firstGroupTriangles() > 0 ? 1.0f : 0.0f;
        view.drawModel(1.0f, 255, false, 0, 0, fade, true, true, true, true, true);
        // The batch goes out here, while the model's matrices are set and before the guard leaves
        // its scope.
        flushBatch();
    }
    for (const ViewportRect& column : {leftColumnRect, rightColumnRect}) {
        drawRectangle(column.left, column.top, column.right, column.bottom, kColumnColour);
    }
    zoomSlider.draw(elapsed);
    // Comes last, so that the frame lies over both the view and the columns.
    drawPanel(uiSkin().sunk, areaRect.left, areaRect.top, areaRect.right, areaRect.bottom);
}

bool G3DModelVisualiseWidget::pointerDown(int pointer, int x, int y) {
    if (project != nullptr) {
        zoomSlider.pointerDown(*project, pointer, x, y);
    }
    // The page takes every press, even one off the slider or with no vehicle set.
    return true;
}

bool G3DModelVisualiseWidget::pointerUp(int pointer, int, int) {
    if (project != nullptr && zoomSlider.pointerUp(pointer)) {
        saveAfterGesture(*project);
    }
    return true;
}
