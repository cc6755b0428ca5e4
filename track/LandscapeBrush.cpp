/*
 * Finds the ground under a pointer by casting a ray through the track's camera, and stores the
 * cursor that the landscape renderer draws later.
 */
#include "track/LandscapeBrush.h"

#include "track/GMapProject.h"

namespace LandscapeBrush {

std::optional<Vec3> pointUnder(GMapProject& track, float x, float y) {
    TrackCamera& camera = track.camera;
    // The ray depends on the camera's current view, so the base tile is set first, whichever copy
    // was drawn last.
    camera.setView(0, 0, track.vehicleStates[0]);
    ScreenRay ray;
    if (!camera.screenRay(x, y, ray)) {
        return std::nullopt;
    }
    const GridPick pick = track.activeHeights().pick(ray.origin, ray.direction);
    if (!pick.hit) {
        return std::nullopt;
    }
    return pick.wrappedPoint;
}

void showCursor(GMapProject& track, Vec3 point, float radius, bool soft, int routePoint) {
    LandscapeRenderer& landscape = track.landscape;
    landscape.cursorX = point.x;
    landscape.cursorZ = point.z;
    landscape.cursorRadius = radius;
    landscape.cursorSoft = soft;
    // Only an index within the route gets a label, so -1 shows none.
    landscape.cursorRoutePoint = routePoint;
    landscape.cursorVisible = true;
}

void hideCursor(GMapProject& track) {
    track.landscape.cursorVisible = false;
}

} // namespace LandscapeBrush
