// The track's camera rules: turning with inertia, the fly camera's endless travel, the view
// transition, the projection and fog of each mode, picking rays and model transforms.

#include "gfx/CameraMath.h"
#include "support/GLTestContext.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each test gets a new project and works on the camera inside it, so no camera state passes from
// one test to the next. SetUp ensures the GL context before it builds the project; keep that
// order.
class TrackCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        track = std::make_unique<GMapProject>(nullptr);
    }

    // The tile flag and the road mask's wrap are separate fields. Setting them together keeps the
    // project from being half repeating.
    void useTile(bool repeating) {
        track->repeatingTile = repeating;
        track->roadMask.wrap = repeating;
    }
    // One update with the arrow keys as given and nothing else held.
    void update(float dt, bool left, bool right, bool up = false, bool down = false) {
        track->camera.updateCamera(dt, DriveKeys{left, right, up, down});
    }

    std::unique_ptr<GMapProject> track;
};

} // namespace

// Ten frames of 0.01 s make the tenth of a second in which the rate climbs to 2. That sum of small
// float steps is checked with a tolerance, while the value after 90 more frames must be exactly 2,
// which shows that the rate is held at its limit.
TEST_F(TrackCameraTest, TurnRateReachesFullRateAfterATenthOfASecondAndDiesAwayToZero) {
    // Over the single landscape left turns the orbit one way; over the repeating one the other.
    for (const bool repeating : {false, true}) {
        SCOPED_TRACE(repeating ? "repeating" : "single");
        useTile(repeating);
        track->viewMode = TrackViewMode::fly;
        TrackCamera& camera = track->camera;
        const float sign = repeating ? 1.0f : -1.0f;
        for (int frame = 0; frame < 10; ++frame) {
            update(0.01f, true, false);
        }
        EXPECT_NEAR(camera.turnRate, 2.0f * sign, 1e-5f);
        for (int frame = 0; frame < 90; ++frame) {
            update(0.01f, true, false);
        }
        EXPECT_EQ(camera.turnRate, 2.0f * sign);
        // Released, the rate returns at 6 per second and stops at exactly 0.
        for (int frame = 0; frame < 40; ++frame) {
            update(0.01f, false, false);
        }
        EXPECT_EQ(camera.turnRate, 0.0f);
    }
}

// Two projects start at the same rate and are stepped side by side, one with both keys held and
// one with none. The comparison is exact because both must go through the same arithmetic.
TEST_F(TrackCameraTest, BothTurnKeysBrakeExactlyLikeNone) {
    track->viewMode = TrackViewMode::fly;
    GMapProject other(nullptr);
    other.viewMode = TrackViewMode::fly;
    track->camera.turnRate = 1.3f;
    other.camera.turnRate = 1.3f;
    for (int frame = 0; frame < 5; ++frame) {
        update(0.02f, true, true);
        other.camera.updateCamera(0.02f, DriveKeys{});
        EXPECT_EQ(track->camera.turnRate, other.camera.turnRate);
        EXPECT_EQ(track->camera.orbitAngle, other.camera.orbitAngle);
    }
    // Five frames of 0.02 s at 6 per second take off about 0.6, leaving roughly 0.7. The rates
    // compared above are therefore still moving, not two zeros that would agree anyway.
    EXPECT_LT(track->camera.turnRate, 1.3f);
}

TEST_F(TrackCameraTest, SingleTileOrbitKeepsItsAngleWithoutKeys) {
    track->viewMode = TrackViewMode::fly;
    const float angle = track->camera.orbitAngle;
    // The accelerator is held for a whole second, so the test also shows that it does not turn the
    // orbit.
    for (int frame = 0; frame < 50; ++frame) {
        update(0.02f, false, false, true);
    }
    EXPECT_EQ(track->camera.orbitAngle, angle);
    // The orbit eye stays on its circle around the centre.
    const Vec3 eye = track->camera.orbitEye;
    EXPECT_NEAR(length(eye - Vec3{0.5f, 0.0f, 0.5f}), track->camera.orbitDistance, 1e-5f);
}

TEST_F(TrackCameraTest, FlyCameraTravelsForeverCountingTilesWithItsEyeOnTheBaseTile) {
    useTile(true);
    track->viewMode = TrackViewMode::fly;
    TrackCamera& camera = track->camera;
    // Heading 3 flies towards -z and a little +x: tiles are counted both ways.
    camera.flyHeading = 3.0f;
    // Heading 3 is in radians: its sine is about 0.14 and its cosine about -0.99, so x gains
    // roughly one tile for every seven that z loses.
    int crossingsZ = 0;
    int previousTileZ = camera.flyTileZ;
    for (int frame = 0; frame < 1500; ++frame) {
        update(0.02f, false, false, true);
        // The range is half open: an eye that reaches 1 must already be back at 0 on the next
        // tile. Checking after each update catches a single frame spent outside the base tile.
        ASSERT_GE(camera.flyEye.x, 0.0f);
        ASSERT_LT(camera.flyEye.x, 1.0f);
        ASSERT_GE(camera.flyEye.z, 0.0f);
        ASSERT_LT(camera.flyEye.z, 1.0f);
        // The differences add up to the first count minus the last, so the later comparison with
        // -flyTileZ holds only if counting began at 0.
        crossingsZ += previousTileZ - camera.flyTileZ;
        previousTileZ = camera.flyTileZ;
    }
    EXPECT_FLOAT_EQ(camera.flySpeed, camera.flyMaxSpeed);
    EXPECT_LE(camera.flyTileZ, -10);
    EXPECT_EQ(crossingsZ, -camera.flyTileZ);
    EXPECT_EQ(camera.flyTileX, static_cast<int>(std::floor(camera.flyGround.x)));
    // Eye plus tile count gives back the unwrapped ground position: a ground z of -10.25 is tile
    // -11 with the eye at 0.75.
    EXPECT_NEAR(camera.flyEye.z + static_cast<float>(camera.flyTileZ), camera.flyGround.z, 1e-4f);
    // Holding down keeps the speed; releasing the accelerator lets it decay per update.
    update(0.02f, false, false, true, true);
    EXPECT_FLOAT_EQ(camera.flySpeed, camera.flyMaxSpeed);
    update(0.02f, false, false);
    EXPECT_FLOAT_EQ(camera.flySpeed, camera.flyMaxSpeed * 0.7f);
}

TEST_F(TrackCameraTest, TransitionTurnsTheShorterWayRound) {
    TrackCamera& camera = track->camera;
    // From the single preview looking along yaw 350 degrees to the race view along 10 degrees.
    const float from = 350.0f * kPi / 180.0f;
    const float to = 10.0f * kPi / 180.0f;
    camera.turntableTarget = {0.5f, 0.0f, 0.5f};
    // The eye is set back from its target against the wanted direction, so target minus eye has
    // the sine and cosine of the yaw as x and z. The vehicle's eye and target below are built to
    // the same rule.
    camera.turntableEye = camera.turntableTarget - Vec3{std::sin(from), -0.5f, std::cos(from)};
    VehicleState& a = track->vehicleStates[0];
    a.eye[0] = 0.3f;
    a.eye[1] = 0.05f;
    a.eye[2] = 0.3f;
    a.target[0] = 0.3f + std::sin(to);
    a.target[1] = 0.0f;
    a.target[2] = 0.3f + std::cos(to);
    camera.startTransition({0, 0, 100, 100}, {0, 0, 200, 200}, 0.5f, TrackViewMode::preview,
                           TrackViewMode::race);
    EXPECT_EQ(track->viewMode, TrackViewMode::transition);
    // Subtracting the plain angles would give 340 degrees. The absolute value allows either end to
    // be shifted by a full turn, as 350 to 370 or -10 to 10.
    EXPECT_NEAR(std::fabs(camera.toYaw - camera.fromYaw), 20.0f * kPi / 180.0f, 1e-4f);
    camera.advanceTransition(0.25f);
    // Halfway the camera looks straight along +z.
    EXPECT_NEAR(camera.currentDirection.x, 0.0f, 1e-4f);
    // This check tells the two ways round apart: halfway along the long way the yaw would be 180
    // degrees, where x is 0 as well but z is negative.
    EXPECT_GT(camera.currentDirection.z, 0.0f);
}

TEST_F(TrackCameraTest, TransitionEndsAfterItsDurationAndMovesItsRectangle) {
    TrackCamera& camera = track->camera;
    camera.startTransition({0, 0, 100, 50}, {100, 50, 300, 250}, 0.5f, TrackViewMode::preview,
                           TrackViewMode::fly);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(camera.advanceTransition(0.1f));
    }
    // Four steps of 0.1 s out of 0.5 s give 0.8. The left edge is then 0 + 0.8 * 100 = 80 and the
    // bottom 50 + 0.8 * 200 = 210.
    EXPECT_NEAR(camera.flight.progress(), 0.8f, 1e-5f);
    EXPECT_EQ(camera.currentRect.left, 80);
    EXPECT_EQ(camera.currentRect.bottom, 210);
    // The step that completes the duration is the one that returns true, and the progress must
    // then be exactly 1 so that the rectangle lands on its final edges.
    EXPECT_TRUE(camera.advanceTransition(0.1f));
    EXPECT_EQ(camera.flight.progress(), 1.0f);
    EXPECT_EQ(camera.currentRect.right, 300);
    // The end is the fly camera: its field of view and fog over the single landscape.
    EXPECT_EQ(camera.currentFov, 20.0f);
    EXPECT_EQ(camera.currentFogStart, 3.0f);
    EXPECT_EQ(camera.currentFogEnd, 4.0f);
}

TEST_F(TrackCameraTest, ProjectionAndFogFollowTheModeAndTile) {
    struct Case {
        TrackViewMode mode;
        bool repeating;
        float fov;
        float nearPlane;
        float farPlane;
        float fogStart;
        float fogEnd;
    };
    const Case cases[] = {
        {TrackViewMode::preview, true, 50.0f, 0.1f, 5.0f, 0.4f, 3.0f},
        {TrackViewMode::preview, false, 20.0f, 0.1f, 5.0f, 4.0f, 10.0f},
        {TrackViewMode::fly, true, 65.0f, 0.1f, 5.0f, 0.5f, 1.0f},
        {TrackViewMode::fly, false, 20.0f, 0.1f, 5.0f, 3.0f, 4.0f},
        {TrackViewMode::race, false, 60.0f, 0.005f, 1.0f, 0.1f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " repeating " << c.repeating);
        useTile(c.repeating);
        track->viewMode = c.mode;
        track->camera.setProjection(0, 0, 400, 200);
        const Matrix4& p = track->camera.projection;
        // The field of view is vertical and in degrees, hence 360 for the half angle. For 60
        // degrees t is about 1.732, and the 400 by 200 rectangle, twice as wide as high, halves it
        // to 0.866 in p[0].
        const float t = 1.0f / std::tan(c.fov * kPi / 360.0f);
        EXPECT_NEAR(p[5], t, 1e-4f);
        EXPECT_NEAR(p[0], t / 2.0f, 1e-4f);
        // The matrix is stored by columns, so p[10] and p[14] hold the depth terms. The race
        // planes 0.005 and 1 give about -1.01005 and -0.01005.
        EXPECT_NEAR(p[10], -(c.farPlane + c.nearPlane) / (c.farPlane - c.nearPlane), 1e-4f);
        EXPECT_NEAR(p[14], -2.0f * c.farPlane * c.nearPlane / (c.farPlane - c.nearPlane), 1e-5f);
        EXPECT_EQ(p[11], -1.0f);
        const FogDistances fog = track->camera.fogDistances();
        EXPECT_EQ(fog.start, c.fogStart);
        EXPECT_EQ(fog.end, c.fogEnd);
    }
    // The viewport keeps logical y growing downwards for unprojecting.
    const float* viewport = track->camera.viewport;
    // With the origin at 200 and a height of -200, logical y 200 maps to the bottom of the view
    // and y 0 to the top.
    EXPECT_EQ(viewport[1], 200.0f);
    EXPECT_EQ(viewport[3], -200.0f);
}

TEST_F(TrackCameraTest, ScreenRayThroughTheViewCentreHitsTheLandscapeCentre) {
    // The single preview and the orbit both look at the middle of the landscape.
    for (const TrackViewMode mode : {TrackViewMode::preview, TrackViewMode::fly}) {
        SCOPED_TRACE(static_cast<int>(mode));
        track->viewMode = mode;
        TrackCamera& camera = track->camera;
        // The view and the projection are both set for this mode before a ray is asked for, so
        // nothing is left over from the previous pass.
        camera.setView(0, 0, track->vehicleStates[0]);
        camera.setProjection(100, 40, 500, 340);
        ScreenRay ray;
        // The rectangle runs from 100 to 500 and from 40 to 340, so its middle is (300, 190). Its
        // offset from the screen corner would expose a ray that ignores the rectangle's origin.
        ASSERT_TRUE(camera.screenRay(300.0f, 190.0f, ray));
        EXPECT_NEAR(length(ray.direction), 1.0f, 1e-5f);
        const GridPick pick = track->activeHeights().pick(ray.origin, ray.direction);
        ASSERT_TRUE(pick.hit);
        EXPECT_NEAR(pick.wrappedPoint.x, 0.5f, 2e-3f);
        EXPECT_NEAR(pick.wrappedPoint.y, 0.0f, 1e-5f);
        EXPECT_NEAR(pick.wrappedPoint.z, 0.5f, 2e-3f);
    }
}

// Each expected point is the position plus twice the turned point. Yaw 90 takes (1, 0, 0) to (0,
// 0, -1), giving z = 0.5 - 2 = -1.5. The row with yaw and pitch both 90 fixes their order: pitch
// lifts the point onto the y axis, where yaw leaves it, so y is 2.1; the other order would end at
// z = -1.5.
TEST_F(TrackCameraTest, ModelTransformTurnsYawThenPitchThenRollThenFlip) {
    struct Case {
        float yaw;
        float pitch;
        float roll;
        bool flip;
        Vec3 point;    // in model space
        Vec3 expected; // in landscape space, before the view
    };
    // The model stands at (0.5, 0.1, 0.5) at scale 2.
    const Case cases[] = {
        {90.0f, 0.0f, 0.0f, false, {1, 0, 0}, {0.5f, 0.1f, -1.5f}},
        {0.0f, 90.0f, 0.0f, false, {1, 0, 0}, {0.5f, 2.1f, 0.5f}},
        {0.0f, 0.0f, 1.5f, false, {0, 1, 0}, {0.5f, 0.1f, 2.5f}}, // 1.5 units of roll: 90 degrees
        {0.0f, 0.0f, 0.0f, true, {1, 0, 0}, {-1.5f, 0.1f, 0.5f}},
        {90.0f, 90.0f, 0.0f, false, {1, 0, 0}, {0.5f, 2.1f, 0.5f}},
        {90.0f, 0.0f, 0.0f, true, {1, 0, 0}, {0.5f, 0.1f, 2.5f}},
    };
    track->viewMode = TrackViewMode::fly;
    const VehicleState& viewer = track->vehicleStates[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.yaw << " " << c.pitch << " " << c.roll << " " << c.flip);
        track->camera.setModelTransform(0.5f, 0.1f, 0.5f, 2.0f, c.yaw, c.pitch, c.roll, c.flip,
                                        viewer);
        // The call above leaves its result in the shared quad batch, so the matrix is read after
        // it, once for each case.
        const Matrix4 model = quadBatch().modelView;
        const float in[4] = {c.point.x, c.point.y, c.point.z, 1.0f};
        const float world[4] = {c.expected.x, c.expected.y, c.expected.z, 1.0f};
        float got[4];
        float want[4];
        transformPoint(model, in, got);
        // The model's matrix already includes the view, so the expected landscape point goes
        // through the camera's matrix and both are compared in eye space.
        transformPoint(track->camera.modelView, world, want);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], want[i], 1e-4f);
        }
    }
}
