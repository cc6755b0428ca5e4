#pragma once
// The fields of a track's body in a project stream, read and checked before any of them
// replaces the track's own: a failed read changes nothing.

#include "track/Building.h"
#include "track/GHeightGrid.h"
#include "track/RoutePoint.h"
#include "track/VehicleState.h"

#include <array>
#include <memory>
#include <vector>

class GMapProject;

struct TrackBody {
    // Starts from the track's own values, which fields older streams lack keep.
    explicit TrackBody(const GMapProject& track);

    bool repeatingTile;
    GHeightGrid heightsRepeating;
    GHeightGrid heightsSingle;
    GHeightGrid roadMask;
    std::array<VehicleState, 2> vehicleStates;
    bool onePlayer;
    bool buildingsRead = false; // the stream carried buildings (version 8 on)
    std::vector<std::unique_ptr<Building>> buildings;
    bool hasRecord;
    float recordLapTime;
    std::vector<RoutePoint> route;
};
