/*
 * Edits the model's points and triangles in three flat views and a perspective one. Presses start
 * a drag or act through the chosen tool; the drags are then followed once a frame from draw, by
 * reading the pointer's position, and the release ends and saves them. While nothing is dragged,
 * draw calls hover, which works out what a press would hit so that the views and the cursor can
 * show it. The strip remembers the points of the triangle being built as vertex indices, so
 * whatever renumbers the vertices has to clear it.
 */
#include "vehicle/G3DModelOrthographicWidget.h"

#include "platform/SystemCursor.h"
#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "ui/Cursor.h"
#include "ui/Drawing.h"
#include "ui/ImageAtlas.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kAtlas = "Marrowby_RGBA";
// The page inside its frame: 6 units in at the left, top and right, 4 at the bottom.
constexpr int kMargin = 6;
constexpr int kBottomMargin = 4;
constexpr Colour kColumnColour{235, 235, 235, 0};
constexpr Colour kDividerColour{20, 20, 20, 0};

// How each view looks at the model, and the corner of its pan handle: the three handles gather
// at the middle of the editor.
constexpr Vec3 kAlongX{1.0f, 0.0f, 0.0f};
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr Vec3 kAlongMinusZ{0.0f, 0.0f, -1.0f};
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kMinusZ{0.0f, 0.0f, -1.0f};
// Not a unit vector: its length is 1.5, the root of 1 + 1 + 0.25.
constexpr Vec3 kPerspectiveDirection{1.0f, 1.0f, 0.5f};

std::uint8_t& flagsOf(G3DModelProject& model, int vertex) {
    return model.vertexFlags[static_cast<std::size_t>(vertex)];
}

// True when all the given bits are set, not just one of them: asked for in use and selected, a
// selected vertex that is not in use fails.
bool hasFlags(const G3DModelProject& model, int vertex, std::uint8_t flags) {
    return (model.vertexFlags[static_cast<std::size_t>(vertex)] & flags) == flags;
}

} // namespace

// The views keep hold of this editor, so it must outlive them and stay at its address. The
// per-vertex arrays get their full size here, which lets a drag copy up to kMaxVertices positions
// without growing them.
G3DModelOrthographicWidget::G3DModelOrthographicWidget(ScreenHost& host_)
    : host(&host_), topView(*this, OutlineViewKind::top, kDown, kMinusZ, false, false),
      frontView(*this, OutlineViewKind::front, kAlongX, kUp, true, true),
      sideView(*this, OutlineViewKind::side, kAlongMinusZ, kUp, false, true),
      perspectiveView(*this, OutlineViewKind::perspective, kPerspectiveDirection, kUp, true, false),
      savedPositions(static_cast<std::size_t>(G3DModelProject::kMaxVertices)),
      selectedMarks(static_cast<std::size_t>(G3DModelProject::kMaxVertices)),
      edges(G3DModelProject::kMaxTriangles) {
    // This button is neither laid out, drawn nor tested for presses; only its icon is kept up to
    // date.
    pointsButton.visible = false;
    showToolIcons();
}

// Forgets what refers to the old model, above all its vertex indices, and lets go of drags, so
// that a late release cannot place a point or save in the new one. The chosen tool stays.
void G3DModelOrthographicWidget::setProject(G3DModelProject* model) {
    project = model;
    strip.clear();
    hoverVertex = -1;
    pointerPoint = {};
    lastPlacedPoint = {};
    for (PointerCapture* capture : {&pointDrag, &selectionDrag, &zoomSlider.drag, &topView.panDrag,
                                    &frontView.panDrag, &sideView.panDrag}) {
        capture->held = false;
    }
    cursorShown = true;
    splitShown = false;
    hoverPointShown = false;
    deleteHoverShown = false;
    opening = false;
    toolsHidden = false;
}

void G3DModelOrthographicWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    buttonColumn = {l + kMargin, t + kMargin, l + kMargin + kColumnWidth, b - kBottomMargin};
    sliderColumn = {r - kMargin - kColumnWidth, t + kMargin, r - kMargin, b - kBottomMargin};
    viewArea = {buttonColumn.right, t + kMargin, sliderColumn.left, b - kBottomMargin};
    // With a view area from 100 to 901 the middle is 500: the left views span 100..500, the
    // divider 500..501 and the right views 501..901, so both sides are 400 wide.
    centreX = (viewArea.left + viewArea.right) / 2;
    centreY = (viewArea.top + viewArea.bottom) / 2;
    // The views right of and below the middle start one unit after it: the dividers lie on the
    // middle row and column.
    perspectiveView.layout(viewArea.left, viewArea.top, centreX, centreY);
    topView.layout(centreX + 1, viewArea.top, viewArea.right, centreY);
    frontView.layout(viewArea.left, centreY + 1, centreX, viewArea.bottom);
    sideView.layout(centreX + 1, centreY + 1, viewArea.right, viewArea.bottom);
    // The zoom slider and the buttons go into the columns worked out above, so they come last.
    zoomSlider.layout(sliderColumn);
    layoutButtons();
}

void G3DModelOrthographicWidget::layoutButtons() {
    int y = buttonColumn.top;
    for (GIconButtonWidget* button : {&arrowButton, &triangleButton, &deleteButton}) {
        // The buttons are square, as high as the column is wide, and stacked without gaps.
        button->layout(buttonColumn.left, y, buttonColumn.right, y + kColumnWidth);
        y += kColumnWidth;
    }
}

void G3DModelOrthographicWidget::showToolIcons() {
    const struct {
        GIconButtonWidget* button;
        OutlineTool tool;
        const char* icon;
        const char* chosenIcon;
    } buttons[] = {
        {&arrowButton, OutlineTool::arrow, "toolArrow", "toolArrowSelected"},
        {&triangleButton, OutlineTool::triangle, "toolTriangle", "toolTriangleSelected"},
        {&pointsButton, OutlineTool::points, "toolPoints", "toolPointsSelected"},
        {&deleteButton, OutlineTool::remove, "toolDelete", "toolDeleteSelected"},
    };
    // Goes through all the tools, so the one left behind gets its plain icon back when another is
    // chosen.
    for (const auto& b : buttons) {
        b.button->setIcon(findIcon(kAtlas, tool == b.tool ? b.chosenIcon : b.icon));
    }
}

void G3DModelOrthographicWidget::chooseTool(OutlineTool chosen) {
    tool = chosen;
    // Pressing the triangle button again while it is already chosen also starts a fresh triangle,
    // unconnected to the last one.
    if (tool == OutlineTool::triangle) {
        strip.clear();
    }
    showToolIcons();
}

// Without a project, or without a triangle in the first group, the side view is used. The
// rectangle is the one from the last layout.
ViewportRect G3DModelOrthographicWidget::flightRect() const {
    const G3DModelViewWidget& view =
        project != nullptr && project->firstGroupTriangles() > 0 ? perspectiveView : sideView;
    return {view.left, view.top, view.right, view.bottom};
}

bool G3DModelOrthographicWidget::canPlacePoint() const {
    if (project == nullptr || project->vertexCount >= project->vertexCapacity) {
        return false;
    }
    const TriangleGroup& group = *project->triangleGroups.front();
    // The first two points of a strip need just a free vertex; from the third on, a point also
    // completes a triangle and needs room in the first group. That group must exist.
    return strip.count < 2 || group.writeIndex < group.triangleCapacity;
}

// Guards against two drags at once: while it is true, presses on the slider and the views are
// swallowed, and hovering stops.
bool G3DModelOrthographicWidget::dragging() const {
    return pointDrag.held || selectionDrag.held || zoomSlider.dragging() || topView.panning() ||
           frontView.panning() || sideView.panning();
}

G3DModelViewWidget* G3DModelOrthographicWidget::viewAt(int x, int y) {
    for (G3DModelViewWidget* view : {&perspectiveView, &topView, &frontView, &sideView}) {
        if (view->containsPoint(x, y)) {
            return view;
        }
    }
    return nullptr;
}

float G3DModelOrthographicWidget::zoom() const {
    return modelZoom(*project);
}

// Turns a distance in screen units into model units: at zoom 2 in a view 400 wide, one unit is 2 /
// 400 = 0.005. The reach thus looks the same on screen at any zoom. The minimum of 1 avoids
// dividing by zero before the first layout.
float G3DModelOrthographicWidget::depthTolerance() const {
    return kDepthPickUnits * zoom() / static_cast<float>(std::max(1, sideView.width()));
}

bool G3DModelOrthographicWidget::pointerDown(int pointer, int x, int y) {
    if (project == nullptr || opening) {
        return true;
    }
    // The tool buttons are tested before the drag check, so they respond even while another
    // pointer is dragging.
    if (arrowButton.containsPoint(x, y)) {
        chooseTool(OutlineTool::arrow);
        return true;
    }
    if (triangleButton.containsPoint(x, y)) {
        chooseTool(OutlineTool::triangle);
        return true;
    }
    if (deleteButton.containsPoint(x, y)) {
        chooseTool(OutlineTool::remove);
        return true;
    }
    if (dragging() || zoomSlider.pointerDown(*project, pointer, x, y)) {
        return true;
    }
    // The pan handles lie inside the views and must be asked before the tools, or a press on one
    // would also edit the model.
    for (G3DModelViewWidget* view : {&topView, &frontView, &sideView}) {
        if (view->pointerDown(pointer, x, y)) {
            return true;
        }
    }
    G3DModelViewWidget* view = viewAt(x, y);
    if (view == nullptr) {
        return true;
    }
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    switch (tool) {
    case OutlineTool::arrow:
        pressArrow(*view, pointer, fx, fy);
        break;
    case OutlineTool::triangle:
        // New points can be placed in the side view alone; a press in the other views with this
        // tool does nothing.
        if (view == &sideView) {
            pressTriangle(pointer, fx, fy);
        }
        break;
    case OutlineTool::remove:
        pressDelete(*view, fx, fy);
        break;
    case OutlineTool::points:
        break;
    }
    return true;
}

void G3DModelOrthographicWidget::pressArrow(G3DModelViewWidget& view, int pointer, float x,
                                            float y) {
    G3DModelProject& model = *project;
    if (view.kind == OutlineViewKind::perspective) {
        return;
    }
    // A press on a point already selected keeps the selection, so several points can be moved
    // together. Otherwise the press makes its own selection, and just when it finds no point does
    // an edge come into question.
    if (!view.selectedUnderPointer(x, y) && view.selectUnderPointer(x, y) == 0) {
        // Only the side view splits edges; a press on nothing starts no drag.
        if (view.kind != OutlineViewKind::side) {
            return;
        }
        const EdgePick edge = view.pickEdge(x, y, kEdgeThreshold);
        const int added = edge.found ? model.splitEdge(edge.a, edge.b, edge.point) : -1;
        if (added < 0) {
            return;
        }
        // Leaves the new point as the one selected, so the drag started below moves it and not the
        // earlier selection.
        for (int i = 0; i < model.vertexCount; ++i) {
            flagsOf(model, i) &= static_cast<std::uint8_t>(
                ~(G3DModelProject::kSelected | G3DModelProject::kHighlighted));
        }
        flagsOf(model, added) |= G3DModelProject::kSelected | G3DModelProject::kHighlighted;
        // The strip's indices still hold: the new point is appended.
    }
    // The drag works from these starting positions and not from the last frame's, so rounding does
    // not add up and points held at the depth limit get their spacing back when dragged away from
    // it.
    std::copy_n(model.vertices.begin(), model.vertexCount, savedPositions.begin());
    selectionDrag.capture(pointer);
    selectionPress = {x, y};
    selectionView = &view;
}

void G3DModelOrthographicWidget::pressTriangle(int pointer, float x, float y) {
    pointerPoint = sideView.unprojectPointer(x, y);
    hoverVertex = sideView.pickNearestVertex(x, y);
    if (hoverVertex >= 0) {
        // Over an existing vertex the point starts exactly on it, depth included, so the depth
        // drag begins from that vertex's z.
        pointerPoint = project->vertices[static_cast<std::size_t>(hoverVertex)];
    }
    pointDrag.capture(pointer);
    pointPress = {x, y};
    // Kept after the release, unlike the drag itself: chooseStripEdge measures from here how far
    // the pointer has moved since the last point.
    lastPress = pointPress;
    pointStartDepth = pointerPoint.z;
    // The mouse moves up and down to set the depth: the pointer is hidden until the release
    // puts it back where it was pressed.
    cursorShown = false;
}

void G3DModelOrthographicWidget::pressDelete(G3DModelViewWidget& view, float x, float y) {
    const TrianglePick pick = view.pickTriangleAt(x, y, view.kind == OutlineViewKind::perspective);
    if (!pick.hit) {
        return;
    }
    // The triangle has to go first; its corners count as unused only once no triangle refers to
    // them.
    project->removeTriangle(pick.group, pick.triangle);
    project->removeUnusedVertices();
    // The points were renumbered: the strip and the point under the pointer no longer hold.
    strip.clear();
    hoverVertex = -1;
    deleteHoverShown = false;
    saveAfterGesture(*project);
}

bool G3DModelOrthographicWidget::pointerUp(int pointer, int, int) {
    if (project == nullptr) {
        return true;
    }
    // Stopping at the first success loses nothing, as one drag runs at a time. In the loop the
    // view is asked first, so every view hears of the release even when another drag has already
    // ended.
    bool ended = zoomSlider.pointerUp(pointer) || selectionDrag.release(pointer);
    for (G3DModelViewWidget* view : {&topView, &frontView, &sideView}) {
        ended = view->pointerUp(pointer, 0, 0) || ended;
    }
    // placePoint saves by itself when it changes something, so the save below serves the other
    // drags.
    if (pointDrag.release(pointer)) {
        placePoint();
    } else if (ended) {
        saveAfterGesture(*project);
    }
    return true;
}

void G3DModelOrthographicWidget::placePoint() {
    G3DModelProject& model = *project;
    // The pointer comes back where the point was pressed.
    cursorShown = true;
    // Layout units become screen pixels for the system pointer: at scale 2 a press at (150, 90)
    // puts it at (300, 180).
    const int scale = screenMetrics().scale();
    movePointerTo(static_cast<int>(pointPress.x) * scale, static_cast<int>(pointPress.y) * scale);
    // The pointer model is set by hand as well, so that the next hover sees the restored position
    // and not where the depth drag ended.
    pointers().mouseX = pointPress.x;
    pointers().mouseY = pointPress.y;

    // The point offered while the button was held is the one chosen.
    const float depth = pointerPoint.z;
    const float tolerance = depthTolerance();
    // The first search leaves out the strip's own points, and the second, with an empty strip,
    // does not. A hit in the second alone therefore means one of the strip's points, and the press
    // is dropped.
    int vertex = sideView.pickVertexAtDepth(pointPress.x, pointPress.y, depth, tolerance, strip);
    hoverVertex = vertex;
    if (vertex >= 0) {
        pointerPoint = model.vertices[static_cast<std::size_t>(vertex)];
    } else if (sideView.pickVertexAtDepth(pointPress.x, pointPress.y, depth, tolerance,
                                          OutlineStrip{}) >= 0) {
        // A click on a point of the triangle being built: it cannot be joined to itself.
        return;
    }
    const TriangleGroup& group = *model.triangleGroups.front();
    // Checked before addVertex: with no room for the triangle, a third point would be left in the
    // model without one.
    if (strip.count == 2 && group.writeIndex >= group.triangleCapacity) {
        return;
    }
    if (vertex < 0) {
        vertex = model.addVertex(pointerPoint);
        if (vertex < 0) {
            return;
        }
    }
    lastPlacedPoint = pointerPoint;
    // True when this point completes a triangle, whose corners are then in lastTriangle. The first
    // two points are saved as well, though no triangle uses them yet.
    if (strip.add(vertex)) {
        const auto& t = strip.lastTriangle;
        model.addTriangle(0, t[0], t[1], t[2]);
    }
    saveAfterGesture(model);
}

// Runs once a frame, before the views are drawn, so they show the model as the pointer has it now.
void G3DModelOrthographicWidget::followDrags() {
    zoomSlider.follow(*project);
    if (pointDrag.held) {
        followPointDrag();
    }
    if (selectionDrag.held) {
        followSelectionDrag();
    }
}

void G3DModelOrthographicWidget::followPointDrag() {
    const float y = pointers().pointerY[pointDrag.heldPointer];
    // Moving down deepens the point. At zoom 2 in an editor 800 high, 100 units down add 100 * 2 /
    // 800 = 0.25, so a start at 0.5 gives 0.75; 300 units up would give -0.25, which is held at 0.
    const float depth =
        std::max(0.0f, pointStartDepth +
                           (y - pointPress.y) * zoom() / static_cast<float>(std::max(1, height())));
    pointerPoint.z = depth;
    // Searches at the spot first pressed, since the pointer's movement stands for depth here, and
    // snaps to a vertex close enough in depth.
    hoverVertex =
        sideView.pickVertexAtDepth(pointPress.x, pointPress.y, depth, depthTolerance(), strip);
    if (hoverVertex >= 0) {
        pointerPoint = project->vertices[static_cast<std::size_t>(hoverVertex)];
    }
}

void G3DModelOrthographicWidget::followSelectionDrag() {
    G3DModelProject& model = *project;
    const PointerModel& pointer = pointers();
    const ViewProjection& side = sideView.camera();
    // The side view's camera measures the movement for all three views: x is then the way to the
    // right and y the way up, in model units. Subtracting two converted points cancels the pan.
    const Vec3 delta = side.toModel(pointer.pointerX[selectionDrag.heldPointer],
                                    pointer.pointerY[selectionDrag.heldPointer], 0.0f) -
                       side.toModel(selectionPress.x, selectionPress.y, 0.0f);
    const OutlineViewKind kind = selectionView->kind;
    for (int i = 0; i < model.vertexCount; ++i) {
        if (!hasFlags(model, i, G3DModelProject::kInUse | G3DModelProject::kSelected)) {
            continue;
        }
        const Vec3 saved = savedPositions[static_cast<std::size_t>(i)];
        Vec3 moved = saved;
        if (kind == OutlineViewKind::side) {
            moved.x = saved.x + delta.x;
            moved.y = saved.y + delta.y;
        } else if (kind == OutlineViewKind::top) {
            // The top view has -z upwards, so moving up by 0.2 takes a point from z 0.5 to 0.3. In
            // the front view z grows to the right. Neither view changes x or y.
            moved.z = saved.z - delta.y;
        } else {
            moved.z = saved.z + delta.x;
        }
        // Depth stops at 0 for each point by itself, so a selection can flatten against that plane
        // while the rest of it keeps moving.
        moved.z = std::max(0.0f, moved.z);
        model.vertices[static_cast<std::size_t>(i)] = moved;
    }
}

// Clears the highlight bit alone; the selection survives.
void G3DModelOrthographicWidget::clearHighlights() {
    for (int i = 0; i < project->vertexCount; ++i) {
        flagsOf(*project, i) &= static_cast<std::uint8_t>(~G3DModelProject::kHighlighted);
    }
}

void G3DModelOrthographicWidget::hover() {
    const PointerModel& pointer = pointers();
    const float x = pointer.mouseX;
    const float y = pointer.mouseY;
    G3DModelViewWidget* view = viewAt(static_cast<int>(x), static_cast<int>(y));
    // Reset on every call, so that nothing from the last position stays on show when the pointer
    // has moved on or the tool has changed.
    splitShown = false;
    hoverPointShown = false;
    deleteHoverShown = false;
    switch (tool) {
    case OutlineTool::arrow:
        if (view == &sideView) {
            // A full model splits no more edges.
            if (!sideView.highlightUnderPointer(x, y) &&
                project->vertexCount < project->vertexCapacity) {
                const EdgePick edge = sideView.pickEdge(x, y, kEdgeThreshold);
                splitShown = edge.found;
                splitPoint = edge.point;
            }
        } else if (view == &topView || view == &frontView) {
            if (view->selectedUnderPointer(x, y)) {
                // A press here would drag the whole selection, so all of it lights up and not just
                // the point under the pointer.
                project->copySelectionToHighlight();
            } else {
                view->highlightUnderPointer(x, y);
            }
        } else {
            clearHighlights();
        }
        break;
    case OutlineTool::triangle:
        // Leaving the side view gives up the unfinished triangle; points already placed stay in
        // the model.
        if (view != &sideView) {
            strip.clear();
            hoverVertex = -1;
            break;
        }
        if (!sideView.panHandleContains(static_cast<int>(x), static_cast<int>(y))) {
            hoverPoint = sideView.unprojectPointer(x, y);
            hoverPointShown = true;
            pointerPoint = hoverPoint;
            hoverVertex = sideView.pickNearestVertex(x, y);
            if (hoverVertex >= 0) {
                // hoverPoint keeps the free position under the pointer, while pointerPoint moves
                // onto the vertex a press would take.
                pointerPoint = project->vertices[static_cast<std::size_t>(hoverVertex)];
            }
        }
        chooseStripEdge(x, y);
        break;
    case OutlineTool::remove:
        clearHighlights();
        if (view != nullptr) {
            const TrianglePick pick =
                view->pickTriangleAt(x, y, view->kind == OutlineViewKind::perspective);
            // The group and triangle mean something just while deleteHoverShown is true.
            // pressDelete does its own search and does not use them.
            deleteHoverShown = pick.hit;
            deleteGroup = pick.group;
            deleteTriangle = pick.triangle;
        }
        break;
    case OutlineTool::points:
        break;
    }
}

// After a triangle is finished, the pointer's direction decides which edge the next one shares.
// The choice waits until the pointer is further than kStripThreshold from the last press, so a
// slight tremble does not make it: 3 across and 4 down count as 5.
void G3DModelOrthographicWidget::chooseStripEdge(float x, float y) {
    if (!strip.deciding() || std::hypot(x - lastPress.x, y - lastPress.y) <= kStripThreshold) {
        return;
    }
    const ViewProjection& side = sideView.camera();
    Point2 corners[3];
    for (std::size_t k = 0; k < 3; ++k) {
        // The corners are taken to the screen because the pointer is compared with them there.
        corners[k] =
            side.toScreen(project->vertices[static_cast<std::size_t>(strip.lastTriangle[k])]);
    }
    strip.decide(continuesFromNewestToFirst(corners[0], corners[1], corners[2], {x, y}));
}

// Null means no wish, and draw then leaves the current cursor alone. It relies on hover having run
// in this frame for the delete case.
const Cursor* G3DModelOrthographicWidget::chosenCursor() {
    UiSkin& skin = uiSkin();
    if (dragging()) {
        return &skin.cursorHandClenched;
    }
    const PointerModel& pointer = pointers();
    G3DModelViewWidget* view =
        viewAt(static_cast<int>(pointer.mouseX), static_cast<int>(pointer.mouseY));
    if (view == nullptr) {
        return nullptr;
    }
    switch (tool) {
    case OutlineTool::arrow:
        return view->selectedUnderPointer(pointer.mouseX, pointer.mouseY)
                   ? &skin.cursorHand
                   : &skin.cursorArrowSelector;
    case OutlineTool::remove:
        return deleteHoverShown ? &skin.cursorDelete : nullptr;
    case OutlineTool::triangle: {
        if (view != &sideView || !canPlacePoint()) {
            return &skin.crossHairNoDot;
        }
        const Cursor* byCount[3] = {&skin.crossHair, &skin.crossHair2of3, &skin.crossHair3of3};
        // The number of points already placed picks the cursor, so it has to be 0, 1 or 2 here.
        return byCount[strip.count];
    }
    case OutlineTool::points:
        break;
    }
    return nullptr;
}

void G3DModelOrthographicWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    // While the model flies, the camera, the drags and hovering are left alone, so that the flight
    // alone decides how the model is seen.
    if (!opening) {
        project->cameraMode = ModelCameraMode::trackOrbit;
        // The target is taken from the saved one every frame, because the project is shared with
        // the other pages and the flights. Camera mode and target are set before the keys steer
        // and the drags convert positions.
        project->target = project->savedTarget;
        if (orbitKeys.steer(*project, host->heldKeys(), elapsed)) {
            saveAfterGesture(*project);
        }
        followDrags();
        if (!dragging()) {
            hover();
        }
    }
    zoomSlider.show(*project);
    drawRectangle(buttonColumn.left, buttonColumn.top, buttonColumn.right, buttonColumn.bottom,
                  kColumnColour);
    drawRectangle(sliderColumn.left, sliderColumn.top, sliderColumn.right, sliderColumn.bottom,
                  kColumnColour);
    zoomSlider.draw(elapsed);
    if (!toolsHidden) {
        for (GIconButtonWidget* button : {&arrowButton, &triangleButton, &deleteButton}) {
            button->draw(elapsed);
        }
    }
    drawRectangle(viewArea.left, centreY, viewArea.right, centreY + 1, kDividerColour);
    drawRectangle(centreX, viewArea.top, centreX + 1, viewArea.bottom, kDividerColour);
    if (opening) {
        // The flight draws the model over the white area.
        drawRectangle(viewArea.left, viewArea.top, viewArea.right, viewArea.bottom, kOpaqueWhite);
        return;
    }
    // Collected anew every frame, since a press, a drag or a deletion may have changed the
    // triangles. Without a group the list is emptied, so no edges of an earlier model remain.
    if (project->triangleGroups.empty()) {
        edges.collect({}, 0);
    } else {
        const TriangleGroup& group = *project->triangleGroups.front();
        edges.collect(group.indices, group.triangleCount);
    }
    for (G3DModelViewWidget* view : {&perspectiveView, &topView, &frontView, &sideView}) {
        view->draw(elapsed);
    }
    // Chosen after hover and the drags have settled for this frame.
    if (const Cursor* cursor = chosenCursor()) {
        currentCursor = cursor;
    }
}
