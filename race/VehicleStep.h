#pragma once
// The vehicle step of a race: one frame of driving for one vehicle over its track, followed by
// the placing of its camera.
//
// Rules:
//   - Steering and speed change only while input is enabled. Turning builds up and dies away
//     with dt; the speed factors of coasting and of braking off the road are applied once per
//     frame, whatever dt is. While hold speed is held the speed does not change.
//   - The road mask decides whether the vehicle is on the road (mask >= 0) where it stands.
//   - The vehicle follows the smooth height of the active landscape, and leaving the square on
//     one side brings it back on the opposite side, whether or not the landscape repeats.
//   - With dt 0 and input disabled only the ground height, pitch, roll and camera are
//     recomputed: that is how the start placement puts the cameras in place.

#include "ui/KeyFlags.h"

#include <optional>

struct VehicleState;

class GMapProject;

// Moves `state` over state.track (which must be set) and places its camera; without keys the
// input is disabled.
void vehicleStep(VehicleState& state, float dt, const std::optional<DriveKeys>& keys);
// One frame of a race: A drives with its keys, B with its own.
void stepVehicles(GMapProject& track, float dt, const std::optional<DriveKeys>& a,
                  const std::optional<DriveKeys>& b);
