/*
 * Moves a vehicle by one frame and places its camera. vehicleStep looks up the road at the old
 * position, lets the keys change turn rate and speed, moves the vehicle along its new heading and
 * sets it on the ground. The camera comes last because it needs the final position, and the
 * third-person one also sets the vehicle's pitch and roll. stepVehicles does this for both
 * vehicles, whatever the number of players; each state must point to its track.
 */
#include "race/VehicleStep.h"

#include "gfx/Vec3.h"
#include "track/GMapProject.h"
#include "track/VehicleState.h"

#include <algorithm>

namespace {

// Speed factors per frame.
constexpr float kCoastOnRoad = 0.9f;  // no accelerator, on the road
constexpr float kCoastOffRoad = 0.7f; // no accelerator, off the road
constexpr float kBrakeOffRoad = 0.8f; // accelerator held off the road above its top speed
// How far ahead and to the side the slope under the vehicle is measured.
constexpr float kSlopeReach = 0.01f;
// The third-person eye never comes closer to the ground under it than this.
constexpr float kEyeClearance = 0.01f;

// Left and right together count as neither. Left raises the turn rate and right lowers it, each up
// to maxTurnRate in its own direction.
void steer(VehicleState& state, float dt, bool left, bool right) {
    if (left && !right) {
        state.turnRate = std::min(state.turnRate + state.turnAcceleration * dt, state.maxTurnRate);
    } else if (right && !left) {
        state.turnRate = std::max(state.turnRate - state.turnAcceleration * dt, -state.maxTurnRate);
    } else {
        // Damping stops at 0 instead of swinging past it.
        const float damping = state.turnDamping * dt;
        state.turnRate = state.turnRate > 0.0f ? std::max(state.turnRate - damping, 0.0f)
                                               : std::min(state.turnRate + damping, 0.0f);
    }
}

void changeSpeed(VehicleState& state, float dt, bool onRoad, bool accelerate) {
    if (!accelerate) {
        state.speed *= onRoad ? kCoastOnRoad : kCoastOffRoad;
    } else if (onRoad) {
        state.speed = std::min(state.speed + state.acceleration * dt, state.topSpeed);
    } else if (state.speed < state.offRoadTopSpeed) {
        state.speed = std::min(state.speed + state.offRoadAcceleration * dt, state.offRoadTopSpeed);
    } else {
        // Slows a vehicle that leaves the road too fast instead of cutting its speed at once. With
        // an off-road top speed of 0.5, a speed of 1.0 falls to 0.8, 0.64, 0.512 and 0.41, and
        // from there it accelerates again.
        state.speed *= kBrakeOffRoad;
    }
}

// A positive pitch looks down, and the target lies firstPersonLookDistance from the eye whatever
// the angles are.
void placeFirstPersonCamera(VehicleState& state, float x, float ground, float z) {
    const float h = state.heading;
    const float p = state.firstPersonPitch;
    const float d = state.firstPersonLookDistance;
    state.eye[0] = x;
    state.eye[1] = ground + state.firstPersonHeight;
    state.eye[2] = z;
    state.target[0] = x + scalar::sinf(h) * scalar::cosf(p) * d;
    state.target[1] = state.eye[1] - scalar::sinf(p) * d;
    state.target[2] = z + scalar::cosf(h) * scalar::cosf(p) * d;
}

// The camera behind and above the vehicle, and the vehicle's pitch and roll from the slope.
void placeThirdPersonCamera(VehicleState& state, const GHeightGrid& heights, float x, float ground,
                            float z) {
    const float sinH = scalar::sinf(state.heading);
    const float cosH = scalar::cosf(state.heading);
    const float e = state.thirdPersonElevation;
    const float distance = state.thirdPersonDistance;
    state.target[0] = x;
    state.target[1] = ground + state.thirdPersonHeight;
    state.target[2] = z;
    state.eye[0] = x - sinH * scalar::cosf(e) * distance;
    state.eye[1] = state.target[1] + scalar::sinf(e) * distance;
    state.eye[2] = z - cosH * scalar::cosf(e) * distance;
    const float groundUnderEye = heights.smoothHeightAt(state.eye[0], state.eye[2]);
    // Where the ground behind the vehicle is high the eye is lifted while the target stays, so the
    // camera looks down more steeply.
    state.eye[1] = std::max(state.eye[1], groundUnderEye + kEyeClearance);

    const float ahead = heights.smoothHeightAt(x + kSlopeReach * sinH, z + kSlopeReach * cosH);
    const float here = heights.smoothHeightAt(x, z);
    // A rise of 0.01 over the reach of 0.01 gives a quarter of pi, or 45 degrees; ground falling
    // ahead gives a negative pitch.
    state.pitch = scalar::atan2f(ahead - here, kSlopeReach);
    const float left = heights.smoothHeightAt(x + kSlopeReach * cosH, z - kSlopeReach * sinH);
    const float right = heights.smoothHeightAt(x - kSlopeReach * cosH, z + kSlopeReach * sinH);
    // The two samples lie twice the reach apart, one on each side. Ground that is higher on the
    // left gives a negative roll.
    state.roll = -scalar::atan2f(left - right, 2.0f * kSlopeReach);
}

} // namespace

void vehicleStep(VehicleState& state, float dt, const std::optional<DriveKeys>& keys) {
    const GMapProject& track = *state.track;
    const GHeightGrid& heights = track.activeHeights();
    float x = state.position[0];
    float z = state.position[2];
    // Read before the move, so the whole step uses the surface the vehicle started on; a mask
    // value of exactly 0 counts as road.
    const bool onRoad = track.roadMask.heightAt(x, z) >= 0.0f;
    // Without keys there is neither damping nor coasting, so the vehicle rolls on at its speed and
    // turn rate. With hold the speed stays as it is, but steering still works.
    if (keys) {
        steer(state, dt, keys->left, keys->right);
        if (!keys->hold) {
            changeSpeed(state, dt, onRoad, keys->accelerate);
        }
    }

    // The heading changes first, so the move already follows this frame's turn.
    state.heading += state.turnRate * dt;
    x += scalar::sinf(state.heading) * state.speed * dt;
    z += scalar::cosf(state.heading) * state.speed * dt;
    // The ground is sampled before the wrap; the sampler wraps by itself.
    const float ground = heights.smoothHeightAt(x, z);
    x = scalar::fraction(x);
    z = scalar::fraction(z);
    state.position[0] = x;
    state.position[1] = ground;
    state.position[2] = z;

    if (state.firstPerson) {
        placeFirstPersonCamera(state, x, ground, z);
    } else {
        placeThirdPersonCamera(state, heights, x, ground, z);
    }
}

void stepVehicles(GMapProject& track, float dt, const std::optional<DriveKeys>& a,
                  const std::optional<DriveKeys>& b) {
    vehicleStep(track.vehicleStates[0], dt, a);
    vehicleStep(track.vehicleStates[1], dt, b);
}
