/*
 * Turns pointer presses into slider drags or a brush stroke and places the brush cursor on the
 * ground. pressSliders has to be tried before startStroke, which checks only for landscape under
 * the point and knows nothing of the sliders. While a stroke is held, strokePoint reads that
 * pointer's live position from the shared pointer model, so no move events need passing in.
 */
#include "track/TrackBrush.h"

#include "track/GMapProject.h"
#include "track/LandscapeBrush.h"
#include "ui/PointerModel.h"
#include "ui/Rectangles.h"

TrackBrush::TrackBrush(float smallest, float largest, float startRadius) : radius(startRadius) {
    size.setRange(smallest, largest);
}

bool TrackBrush::pressSliders(GMapProject& track, int pointer, int x, int y) {
    // The zoom slider has first claim; when it takes the press, the size slider is not asked.
    return zoom.pointerDown(track, pointer, x, y) || size.pointerDown(pointer, x, y, radius);
}

bool TrackBrush::startStroke(GMapProject& track, int pointer, int x, int y) {
    if (!LandscapeBrush::pointUnder(track, static_cast<float>(x), static_cast<float>(y))) {
        return false;
    }
    stroke.capture(pointer);
    return true;
}

bool TrackBrush::release(int pointer) {
    zoom.pointerUp(pointer);
    size.pointerUp(pointer);
    // Only the stroke's end is reported; a slider drag that ends here still gives false.
    return stroke.release(pointer);
}

void TrackBrush::follow(GMapProject& track, const KeyFlags& keys, float elapsed) {
    zoom.flyCamera(track, keys, elapsed);
    size.follow(radius);
    size.show(radius);
}

TrackBrush::Hover TrackBrush::showCursor(GMapProject& track, const ViewportRect& view,
                                         float cursorRadius, bool soft) {
    const PointerModel& p = pointers();
    // Tested before the mouse position, which has no say during this drag. The cursor may show,
    // yet the result is away, so a caller cannot take it for a place to paint.
    if (size.dragging()) {
        const auto centre =
            LandscapeBrush::pointUnder(track, static_cast<float>(view.left + view.right) * 0.5f,
                                       static_cast<float>(view.top + view.bottom) * 0.5f);
        if (centre) {
            LandscapeBrush::showCursor(track, *centre, cursorRadius, soft);
        } else {
            LandscapeBrush::hideCursor(track);
        }
        return Hover::away;
    }
    if (zoom.dragging() || stroking() || !rectContains(view, p.mouseX, p.mouseY) ||
        p.mouseY < static_cast<float>(zoom.bottom())) {
        LandscapeBrush::hideCursor(track);
        return Hover::away;
    }
    const auto ground = LandscapeBrush::pointUnder(track, p.mouseX, p.mouseY);
    if (!ground) {
        LandscapeBrush::hideCursor(track);
        return Hover::offGround;
    }
    LandscapeBrush::showCursor(track, *ground, cursorRadius, soft);
    return Hover::overGround;
}

std::optional<Vec3> TrackBrush::strokePoint(GMapProject& track) const {
    if (!stroking()) {
        return std::nullopt;
    }
    const PointerModel& p = pointers();
    return LandscapeBrush::pointUnder(track, p.pointerX[stroke.heldPointer],
                                      p.pointerY[stroke.heldPointer]);
}

void TrackBrush::drawSliders(float elapsed) {
    zoom.draw(elapsed);
    size.draw(elapsed);
}
