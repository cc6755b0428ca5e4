#pragma once
// The brush the track pages share (heights, road, route, buildings): where a pointer lies on the
// landscape, how strongly a stroke acts at a distance from its centre, and the cursor that shows
// the brush on the ground. The one falloff curve shapes the height edits, the road edits and the
// rings of the brush cursor alike.

#include "gfx/Vec3.h"

#include <optional>

class GMapProject;

// How strongly a brush acts at `distance` from its centre: 1 there, falling smoothly
// (3k^2 - 2k^3 with k = 1 - distance / radius) to 0 at the rim and beyond.
inline float brushWeight(float distance, float radius) {
    if (!(distance < radius)) {
        return 0.0f;
    }
    const float k = 1.0f - distance / radius;
    return 3.0f * k * k - 2.0f * k * k * k;
}

namespace LandscapeBrush {

// The point of the active landscape under the logical position (x, y) of the view the track was
// last drawn into, seen by the camera of its view mode (player A's in a race), with x and z
// wrapped into [0, 1); none when the pointer misses the landscape.
std::optional<Vec3> pointUnder(GMapProject& track, float x, float y);
// Shows the brush cursor on the landscape at `point`: as falloff rings (`soft`) or one ring, with
// the label of route entry `routePoint` following it.
void showCursor(GMapProject& track, Vec3 point, float radius, bool soft, int routePoint = 0);
void hideCursor(GMapProject& track);

} // namespace LandscapeBrush
