/*
 * Shows the sculpture flat from the front while its threshold, zoom and pan are changed. A press
 * in pointerDown captures a slider or the pan pad; from then on draw polls the pointer through
 * followDrags, which writes the values straight into the project, and pointerUp ends the drag and
 * saves. The relief and the pad's marker are drawn from those same project values, after
 * followDrags, so a drag shows in the frame that reads it. Until setProject supplies a project,
 * the page draws nothing and swallows presses.
 */
#include "sculpt/GSculptSilhouetteWidget.h"

#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefMesh.h"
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

#include <algorithm>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
constexpr const char* kCursorAtlas = "UI2Desktop_RGBA";

constexpr Colour kColumnColour{235, 235, 235, 0};
constexpr Colour kPanPadColour{230, 230, 230, 0};

// The column, from the top: the threshold slider 8 below the page's inner top, the buttons 8
// below it (the first 8 in from the column's left, the second 8 right of the first), the third
// slider 8 below them.
constexpr int kColumnGap = 8;
// The third slider's range and the value it shows.
constexpr float kSpareLeft = 0.1f;
constexpr float kSpareRight = 0.5f;
constexpr float kSpareShown = 0.3f;

// The view looks at the middle of the picture from +z, with y up.
constexpr Vec3 kLookTarget{0.5f, 0.5f, 0.0f};
// Subtracted from the target, this puts the eye at (0.5, 0.5, 1), one unit in front of the
// picture.
constexpr Vec3 kViewDirection{0.0f, 0.0f, -1.0f};
// The orthographic window's depth: heights of -1..1 and their mirror all lie within +-2 of the
// picture's plane, a depth scale of -0.5.
constexpr float kDepthReach = 2.0f;

// A missing icon counts as 0 high, so the layout closes up around it instead of failing.
int iconHeight(const GIcon* icon) {
    return icon != nullptr ? icon->height() : 0;
}

int iconWidth(const GIcon* icon) {
    return icon != nullptr ? icon->width() : 0;
}

// The button takes its size from its first icon; without one it becomes an empty rectangle at (x,
// y).
void placeButton(GIconButtonWidget& button, int x, int y) {
    const GIcon* icon = button.icons[0];
    button.layout(x, y, x + iconWidth(icon), y + iconHeight(icon));
}

} // namespace

GSculptSilhouetteWidget::GSculptSilhouetteWidget(ScreenHost& host_)
    : host(&host_), circle(findIcon(kAtlas, "circle")),
      crosshair(findIcon(kCursorAtlas, "cursorCrosshair")) {
    thresholdSlider.setRange(0.0f, 1.0f);
    spareSlider.setRange(kSpareLeft, kSpareRight);
    // The range runs downwards, from 4 at the left to 0.05 at the right, so moving right narrows
    // the window and brings the picture closer.
    zoomSlider.setRange(kWidest, kClosest);
    regionButton.setIcon(findIcon(kAtlas, "roadRegion"));
    paperButton.setIcon(findIcon(kAtlas, "offRoad"));
}

// Drops drags under way without saving them, so that a pointer still held from the last project
// cannot change the new one's values. Both pointers are stored without being owned: they must stay
// valid until another call replaces them.
void GSculptSilhouetteWidget::setProject(GSculptProject* sculpture, ReliefMesh* relief) {
    project = sculpture;
    mesh = relief;
    thresholdSlider.drag.held = false;
    zoomSlider.drag.held = false;
    panDrag.held = false;
    opening = false;
}

// The column is as wide as the threshold slider and the view gets the rest, which can be nothing
// on a narrow page; drawRelief checks for that. The order matters: the buttons are placed from the
// slider's bar after its own layout has set it, and the third slider from the buttons.
void GSculptSilhouetteWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    innerRect = pageInnerRect(l, t, r, b);
    const int columnWidth = thresholdSlider.width();
    columnRect = {innerRect.right - columnWidth, innerRect.top, innerRect.right, innerRect.bottom};
    viewRect = {innerRect.left, innerRect.top, columnRect.left, innerRect.bottom};

    const int sliderHeight = 2 * thresholdSlider.bar.marginY;
    const int thresholdTop = innerRect.top + kColumnGap;
    thresholdSlider.layout(columnRect.left, thresholdTop, thresholdTop + sliderHeight);
    const int buttonsTop = thresholdSlider.bar.bottom + kColumnGap;
    placeButton(regionButton, columnRect.left + kColumnGap, buttonsTop);
    placeButton(paperButton, regionButton.right + kColumnGap, buttonsTop);
    const int spareTop = std::max(regionButton.bottom, paperButton.bottom) + kColumnGap;
    spareSlider.layout(columnRect.left, spareTop, spareTop + sliderHeight);

    // The pad is measured up from the column's bottom, independently of the rows above, and the
    // zoom slider stands directly on it.
    panPadRect = {columnRect.left, columnRect.bottom - columnWidth, columnRect.right,
                  columnRect.bottom};
    zoomSlider.layout(columnRect.left, panPadRect.top - sliderHeight, panPadRect.top);
}

// Brings the picture's middle to the origin of view space, which is why a pan of (0, 0) shows the
// picture centred.
Matrix4 GSculptSilhouetteWidget::viewMatrix() const {
    Matrix4 view = identityMatrix();
    lookAt(view, kLookTarget - kViewDirection, kLookTarget, {0.0f, 1.0f, 0.0f});
    return view;
}

// The zoom gives the window's width, and its height follows from the view's proportions so that
// the picture is not stretched: zoom 2 in a view of 800 x 400 gives a window 2 wide and 1 high.
// The sides are held to at least 1 so that an empty view does not divide by zero.
Matrix4 GSculptSilhouetteWidget::projectionMatrix() const {
    const float width = project != nullptr ? project->silhouetteZoom : 1.0f;
    const int viewWidth = std::max(1, viewRect.right - viewRect.left);
    const int viewHeight = std::max(1, viewRect.bottom - viewRect.top);
    const float height = width / (static_cast<float>(viewWidth) / static_cast<float>(viewHeight));
    const Vec3 pan = project != nullptr ? project->savedTarget : Vec3{};
    return ortho(pan.x - width / 2.0f, pan.x + width / 2.0f, pan.y - height / 2.0f,
                 pan.y + height / 2.0f, -kDepthReach, kDepthReach);
}

// Needs a project; draw checks for one first. Values are read once a frame from where the pointer
// is now, not from move events.
void GSculptSilhouetteWidget::followDrags() {
    GSculptProject& sculpture = *project;
    if (thresholdSlider.dragging()) {
        thresholdSlider.follow(thresholdShown);
        sculpture.silhouetteThreshold = thresholdShown;
    }
    if (zoomSlider.dragging()) {
        zoomSlider.follow(zoomShown);
        sculpture.silhouetteZoom = zoomShown;
        // The distance is kept at twice the window's width here and in pointerDown; change both
        // together.
        sculpture.distance = 2.0f * zoomShown;
    }
    if (panDrag.held) {
        const ViewportRect window = host->windowArea();
        const float side = static_cast<float>(
            std::max(1, std::min(window.right - window.left, window.bottom - window.top)));
        // Pixels for one model unit: a smaller side of 1000 at zoom 2 gives 500, so a drag of 250
        // pixels shifts the target by 0.5. The lower limit keeps a tiny zoom from dividing by
        // zero.
        const float scale = side / std::max(sculpture.silhouetteZoom, kClosest);
        const PointerModel& pointer = pointers();
        const float x = pointer.pointerX[panDrag.heldPointer];
        const float y = pointer.pointerY[panDrag.heldPointer];
        // Worked out afresh from the press each frame, so rounding does not build up over a long
        // drag.
        sculpture.savedTarget = {panStart.x - (x - static_cast<float>(panPressX)) / scale,
                                 panStart.y + (y - static_cast<float>(panPressY)) / scale, 0.0f};
    }
}

// Laying out first gives the drags and the drawing this frame's rectangles. The sunken panel comes
// last, over the edges of the column and the relief.
void GSculptSilhouetteWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    layout(left, top, right, bottom);
    followDrags();
    drawColumn(elapsed);
    if (!opening) {
        drawRelief();
    }
    drawPanel(uiSkin().sunk, innerRect.left, innerRect.top, innerRect.right, innerRect.bottom);
}

void GSculptSilhouetteWidget::drawColumn(float elapsed) {
    drawRectangle(columnRect.left, columnRect.top, columnRect.right, columnRect.bottom,
                  kColumnColour);
    drawRectangle(panPadRect.left, panPadRect.top, panPadRect.right, panPadRect.bottom,
                  kPanPadColour);
    thresholdSlider.show(thresholdShown);
    thresholdSlider.draw(elapsed);
    spareSlider.show(kSpareShown);
    spareSlider.draw(elapsed);
    zoomSlider.show(zoomShown);
    zoomSlider.draw(elapsed);
    regionButton.draw(elapsed);
    paperButton.draw(elapsed);

    // The pad: a ring at its middle, and a ring with a cross hair that follows the pan, held to
    // the pad.
    const int midX = (panPadRect.left + panPadRect.right) / 2;
    const int midY = (panPadRect.top + panPadRect.bottom) / 2;
    const int reach = (panPadRect.right - panPadRect.left) / 2;
    const float zoom = std::max(project->silhouetteZoom, kClosest);
    // The pad's half width stands for one zoom width: with a reach of 50 and zoom 2, a target x of
    // 1 puts the marker 25 right of the middle. Farther pans stop at the pad's edge.
    const int panX = std::clamp(
        midX + static_cast<int>(project->savedTarget.x / zoom * static_cast<float>(reach)),
        panPadRect.left, panPadRect.right);
    // Subtracted because model y grows upwards and screen y downwards.
    const int panY = std::clamp(
        midY - static_cast<int>(project->savedTarget.y / zoom * static_cast<float>(reach)),
        panPadRect.top, panPadRect.bottom);
    drawIcon(circle, midX - iconWidth(circle) / 2, midY - iconHeight(circle) / 2, kOpaqueWhite);
    drawIcon(circle, panX - iconWidth(circle) / 2, panY - iconHeight(circle) / 2, kOpaqueWhite);
    drawIcon(crosshair, panX - iconWidth(crosshair) / 2, panY - iconHeight(crosshair) / 2,
             kOpaqueWhite);
}

void GSculptSilhouetteWidget::drawRelief() {
    GSculptProject& sculpture = *project;
    // This page has its own camera: the sculpture's camera rules stand aside while it shows.
    sculpture.cameraMode = ModelCameraMode::orbit;
    if (mesh == nullptr || viewRect.right <= viewRect.left || viewRect.bottom <= viewRect.top) {
        return;
    }
    const RenderStateGuard guard;
    setViewport(viewRect);
    const Matrix4 view = viewMatrix();
    const Matrix4 projection = projectionMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    glEnable(GL_DEPTH_TEST);
    // The mesh is brought up to date with the sculpture before its detail is chosen and it is
    // drawn.
    mesh->build(sculpture);
    const int scale = screenMetrics().scale();
    // The detail is chosen for the combined matrix and the view's size multiplied by the screen's
    // scale.
    mesh->chooseDetail(multiply(projection, view), (viewRect.right - viewRect.left) * scale,
                       (viewRect.bottom - viewRect.top) * scale);
    mesh->draw();
    glDisable(GL_DEPTH_TEST);
}

// Takes the press even where it hits nothing. A slider's value reaches the project at once, while
// a press on the pad only records the starting point, so the view stays put until the pointer
// moves.
bool GSculptSilhouetteWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr || opening) {
        return true;
    }
    if (thresholdSlider.pointerDown(pointer, x, y, thresholdShown)) {
        project->silhouetteThreshold = thresholdShown;
    } else if (zoomSlider.pointerDown(pointer, x, y, zoomShown)) {
        project->silhouetteZoom = zoomShown;
        project->distance = 2.0f * zoomShown;
    } else if (rectContains(panPadRect, static_cast<float>(x), static_cast<float>(y))) {
        panDrag.capture(pointer);
        panPressX = x;
        panPressY = y;
        panStart = project->savedTarget;
    }
    return true;
}

// The releases are joined with | and not ||, so that all three run; stopping at the first success
// would skip the others. It works during opening too, so a drag can still end then.
bool GSculptSilhouetteWidget::pointerUp(int pointer, int, int) {
    if (project == nullptr) {
        return true;
    }
    // Released where it was last followed: the value the child saw is the one kept.
    const bool ended = thresholdSlider.drag.release(pointer) | zoomSlider.drag.release(pointer) |
                       panDrag.release(pointer);
    if (ended) {
        saveAfterGesture(*project);
    }
    return true;
}
