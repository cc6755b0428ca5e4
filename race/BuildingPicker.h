#pragma once
// Ray picking of a track's buildings: the nearest building whose model a ray meets, on any copy
// of a repeating landscape, and on which copy. The ray is in the view's coordinates, where the
// copy the camera stands on runs from 0 to 1 (TrackCamera::screenRay).
//
// Rules:
//   - A building is tested on each copy the view draws (nine on a repeating landscape), with
//     both halves of its mirrored model, after a cheap test against the sphere around it.
//   - Buildings without a model (thrown away, missing) are never hit.

#include "gfx/Vec3.h"

class GMapProject;
struct ScreenRay;

// The building a ray meets first.
struct BuildingHit {
    int index = -1;  // in the track's buildings; -1 when none is hit
    int offsetX = 0; // the copy hit, from the copy the camera stands on
    int offsetZ = 0;
    float along = 0.0f; // how far along the ray, in units of its direction
};

BuildingHit pickBuilding(const GMapProject& track, const ScreenRay& ray);
