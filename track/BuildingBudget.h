#pragma once
// The drawing budget of a track's buildings: the most triangles its buildings may send to the
// card in one view, across every tile copy drawn. Without it one packed picture (a model of
// 65 535 triangles standing as 10 000 buildings) keeps the software renderer on a single frame
// for minutes, on every screen that shows the track.
//
// Rules:
//   - A track's cost is the sum over its buildings of their model's triangles times the copies
//     a view draws (nine for a repeating landscape): what a view would send if everything were
//     in view. buildingTriangleCost is the one place that adds it up.
//   - A packed track over the budget is refused before anything is made (the import), a track
//     already on disk over it draws only its nearest building copies that fit
//     (keepNearestWithinBudget) and says so once a run, and a placement that would pass it is
//     refused (placementFits).
//   - One view alone may use a whole frame's budget (gfx/TriangleAllowance explains the
//     figure); views that share a frame's allowance, as the home screen's tiles do, draw the
//     nearest copies of what is left of it.

#include "gfx/TriangleAllowance.h"
#include "track/Building.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class G3DModelProject;
class GMapProject;
struct VehicleBody;

inline constexpr std::int64_t kBuildingTriangleBudget = kFrameTriangleBudget;

// One drawn copy of a building: which building, on which tile copy, how far from the eye and
// what it sends.
struct BuildingCopy {
    float distance = 0.0f;      // from the eye, squared landscape units
    std::int32_t building = 0;  // index in the track's buildings
    std::int32_t copy = 0;      // tile copy, in drawing order
    std::int32_t triangles = 0; // what it sends: its model's triangles, or its coarse mesh's
    bool coarse = false;        // drawn with its model's coarse mesh
};

// Tile copies a view of a landscape draws: nine of a repeating one, one of a single one.
int drawnCopies(bool repeatingTile);
// Triangles a vehicle sends each time it is drawn on a track, loaded or still in a stream.
std::int64_t drawnTriangles(const G3DModelProject& model);
std::int64_t drawnTriangles(const VehicleBody& body);

// What these buildings send with every copy drawn; `trianglesOf` gives a building's model's
// triangles (0 for a building without a model).
std::int64_t buildingTriangleCost(std::span<const std::unique_ptr<Building>> buildings,
                                  const std::function<std::int64_t(const Building&)>& trianglesOf,
                                  int copies);
// The cost of a track's buildings with the models they are linked to.
std::int64_t buildingTriangleCost(const GMapProject& track);
bool fitsBuildingBudget(std::int64_t triangles);
// Whether one more building of `model` keeps `track` within the budget.
bool placementFits(const GMapProject& track, const G3DModelProject& model);

// Sorts the copies nearest first; at equal distances the earlier in drawing order (building,
// then copy) comes first. In place: nothing is allocated.
void sortNearestFirst(std::span<BuildingCopy> copies);
// Keeps the nearest copies whose triangles add up to at most `budget`, nearest first (as
// sortNearestFirst leaves them); returns how many are kept, the rest are dropped from `copies`.
std::size_t keepNearestWithinBudget(std::vector<BuildingCopy>& copies,
                                    std::int64_t budget = kBuildingTriangleBudget);
