/*
 * Picks a building copy's detail by comparing its projected radius with two pixel thresholds.
 */
#include "track/BuildingDetail.h"

#include <limits>

float projectedRadiusPixels(float radius, float distance, float focalPixels) {
    // Written as a negation so that NaN also takes this branch.
    if (!(distance > radius)) {
        return std::numeric_limits<float>::max();
    }
    return radius * focalPixels / distance;
}

BuildingDetail buildingDetail(float radius, float distance, float focalPixels) {
    if (!(focalPixels > 0.0f)) {
        return BuildingDetail::full;
    }
    // Radius 5 at distance 200 with focalPixels 800 gives 20, hence coarse.
    const float pixels = projectedRadiusPixels(radius, distance, focalPixels);
    if (pixels < kHiddenPixels) {
        return BuildingDetail::hidden;
    }
    return pixels < kCoarsePixels ? BuildingDetail::coarse : BuildingDetail::full;
}
