/*
 * Runs the page where brushes reshape the relief. A press captures a slider or starts a stroke
 * with a first touch of the tool; after that, draw follows the shared pointer positions, so a
 * brush held still keeps working. placeCamera fills reliefView once a frame, and drawing and
 * picking both read it, so a press between frames hits the picture as last drawn. Strokes and zoom
 * drags are saved in pointerUp, arrow-key turns in draw.
 */
#include "sculpt/GSculptModelWidget.h"

#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "sculpt/ReliefMesh.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/RenderStateGuard.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"

#include <GL/glew.h>

#include <cmath>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
// The order must match the SculptTool values: draw casts the tool to a bar index and pointerDown
// casts the index back.
constexpr const char* kToolIcons[] = {"up", "flatten", "down"};
constexpr int kToolSpacing = 24;
// The middle of the zoom range: (0.05 + 2.5) / 2 = 1.275.
constexpr float kZoomKnobStart = 1.275f;
// Below the page's top: the tools run from 6 to 60, the brush slider from 60 to 90.
constexpr int kToolsTop = 6;
constexpr int kSliderHeight = 30;
constexpr Colour kColumnColour{240, 240, 240, 0};
constexpr Colour kBrushRingColour{30, 30, 30, 90};

} // namespace

GSculptModelWidget::GSculptModelWidget(ScreenHost& host_)
    : host(&host_), brushIcon(findIcon(kAtlas, "circle")) {
    zoomSlider.setRange(kNearestZoom, kFarthestZoom);
    zoomSlider.show(kZoomKnobStart);
    brushSlider.setRange(kSmallestBrush, kLargestBrush);
    brushSlider.show(kBrushKnobStart);
    for (const char* name : kToolIcons) {
        toolBar.addItem(findIcon(kAtlas, name));
    }
    toolBar.spacing = kToolSpacing;
    toolBar.markSelectedInOrange = true;
}

void GSculptModelWidget::setProject(GSculptProject* sculpture, ReliefMesh* mesh) {
    project = sculpture;
    relief = mesh;
    // A press or key still held belongs to the former sculpture; without these resets the stroke
    // would go on in the new one.
    stroke.held = false;
    zoomSlider.drag.held = false;
    brushSlider.drag.held = false;
    orbitKeys.held = false;
}

void GSculptModelWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    areaRect = pageInnerRect(l, t, r, b);
    columnRect = {areaRect.right - brushSlider.width(), areaRect.top, areaRect.right,
                  areaRect.bottom};
    viewRect = {areaRect.left, areaRect.top, columnRect.left, areaRect.bottom};
    const int toolsBottom = t + kToolsTop + kToolBarHeight;
    toolBar.layout(columnRect.left, t + kToolsTop, columnRect.right, toolsBottom);
    brushSlider.layout(columnRect.left, toolsBottom, toolsBottom + kSliderHeight);
    const int middle = (columnRect.top + columnRect.bottom) / 2;
    zoomSlider.layout(columnRect.left, middle - kSliderHeight / 2, middle + kSliderHeight / 2);
}

void GSculptModelWidget::draw(float elapsed) {
    if (project == nullptr || relief == nullptr) {
        return;
    }
    GSculptProject& sculpture = *project;
    toolBar.select(static_cast<int>(tool));
    // The slider works on half the orbit distance: a distance of 3 shows as 1.5 and is doubled
    // again when written back.
    float zoom = sculpture.distance / 2.0f;
    zoomSlider.follow(zoom);
    sculpture.distance = 2.0f * zoom;
    zoomSlider.show(zoom);
    // The knob moves only during a drag, so until then it stays where the constructor put it.
    if (brushSlider.dragging()) {
        brushSlider.follow(brushRadius);
        brushSlider.show(brushRadius);
    }
    if (!opening) {
        // Set again every frame, because drawPreview leaves the same sculpture in turntable mode.
        sculpture.cameraMode = cameraMode();
        if (orbitKeys.steer(sculpture, host->heldKeys(), elapsed)) {
            saveAfterGesture(sculpture);
        }
    }
    {
        const RenderStateGuard guard;
        clearRectangleToWhite(areaRect.left, areaRect.top, areaRect.right, areaRect.bottom);
        if (!opening) {
            // The camera comes first because the stroke picks through reliefView, and the relief
            // comes last so that this frame already shows the stroke's change.
            placeCamera();
            if (stroke.held) {
                const PointerModel& p = pointers();
                applyToolAt(p.pointerX[stroke.heldPointer], p.pointerY[stroke.heldPointer]);
            }
            drawRelief();
        }
    }
    if (!opening) {
        drawBrushCursor();
    }
    drawRectangle(columnRect.left, columnRect.top, columnRect.right, columnRect.bottom,
                  kColumnColour);
    zoomSlider.draw(elapsed);
    brushSlider.draw(elapsed);
    toolBar.draw(elapsed);
    drawPanel(uiSkin().sunk, areaRect.left, areaRect.top, areaRect.right, areaRect.bottom);
}

void GSculptModelWidget::placeCamera() {
    ModelView& view = project->view;
    view.setCamera();
    view.setProjection(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
    // Combines the matrices just set on the view, so it must follow both calls.
    reliefView.set(project->reliefModelView(), view.projection, viewRect);
}

void GSculptModelWidget::drawRelief() {
    project->view.setupFog();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(reliefView.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(reliefView.modelView.data());
    relief->build(*project);
    const int scale = screenMetrics().scale();
    // Detail is chosen for window pixels, not logical units: a view 600 wide at scale 2 counts as
    // 1200.
    relief->chooseDetail(reliefView.combined, (viewRect.right - viewRect.left) * scale,
                         (viewRect.bottom - viewRect.top) * scale);
    relief->draw();
}

// Turns the position into a ray by unprojecting it at depths 0 and 1, then meets it with the
// picture plane. A view without area gives a pick without a hit.
PicturePlanePick GSculptModelWidget::pickAt(float x, float y) const {
    if (project == nullptr || viewRect.right <= viewRect.left || viewRect.bottom <= viewRect.top) {
        return {};
    }
    const Vec3 nearPoint = reliefView.toModel(x, y, 0.0f);
    const Vec3 farPoint = reliefView.toModel(x, y, 1.0f);
    return project->pickPicturePlane(nearPoint, normalize(farPoint - nearPoint));
}

void GSculptModelWidget::applyToolAt(float x, float y) {
    const PicturePlanePick pick = pickAt(x, y);
    if (pick.hit) {
        project->applyTool(tool, pick.u, pick.v, brushRadius);
    }
}

void GSculptModelWidget::drawBrushCursor() {
    const PointerModel& p = pointers();
    // During a stroke the ring follows the pointer that holds it, otherwise the mouse.
    const float x = stroke.held ? p.pointerX[stroke.heldPointer] : p.mouseX;
    const float y = stroke.held ? p.pointerY[stroke.heldPointer] : p.mouseY;
    if (!rectContains(viewRect, x, y)) {
        return;
    }
    const PicturePlanePick pick = pickAt(x, y);
    if (!pick.hit) {
        return;
    }
    static constexpr Cursor UiSkin::*kToolCursors[] = {&UiSkin::cursorUp, &UiSkin::cursorFlatten,
                                                       &UiSkin::cursorDown};
    currentCursor = &(uiSkin().*kToolCursors[static_cast<int>(tool)]);
    // The ring is as wide on the screen as the brush on the picture under the pointer.
    if (brushIcon == nullptr) {
        return;
    }
    const Point2 centre = reliefView.toScreen(pick.point);
    // Projects a second point one brush radius along x. With the centre at x 300 and the rim at
    // 340 on the same height, the radius is 40 and the ring spans 260 to 340.
    const Point2 rim = reliefView.toScreen(pick.point + Vec3{brushRadius, 0.0f, 0.0f});
    const auto radius = static_cast<int>(std::hypot(rim.x - centre.x, rim.y - centre.y));
    const auto x0 = static_cast<int>(centre.x);
    const auto y0 = static_cast<int>(centre.y);
    drawIconStretched(brushIcon, x0 - radius, y0 - radius, x0 + radius, y0 + radius,
                      kBrushRingColour);
}

bool GSculptModelWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr) {
        return true;
    }
    float zoom = project->distance / 2.0f;
    // The sliders are asked before the view and the tools, and a press that one of them takes goes
    // no further.
    if (zoomSlider.pointerDown(pointer, x, y, zoom)) {
        project->distance = 2.0f * zoom;
        zoomSlider.show(zoom);
        return true;
    }
    if (brushSlider.pointerDown(pointer, x, y, brushRadius)) {
        brushSlider.show(brushRadius);
        return true;
    }
    if (rectContains(viewRect, static_cast<float>(x), static_cast<float>(y))) {
        // A second pointer cannot take over a running stroke, and a sculpture that may not be
        // changed starts none.
        if (!opening && !stroke.held && mayChange(*project)) {
            stroke.capture(pointer);
            // Acts at once, so a tap released before the next draw still leaves its mark.
            applyToolAt(static_cast<float>(x), static_cast<float>(y));
        }
    } else if (toolBar.containsPoint(x, y)) {
        tool = static_cast<SculptTool>(toolBar.itemAt(x, y));
    }
    return true;
}

bool GSculptModelWidget::pointerMove(int, int, int) {
    // Strokes and drags follow the shared pointer positions as the page draws.
    return true;
}

bool GSculptModelWidget::pointerUp(int pointer, int, int) {
    if (project == nullptr) {
        return true;
    }
    brushSlider.pointerUp(pointer);
    // Both releases run before the test; joined directly by ||, the second would be skipped
    // whenever the first succeeded, leaving the stroke held.
    const bool zoomEnded = zoomSlider.drag.release(pointer);
    const bool strokeEnded = stroke.release(pointer);
    if (zoomEnded || strokeEnded) {
        // The brush size is the page's own, so the end of its drag saves nothing.
        saveAfterGesture(*project);
    }
    return true;
}
