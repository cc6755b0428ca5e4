/*
 * Keeps a separate eye and target for each view mode and tile mode, and turns the pair in use into
 * the matrices, viewport and fog of a draw. updateCamera moves angles and ground positions, the
 * place functions derive the eyes from them, and setView reads the results, so a changed angle
 * shows only once its place function has run. screenRay and projectToScreen work on what setView
 * and setProjection stored last. A transition copies both of its ends when it starts and blends
 * those copies, so later camera changes do not reach it.
 */
#include "track/TrackCamera.h"

#include "gfx/CameraMath.h"
#include "track/GMapProject.h"
#include "track/VehicleState.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kFlySpeedDecay = 0.7f; // per update while the accelerator is up
constexpr float kRaceNear = 0.005f;
constexpr float kRaceFar = 1.0f;
constexpr float kNear = 0.1f;
constexpr float kFar = 5.0f;

// Vertical field of view (degrees) and fog of the cameras that have a set.
constexpr float kPreviewFovRepeating = 50.0f;
constexpr float kPreviewFovSingle = 20.0f;
constexpr float kFlyFovRepeating = 65.0f;
constexpr float kFlyFovSingle = 20.0f;
constexpr float kRaceFov = 60.0f;
constexpr FogDistances kPreviewFogRepeating{0.4f, 3.0f};
// With the turntable's eye 2.5 from its target, ground within 1.5 of that target is nearer than 4
// and stays free of fog.
constexpr FogDistances kPreviewFogSingle{4.0f, 10.0f};
constexpr FogDistances kFlyFogRepeating{0.5f, 1.0f};
// The orbit looks at the landscape from 2.5 away: the fog starts behind the landscape's middle
// and ends just past its far edge.
constexpr FogDistances kFlyFogSingle{3.0f, 4.0f};
constexpr FogDistances kRaceFog{0.1f, 1.0f};

// The camera one end of a transition takes from a view mode.
struct TransitionEnd {
    Vec3 eye;
    Vec3 target;
    float fov = 0.0f;
    FogDistances fog;
};

} // namespace

// The assignment resets matrices and transition state as well, and passes the owner through the
// constructor so that the pointer survives. The place calls must follow, because the defaults hold
// angles and distances but no matching eyes.
void TrackCamera::reset() {
    *this = TrackCamera(track);
    placeDrift();
    placeTurntable();
    placeFly(0.0f, 0.0f);
    placeOrbit();
}

// Puts the eye behind the target along the heading. With the default pitch 0.2 and distance 1 it
// stands 0.98 back and 0.2 above the ground, at about x 0.40 and z -0.48, so the height lookup is
// also asked for places outside 0 to 1.
void TrackCamera::placeDrift() {
    const float k = scalar::cosf(driftPitch) * driftDistance;
    driftEye.x = driftTarget.x - scalar::sinf(driftHeading) * k;
    driftEye.z = driftTarget.z - scalar::cosf(driftHeading) * k;
    // The camera keeps its height above the ground it glides over.
    driftEye.y = track->heightsRepeating.smoothHeightAt(driftEye.x, driftEye.z) +
                 scalar::sinf(driftPitch) * driftDistance;
}

void TrackCamera::placeTurntable() {
    turntableEye = turntableTarget + orbitOffset(turntableAngle, turntablePitch, turntableDistance);
}

// Splits the unbounded ground position into a tile count and a fraction for the eye: 2.3 gives
// tile 2 and 0.3, and -0.25 gives tile -1 and 0.75. The step is added to the target alone, since
// flyGround already contains it; reset passes zeros for a camera at rest.
void TrackCamera::placeFly(float stepX, float stepZ) {
    const auto reduce = [](float ground, int& tile) {
        tile = static_cast<int>(std::floor(ground));
        float fraction = ground - static_cast<float>(tile);
        // A tiny negative position floors to -1, and its fraction can round up to exactly 1.
        // Carrying that into the next tile keeps the fraction below 1.
        if (fraction >= 1.0f) {
            fraction = 0.0f;
            ++tile;
        }
        return fraction;
    };
    flyEye.x = reduce(flyGround.x, flyTileX);
    flyEye.z = reduce(flyGround.z, flyTileZ);
    flyEye.y = scalar::sinf(flyPitch) * flyDistance;
    const float g = scalar::cosf(flyPitch) * flyDistance;
    // The target is measured from the reduced eye and is not reduced itself, so it may lie past
    // the tile's edge while the viewing direction stays right. At pitch 0.8 and distance 0.9 the
    // eye is 0.65 up and looks at ground 0.63 ahead.
    flyTarget = {flyEye.x + g * scalar::sinf(flyHeading) + stepX, 0.0f,
                 flyEye.z + g * scalar::cosf(flyHeading) + stepZ};
}

// Circles the point (0.5, 0.5), which orbitTarget holds separately: moving the centre means
// changing both. At the default pitch 0.6 and distance 2.5 the eye is 1.41 up and 2.06 out.
void TrackCamera::placeOrbit() {
    const float c = scalar::cosf(orbitPitch) * orbitDistance;
    orbitEye = {0.5f + scalar::sinf(orbitAngle) * c, scalar::sinf(orbitPitch) * orbitDistance,
                0.5f + scalar::cosf(orbitAngle) * c};
}

void TrackCamera::updateCamera(float dt, const std::optional<DriveKeys>& keys) {
    const bool repeating = track->repeatingTile;
    switch (track->viewMode) {
    case TrackViewMode::preview:
        if (repeating) {
            // Only the target is wrapped to the base tile. placeDrift then rebuilds the eye from
            // it, so the two jump together and the view keeps its direction.
            driftTarget.x =
                fractionalPart(driftTarget.x + scalar::sinf(driftHeading) * driftSpeed * dt);
            driftTarget.z =
                fractionalPart(driftTarget.z + scalar::cosf(driftHeading) * driftSpeed * dt);
            placeDrift();
        } else {
            // Placed before the angle advances, so each step shows in the next update.
            placeTurntable();
            turntableAngle += turntableStep;
        }
        break;
    case TrackViewMode::fly:
        // Without keys neither damping nor decay runs, so the last turn rate and speed carry on
        // unchanged.
        if (keys) {
            // Over the single landscape the camera circles, so left turns it the other way.
            turnRate = repeating ? steerRate(turnRate, keys->right, keys->left, turnAcceleration,
                                             turnDamping, maxTurnRate, dt)
                                 : steerRate(turnRate, keys->left, keys->right, turnAcceleration,
                                             turnDamping, maxTurnRate, dt);
            if (!keys->hold) {
                // The gain depends on dt, but the decay is one factor per call: released at 0.5,
                // the speed goes to 0.35 and then 0.245, however long the updates are.
                flySpeed = keys->accelerate ? std::min(flySpeed + flyAcceleration * dt, flyMaxSpeed)
                                            : flySpeed * kFlySpeedDecay;
            }
        }
        if (repeating) {
            // The heading turns first, so the step below already follows the new direction.
            flyHeading += turnRate * dt;
            const float stepX = flySpeed * scalar::sinf(flyHeading) * dt;
            const float stepZ = flySpeed * scalar::cosf(flyHeading) * dt;
            flyGround.x += stepX;
            flyGround.z += stepZ;
            placeFly(stepX, stepZ);
        } else {
            orbitAngle += turnRate * dt;
            placeOrbit();
        }
        break;
    case TrackViewMode::race:
    case TrackViewMode::transition:
        // The race cameras move with their vehicles, the transition by advanceTransition.
        break;
    }
}

void TrackCamera::setView(int tileX, int tileZ, const VehicleState& vehicle) {
    const bool repeating = track->repeatingTile;
    Vec3 eye;
    Vec3 target;
    switch (track->viewMode) {
    case TrackViewMode::preview:
        eye = repeating ? driftEye : turntableEye;
        target = repeating ? driftTarget : turntableTarget;
        break;
    case TrackViewMode::fly:
        eye = repeating ? flyEye : orbitEye;
        target = repeating ? flyTarget : orbitTarget;
        break;
    case TrackViewMode::race:
        eye = {vehicle.eye[0], vehicle.eye[1], vehicle.eye[2]};
        target = {vehicle.target[0], vehicle.target[1], vehicle.target[2]};
        break;
    case TrackViewMode::transition:
        eye = currentEye;
        if (repeating) {
            // Wrapped before the target is derived from it; the direction is added afterwards and
            // so survives the wrap.
            eye.x = fractionalPart(eye.x);
            eye.z = fractionalPart(eye.z);
        }
        target = eye + currentDirection;
        break;
    }
    viewEye = eye;
    setIdentity(modelView);
    lookAt(modelView, eye, target, kUp);
    // Multiplied on the right, the offset moves the landscape before the view applies to it.
    // viewEye leaves the offset out, so tiles drawn at different offsets share one eye.
    modelView = multiply(modelView,
                         translation({static_cast<float>(tileX), 0.0f, static_cast<float>(tileZ)}));
    setModelViewMatrix(modelView);
}

Matrix4 modelPlacement(const ModelPose& pose) {
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
    constexpr float kRollDegrees = 60.0f; // a unit of roll turns this far about x
    // The rightmost factor reaches the model's points first, so the flip happens in model space,
    // before roll, pitch and yaw. The translation stands leftmost and is therefore neither scaled
    // nor turned.
    Matrix4 m = translation(pose.position);
    m = multiply(m, scaling(pose.scale));
    m = multiply(m, rotationY(pose.yawDegrees * kRadiansPerDegree));
    m = multiply(m, rotationZ(pose.pitchDegrees * kRadiansPerDegree));
    // A roll of 0.5 turns the model 30 degrees.
    m = multiply(m, rotationX(kRollDegrees * pose.roll * kRadiansPerDegree));
    if (pose.flip) {
        m = multiply(m, rotationY(std::numbers::pi_v<float>));
    }
    return m;
}

void TrackCamera::setModelTransform(float x, float y, float z, float scale, float yawDegrees,
                                    float pitchDegrees, float roll, bool flip,
                                    const VehicleState& vehicle) {
    setView(0, 0, vehicle);
    // The product goes to the batch only. modelView keeps the plain view, so screenRay and
    // projectToScreen still work in landscape space after a model is placed.
    setModelViewMatrix(multiply(
        modelView, modelPlacement({{x, y, z}, scale, yawDegrees, pitchDegrees, roll, flip})));
}

float TrackCamera::fieldOfView() const {
    const bool repeating = track->repeatingTile;
    switch (track->viewMode) {
    case TrackViewMode::preview:
        return repeating ? kPreviewFovRepeating : kPreviewFovSingle;
    case TrackViewMode::fly:
        return repeating ? kFlyFovRepeating : kFlyFovSingle;
    case TrackViewMode::race:
        return kRaceFov;
    case TrackViewMode::transition:
        break;
    }
    // Reached in a transition, whose blended value stands in for a fixed one.
    return currentFov;
}

FogDistances TrackCamera::fogDistances() const {
    const bool repeating = track->repeatingTile;
    switch (track->viewMode) {
    case TrackViewMode::preview:
        return repeating ? kPreviewFogRepeating : kPreviewFogSingle;
    case TrackViewMode::fly:
        return repeating ? kFlyFogRepeating : kFlyFogSingle;
    case TrackViewMode::race:
        return kRaceFog;
    case TrackViewMode::transition:
        break;
    }
    return {currentFogStart, currentFogEnd};
}

void TrackCamera::setProjection(int left, int top, int right, int bottom) {
    setViewport(left, top, right, bottom);
    viewport[0] = static_cast<float>(left);
    viewport[1] = static_cast<float>(bottom);
    viewport[2] = static_cast<float>(right - left);
    // The origin is the bottom edge and the height is negative. For top 100 and bottom 500 these
    // are 500 and -400, so the upper clip edge, +1, maps to 500 - 400 = 100.
    viewport[3] = static_cast<float>(top - bottom);
    const bool race = track->viewMode == TrackViewMode::race;
    // An empty or inverted rectangle gets aspect 1, which avoids a division by zero.
    const float aspect = (right > left && bottom > top)
                             ? static_cast<float>(right - left) / static_cast<float>(bottom - top)
                             : 1.0f;
    projection =
        perspective(fieldOfView(), aspect, race ? kRaceNear : kNear, race ? kRaceFar : kFar);
    setProjectionMatrix(projection);
}

void TrackCamera::setFog() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const FogDistances fog = fogDistances();
    // The fog has the same white as the clear colour, so distant ground fades into the background.
    glFogfv(GL_FOG_COLOR, white);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

bool TrackCamera::screenRay(float x, float y, ScreenRay& ray) const {
    const GLViewport view{static_cast<int>(viewport[0]), static_cast<int>(viewport[1]),
                          static_cast<int>(viewport[2]), static_cast<int>(viewport[3])};
    // Depth 0 and depth 1 give the points on the near and far planes, so the ray starts on the
    // near plane rather than at the eye.
    Vec3 nearPoint;
    Vec3 farPoint;
    if (!unproject(modelView, projection, x, y, 0.0f, view, nearPoint.x, nearPoint.y,
                   nearPoint.z) ||
        !unproject(modelView, projection, x, y, 1.0f, view, farPoint.x, farPoint.y, farPoint.z)) {
        return false;
    }
    ray.origin = nearPoint;
    ray.direction = normalize(farPoint - nearPoint);
    return true;
}

bool TrackCamera::projectToScreen(Vec3 point, float& x, float& y) const {
    const float at[4] = {point.x, point.y, point.z, 1.0f};
    float eyeSpace[4];
    float clip[4];
    transformPoint(modelView, at, eyeSpace);
    transformPoint(projection, eyeSpace, clip);
    // The test of w comes first, so the division never meets zero. The sides of the view are not
    // tested: a true result can come with x and y outside the rectangle.
    if (clip[3] <= 0.0f || (clip[2] / clip[3] + 1.0f) * 0.5f >= 1.0f) {
        return false;
    }
    x = viewport[0] + (clip[0] / clip[3] + 1.0f) * 0.5f * viewport[2];
    y = viewport[1] + (clip[1] / clip[3] + 1.0f) * 0.5f * viewport[3];
    return true;
}

void TrackCamera::startTransition(const ViewportRect& from, const ViewportRect& to, float seconds,
                                  TrackViewMode fromMode, TrackViewMode toMode) {
    const bool repeating = track->repeatingTile;
    const auto endFor = [&](TrackViewMode mode) -> std::optional<TransitionEnd> {
        switch (mode) {
        case TrackViewMode::preview:
            return repeating ? TransitionEnd{driftEye, driftTarget, kPreviewFovRepeating,
                                             kPreviewFogRepeating}
                             : TransitionEnd{turntableEye, turntableTarget, kPreviewFovSingle,
                                             kPreviewFogSingle};
        case TrackViewMode::fly:
            return repeating ? TransitionEnd{flyEye, flyTarget, kFlyFovRepeating, kFlyFogRepeating}
                             : TransitionEnd{orbitEye, orbitTarget, kFlyFovSingle, kFlyFogSingle};
        case TrackViewMode::race: {
            // The race end is the first vehicle's camera as it stands at this call, so that camera
            // must already be placed.
            const VehicleState& a = track->vehicleStates[0];
            return TransitionEnd{{a.eye[0], a.eye[1], a.eye[2]},
                                 {a.target[0], a.target[1], a.target[2]},
                                 kRaceFov,
                                 kRaceFog};
        }
        case TrackViewMode::transition:
            break;
        }
        return std::nullopt;
    };
    // Direction, yaw in [0, 2 pi) and pitch of a camera looking from eye at target.
    const auto aim = [](const TransitionEnd& end, Vec3& direction, float& yaw, float& pitch) {
        direction = normalize(end.target - end.eye);
        yaw = wrapAngle(scalar::atan2f(direction.x, direction.z));
        pitch = scalar::atan2f(
            direction.y, scalar::sqrtf(direction.x * direction.x + direction.z * direction.z));
    };
    if (const std::optional<TransitionEnd> end = endFor(fromMode)) {
        fromEye = end->eye;
        fromFov = end->fov;
        fromFogStart = end->fog.start;
        fromFogEnd = end->fog.end;
        aim(*end, fromDirection, fromYaw, fromPitch);
    }
    if (const std::optional<TransitionEnd> end = endFor(toMode)) {
        toEye = end->eye;
        toFov = end->fov;
        toFogStart = end->fog.start;
        toFogEnd = end->fog.end;
        aim(*end, toDirection, toYaw, toPitch);
    }
    // The turn takes the shorter way round.
    if (toYaw - fromYaw > std::numbers::pi_v<float>) {
        // Turning from yaw 0.2 to 6.1 would cover 5.9 radians; raising the start to 6.48 leaves a
        // turn of -0.38. The other branch raises the end instead.
        fromYaw += kTwoPi;
    } else if (fromYaw - toYaw > std::numbers::pi_v<float>) {
        toYaw += kTwoPi;
    }

    fromRect = from;
    toRect = to;
    currentRect = from;
    flight.start(seconds);
    // Once the mode is transition, setView, fieldOfView and fogDistances read these current
    // values, perhaps before the first advanceTransition, so they start at the from end.
    currentEye = fromEye;
    currentDirection = fromDirection;
    currentFov = fromFov;
    currentFogStart = fromFogStart;
    currentFogEnd = fromFogEnd;
    currentYaw = fromYaw;
    currentPitch = fromPitch;
    track->viewMode = TrackViewMode::transition;
}

// Blends every value by the same linear progress and draws the result, also in the frame that ends
// the move. The view mode stays transition afterwards; the caller has to choose the next one.
bool TrackCamera::advanceTransition(float dt) {
    const bool ended = flight.advance(dt);
    const float p = flight.progress();
    const auto between = [p](float from, float to) { return from + (to - from) * p; };
    // The blend runs between the ends as stored, and only its result is wrapped to the base tile.
    currentEye = fromEye + (toEye - fromEye) * p;
    if (track->repeatingTile) {
        currentEye.x = fractionalPart(currentEye.x);
        currentEye.z = fractionalPart(currentEye.z);
    }
    currentFov = between(fromFov, toFov);
    currentFogStart = between(fromFogStart, toFogStart);
    currentFogEnd = between(fromFogEnd, toFogEnd);
    currentYaw = between(fromYaw, toYaw);
    currentPitch = between(fromPitch, toPitch);
    // Rebuilt from the blended angles, the direction keeps unit length, which a straight blend of
    // two direction vectors would lose.
    currentDirection = orbitOffset(currentYaw, currentPitch, 1.0f);
    const auto edge = [p](int from, int to) {
        // The cast drops the fraction: from 100 to 201 at half way, 50.5 becomes 50 and the edge
        // stands at 150.
        return from + static_cast<int>(static_cast<float>(to - from) * p);
    };
    currentRect = {edge(fromRect.left, toRect.left), edge(fromRect.top, toRect.top),
                   edge(fromRect.right, toRect.right), edge(fromRect.bottom, toRect.bottom)};
    track->landscape.drawLandscape(currentRect.left, currentRect.top, currentRect.right,
                                   currentRect.bottom, LandscapeFlags{}, 0);
    return ended;
}
