/*
 * Adds up what a track's buildings cost to draw and applies the budget in two ways. placementFits
 * tests the track's full cost plus one more building, whereas keepNearestWithinBudget sorts the
 * copies of a view and cuts the list where the budget runs out.
 */
#include "track/BuildingBudget.h"

#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"
#include "vehicle/VehicleBody.h"

#include <algorithm>
#include <tuple>

int drawnCopies(bool repeatingTile) {
    return repeatingTile ? 9 : 1;
}

std::int64_t drawnTriangles(const G3DModelProject& model) {
    return model.view.batchTriangles();
}

std::int64_t drawnTriangles(const VehicleBody& body) {
    std::int64_t meshTriangles = 0;
    for (const VehicleBody::Group& group : body.groups) {
        meshTriangles += group.triangleCount;
    }
    return ModelView::drawnTriangles(meshTriangles);
}

std::int64_t buildingTriangleCost(std::span<const std::unique_ptr<Building>> buildings,
                                  const std::function<std::int64_t(const Building&)>& trianglesOf,
                                  int copies) {
    // Summed in 64 bits: 10 000 buildings of 65 535 triangles in nine copies come to about 5.9
    // billion, beyond a 32-bit int.
    std::int64_t triangles = 0;
    for (const std::unique_ptr<Building>& building : buildings) {
        triangles += trianglesOf(*building);
    }
    return triangles * copies;
}

std::int64_t buildingTriangleCost(const GMapProject& track) {
    return buildingTriangleCost(
        track.buildings,
        [](const Building& building) {
            // A building not linked to a model costs nothing.
            return building.model != nullptr ? drawnTriangles(*building.model) : 0;
        },
        drawnCopies(track.repeatingTile));
}

bool fitsBuildingBudget(std::int64_t triangles) {
    return triangles <= kBuildingTriangleBudget;
}

bool placementFits(const GMapProject& track, const G3DModelProject& model) {
    return fitsBuildingBudget(buildingTriangleCost(track) +
                              drawnTriangles(model) * drawnCopies(track.repeatingTile));
}

void sortNearestFirst(std::span<BuildingCopy> copies) {
    std::sort(copies.begin(), copies.end(), [](const BuildingCopy& a, const BuildingCopy& b) {
        // std::sort is not stable, so building and copy break ties and keep the order the same
        // from run to run.
        return std::tie(a.distance, a.building, a.copy) < std::tie(b.distance, b.building, b.copy);
    });
}

std::size_t keepNearestWithinBudget(std::vector<BuildingCopy>& copies, std::int64_t budget) {
    sortNearestFirst(copies);
    // With a budget of 10 and sorted costs 4, 5, 3, 1, two copies stay; the last is dropped
    // although it would fit.
    std::size_t kept = 0;
    std::int64_t sent = 0;
    // The first copy that does not fit ends the drawing, so that nothing farther stands where a
    // nearer building is missing.
    while (kept < copies.size() && sent + copies[kept].triangles <= budget) {
        sent += copies[kept].triangles;
        ++kept;
    }
    copies.resize(kept);
    return kept;
}
