/*
 * Turns pointer presses into edits of the track's route. pointerDown decides what a press does: it
 * may go to the zoom slider, pick an entry, or start a drag held by the moving or resizing
 * capture. While a drag lasts, draw reads the held pointer's position once a frame and writes the
 * new place or radius straight into the track, before the landscape is drawn. pointerUp ends the
 * drag and saves. The points and the picked entry live in the track, so the buttons take their
 * state from it again each frame.
 */
#include "track/GRouteEditorWidget.h"

#include "projects/GestureSave.h"
#include "projects/ScreenHost.h"
#include "track/LandscapeBrush.h"
#include "ui/Drawing.h"
#include "ui/PanelPieces.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"
#include "ui/UiSkin.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The controls stand in the band from the view's top to 60 below the page's top.
constexpr int kControlsBottom = 60;
// Each label is this much wider than its text, and the row ends this far inside the view.
constexpr int kLabelPadding = 12;
constexpr int kRowInset = 6;
constexpr float kPlacingCursorRadius = 0.1f;
constexpr Colour kBandColour{10, 10, 10, 20};

// Expands to one constructor call per entry, so the array needs no default constructor for its
// buttons. The first argument is true strictly between the ends, the last one for entry 0 alone:
// three entries give (false, 0, true), (true, 1, false), (false, 2, false).
template <std::size_t... Entry>
std::array<GCheckPointButtonWidget, sizeof...(Entry)> routeLabels(std::index_sequence<Entry...>) {
    constexpr int last = static_cast<int>(sizeof...(Entry)) - 1;
    return {GCheckPointButtonWidget(Entry > 0 && static_cast<int>(Entry) < last,
                                    static_cast<int>(Entry), Entry == 0)...};
}

// The distance in x and z from `centre` to `point`; on a repeating landscape to the nearest
// copy of the point, so that a ring dragged over the edge of the square keeps its size.
float groundDistance(const GMapProject& track, const Vec3& centre, const Vec3& point) {
    // Picked points come back wrapped into one tile, so the plain distance can jump at its edge.
    // With the centre at x 0.95 and the point at 0.05 it is 0.9, but the copy at 1.05 gives the
    // true 0.1.
    const int reach = track.repeatingTile ? 1 : 0;
    float nearest = std::hypot(point.x - centre.x, point.z - centre.z);
    for (int oz = -reach; oz <= reach; ++oz) {
        for (int ox = -reach; ox <= reach; ++ox) {
            nearest = std::min(nearest, std::hypot(point.x + static_cast<float>(ox) - centre.x,
                                                   point.z + static_cast<float>(oz) - centre.z));
        }
    }
    return nearest;
}

} // namespace

GRouteEditorWidget::GRouteEditorWidget(ScreenHost& host_)
    : host(&host_), routeButtons(routeLabels(std::make_index_sequence<GMapProject::routeCount>())) {
}

void GRouteEditorWidget::layout(int l, int t, int r, int b) {
    GWidget::layout(l, t, r, b);
    viewRect = pageInnerRect(l, t, r, b);
    const int bandBottom = t + kControlsBottom;
    zoom.layout(viewRect.left, viewRect.top, bandBottom);
    // From right to left, the finish first.
    int right = viewRect.right - kRowInset;
    // Each label's left edge is the next one's right edge. With the view ending at 800, the first
    // right edge is 794, and a labelWidth() of 40 takes 52, so the next label ends at 742.
    for (auto button = routeButtons.rbegin(); button != routeButtons.rend(); ++button) {
        const int width = button->labelWidth() + kLabelPadding;
        button->layout(right - width, viewRect.top, right, bandBottom);
        right -= width;
    }
}

std::optional<Vec3> GRouteEditorWidget::placeUnder(float x, float y) {
    // A pointer at y 200 aims at y 193. Hovering, placing and dragging share this, so an entry
    // lands where its preview stood.
    return LandscapeBrush::pointUnder(*project, x - kPlaceOffsetX, y - kPlaceOffsetY);
}

void GRouteEditorWidget::hover() {
    GMapProject& track = *project;
    const PointerModel& p = pointers();
    // Hidden first, so that each early return below leaves no cursor from the frame before.
    LandscapeBrush::hideCursor(track);
    if (zoom.dragging() || moving.held || resizing.held ||
        !rectContains(viewRect, p.mouseX, p.mouseY) ||
        p.mouseY < static_cast<float>(zoom.bottom())) {
        return;
    }
    // Existing labels and rings are picked at the pointer itself, without the offset that placing
    // uses.
    const RoutePick pick = track.pickRoutePoint(p.mouseX, p.mouseY);
    if (pick.ringHit) {
        track.route[static_cast<std::size_t>(pick.index)].hovered = true;
    }
    // A negative index means that no entry is picked; it must be tested before it is used to index
    // the route.
    const int selected = track.selectedRoutePoint;
    if (pick.labelHit || pick.ringHit || selected < 0 ||
        track.route[static_cast<std::size_t>(selected)].active) {
        return;
    }
    // The entry to place shows where a click would put it.
    if (const std::optional<Vec3> ground = placeUnder(p.mouseX, p.mouseY)) {
        LandscapeBrush::showCursor(track, *ground, kPlacingCursorRadius, true, selected);
    }
}

void GRouteEditorWidget::followDrags() {
    GMapProject& track = *project;
    const PointerModel& p = pointers();
    if (moving.held) {
        const int pointer = moving.heldPointer;
        // When the pointer misses the landscape, the entry keeps its last place and the drag goes
        // on.
        if (const std::optional<Vec3> ground =
                placeUnder(p.pointerX[pointer], p.pointerY[pointer])) {
            RoutePoint& point = track.route[static_cast<std::size_t>(movingIndex)];
            point.x = ground->x;
            point.z = ground->z;
        }
    }
    if (resizing.held) {
        const int pointer = resizing.heldPointer;
        if (const std::optional<Vec3> ground =
                LandscapeBrush::pointUnder(track, p.pointerX[pointer], p.pointerY[pointer])) {
            // Dragging the edge 0.6 from the centre gives 0.48, and dragging it onto the centre
            // gives 0.02, so a ring cannot vanish.
            track.route[static_cast<std::size_t>(resizeIndex)].radius =
                std::clamp(groundDistance(track, ringCentre, *ground), kMinRadius, kMaxRadius);
        }
    }
}

void GRouteEditorWidget::draw(float elapsed) {
    if (project == nullptr) {
        return;
    }
    GMapProject& track = *project;
    zoom.flyCamera(track, host->heldKeys(), elapsed);
    // Cleared before hover() marks at most one ring again; otherwise a ring would stay highlighted
    // after the pointer left it.
    for (RoutePoint& point : track.route) {
        point.hovered = false;
    }
    hover();
    for (std::size_t i = 0; i < routeButtons.size(); ++i) {
        routeButtons[i].selected = static_cast<int>(i) == track.selectedRoutePoint;
        routeButtons[i].placed = track.route[i].active;
    }
    followDrags();

    LandscapeFlags flags;
    flags.showRoute = true;
    flags.showRouteRings = true;
    flags.showCursor = !moving.held;
    flags.showOffRoad = true;
    flags.showMask = true;
    // The landscape clears its whole rectangle: nothing needs drawing under it.
    track.landscape.drawLandscape(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom,
                                  flags, 0);
    drawRectangle(viewRect.left, viewRect.top, viewRect.right, zoom.bottom(), kBandColour);
    for (GCheckPointButtonWidget& button : routeButtons) {
        button.draw(elapsed);
    }
    zoom.draw(elapsed);
    drawPanel(uiSkin().sunk, viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
}

bool GRouteEditorWidget::pointerDown(int pointer, int x, int y) {
    // The slider gets the press before the route does, so zooming cannot also place or grab an
    // entry.
    if (project == nullptr || zoom.pointerDown(*project, pointer, x, y) ||
        !rectContains(viewRect, static_cast<float>(x), static_cast<float>(y))) {
        return true;
    }
    GMapProject& track = *project;
    for (std::size_t i = 0; i < routeButtons.size(); ++i) {
        if (routeButtons[i].containsPoint(x, y)) {
            track.setSelectedRoutePoint(static_cast<int>(i));
            return true;
        }
    }
    const RoutePick pick = track.pickRoutePoint(static_cast<float>(x), static_cast<float>(y));
    if (pick.labelHit) {
        track.setSelectedRoutePoint(pick.index);
        moving.capture(pointer);
        movingIndex = pick.index;
    } else if (pick.ringHit) {
        resizing.capture(pointer);
        resizeIndex = pick.index;
        // Kept from the press, because the grabbed ring may belong to a neighbouring copy of the
        // tile.
        ringCentre = pick.ringCentre;
    } else if (const int selected = track.selectedRoutePoint;
               selected >= 0 && !track.route[static_cast<std::size_t>(selected)].active) {
        const std::optional<Vec3> ground = placeUnder(static_cast<float>(x), static_cast<float>(y));
        // A press that misses the landscape leaves the entry unplaced and still picked, ready for
        // another try.
        if (ground) {
            RoutePoint& point = track.route[static_cast<std::size_t>(selected)];
            point.x = ground->x;
            point.z = ground->z;
            point.active = true;
            // Placed, it follows the pointer until let go.
            moving.capture(pointer);
            movingIndex = selected;
        }
    }
    return true;
}

bool GRouteEditorWidget::pointerUp(int pointer, int, int) {
    zoom.pointerUp(pointer);
    if (project == nullptr) {
        return true;
    }
    GMapProject& track = *project;
    if (moving.release(pointer)) {
        // After the last entry the search wraps to the first: with 11 entries, ending a move of
        // entry 10 looks at entry 0. Only that one neighbour is checked, not the rest of the
        // route.
        const int next = movingIndex + 1 < GMapProject::routeCount ? movingIndex + 1 : 0;
        track.setSelectedRoutePoint(track.route[static_cast<std::size_t>(next)].active ? -1 : next);
        // The best lap was driven on another route.
        track.hasRecord = false;
        saveAfterGesture(track);
    }
    if (resizing.release(pointer)) {
        // A ring's reach does not change the way round: the record stands.
        saveAfterGesture(track);
    }
    return true;
}
