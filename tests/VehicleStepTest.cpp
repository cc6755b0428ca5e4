/*
 * Checks the driving step by its results: speed, turn rate, heading, position on the ground,
 * pitch, roll and camera after one or more steps. The fixture builds a fresh track for each test;
 * a test sets fields of player A's vehicle directly, shapes the road mask or the ground, steps,
 * and compares. Expected values are worked out by hand from the step's rates, so changing a rate
 * or the order of updates inside the step breaks them. The last test uses stepVehicles instead,
 * which moves both players in one call with separate keys.
 */
#include "race/VehicleStep.h"
#include "support/GLTestContext.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Keys = DriveKeys;

class VehicleStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        track = std::make_unique<GMapProject>();
    }

    VehicleState& vehicle() { return track->vehicleStates[0]; }

    // Empty keys still count as input: the vehicle coasts and loses speed. Only std::nullopt
    // leaves speed and turn rate alone, which is why settle() passes that; with empty keys even a
    // step of dt 0 would take a tenth of the speed on the road.
    void step(float dt, Keys keys) { vehicleStep(vehicle(), dt, keys); }
    // A step that only places the vehicle on the ground and its camera.
    void settle() { vehicleStep(vehicle(), 0.0f, std::nullopt); }

    void place(float x, float z, float heading) {
        vehicle().position[0] = x;
        vehicle().position[2] = z;
        vehicle().heading = heading;
    }

    // The whole mask on the road (>= 0) or off it.
    void paintRoad(bool road) {
        // The sign alone decides between road and ground beside it, and a grid has one more vertex
        // than cells each way, hence the <= in both loops. Painting the whole mask makes the
        // result independent of where the vehicle stands.
        GHeightGrid& mask = track->roadMask;
        for (int i = 0; i <= mask.cellsY; ++i) {
            for (int j = 0; j <= mask.cellsX; ++j) {
                mask.setVertexHeight(j, i, road ? 0.005f : -0.005f);
            }
        }
    }

    // Ground rising linearly: height = slopeX * x + slopeZ * z at every vertex.
    void tiltGround(float slopeX, float slopeZ) {
        GHeightGrid& ground = track->activeHeights();
        for (int i = 0; i <= ground.cellsY; ++i) {
            for (int j = 0; j <= ground.cellsX; ++j) {
                // Column first, then row. Vertex 64 lies at coordinate 1, so with slopeZ 0.1 row
                // 32 gets 0.05, the height expected at z = 0.5.
                ground.setVertexHeight(j, i,
                                       slopeX * static_cast<float>(j) / 64.0f +
                                           slopeZ * static_cast<float>(i) / 64.0f);
            }
        }
    }

    std::unique_ptr<GMapProject> track;
};

} // namespace

TEST_F(VehicleStepTest, CoastingTakesTheSameShareOfSpeedEveryFrameWhateverDt) {
    struct Case {
        bool road;
        float dt;
        float factor;
    };
    for (const Case c : {Case{true, 0.0f, 0.9f}, Case{true, 0.02f, 0.9f}, Case{true, 0.5f, 0.9f},
                         Case{false, 0.02f, 0.7f}, Case{false, 0.25f, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << "road " << c.road << " dt " << c.dt);
        paintRoad(c.road);
        vehicle().speed = vehicle().topSpeed;
        // Empty keys, not std::nullopt, so that the vehicle coasts. The factor applies once per
        // call: two steps leave 0.81 of the speed on the road and 0.49 off it, for dt 0 as for dt
        // 0.5.
        step(c.dt, {});
        EXPECT_FLOAT_EQ(vehicle().speed, vehicle().topSpeed * c.factor);
        step(c.dt, {});
        EXPECT_FLOAT_EQ(vehicle().speed, vehicle().topSpeed * c.factor * c.factor);
    }
}

TEST_F(VehicleStepTest, HoldKeepsTheSpeedWhileSteeringStillTurns) {
    place(0.5f, 0.5f, 0.0f);
    vehicle().speed = 0.25f;
    for (int frame = 0; frame < 10; ++frame) {
        step(0.02f, {.left = true, .hold = true});
        EXPECT_EQ(vehicle().speed, 0.25f);
    }
    // Ten frames of 0.02 s at 5 per second give 1.0.
    EXPECT_FLOAT_EQ(vehicle().turnRate, 1.0f);
    // The bound tells the order of updates: turning by each frame's new rate adds up to 0.02 *
    // (0.1 + ... + 1.0) = 0.11, while turning by the previous frame's rate would give only 0.09.
    EXPECT_GT(vehicle().heading, 0.1f);
    // Hold wins over accelerate when both are pressed.
    step(0.02f, {.accelerate = true, .hold = true});
    EXPECT_EQ(vehicle().speed, 0.25f);
}

TEST_F(VehicleStepTest, TurnRateBuildsUpToItsLimitAndDiesAwayToExactlyZero) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        const Keys steering{.left = side > 0.0f, .right = side < 0.0f};
        vehicle().turnRate = 0.0f;
        step(0.1f, steering);
        EXPECT_FLOAT_EQ(vehicle().turnRate, side * 0.5f); // 5 per second
        for (int frame = 0; frame < 20; ++frame) {
            step(0.1f, steering);
        }
        // Unlimited, the rate would be near 10 by now; an exact comparison holds because it is
        // clamped to the limit itself.
        EXPECT_EQ(vehicle().turnRate, side * vehicle().maxTurnRate);

        // Released, and with both keys held, it returns at 6 per second and stops at 0.
        for (const Keys released : {Keys{}, Keys{.left = true, .right = true}}) {
            vehicle().turnRate = side * 1.0f;
            step(0.1f, released);
            EXPECT_FLOAT_EQ(vehicle().turnRate, side * 0.4f);
            step(0.1f, released);
            // 0.4 less another 0.6 would pass zero and turn the vehicle the other way, so the rate
            // must stop at exactly 0 and stay there in the next step.
            EXPECT_EQ(vehicle().turnRate, 0.0f);
            step(0.1f, released);
            EXPECT_EQ(vehicle().turnRate, 0.0f);
        }
    }
}

TEST_F(VehicleStepTest, OffTheRoadSpeedStaysBelowItsCapAndTheRoadAcceleratesToTopSpeed) {
    paintRoad(false);
    const float cap = vehicle().offRoadTopSpeed;
    float fastest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        step(0.1f, {.accelerate = true});
        EXPECT_LE(vehicle().speed, cap);
        fastest = std::max(fastest, vehicle().speed);
    }
    // Reaching the cap brakes again, so the speed saws between 0.8 of the cap and the cap.
    EXPECT_EQ(fastest, cap);
    // The last frame may fall anywhere in the saw, so only its lower end is checked, with a little
    // room for rounding.
    EXPECT_GE(vehicle().speed, 0.8f * cap - 1e-6f);

    // Arriving off the road faster than its cap brakes by a fifth per frame.
    vehicle().speed = 0.3f;
    step(0.1f, {.accelerate = true});
    EXPECT_FLOAT_EQ(vehicle().speed, 0.24f);

    paintRoad(true);
    vehicle().speed = 0.1f;
    // Acceleration is 0.3 per second, 0.03 a frame; the seventh step would reach 0.31 and is cut
    // to the top speed of 0.3.
    for (const float expected : {0.13f, 0.16f, 0.19f, 0.22f, 0.25f, 0.28f, 0.3f, 0.3f}) {
        step(0.1f, {.accelerate = true});
        EXPECT_NEAR(vehicle().speed, expected, 1e-6f);
    }
    EXPECT_EQ(vehicle().speed, vehicle().topSpeed);
}

TEST_F(VehicleStepTest, LeavingASingleLandscapeComesBackOnTheOppositeSide) {
    // The wrap checked here is that of a landscape which does not repeat as a tile.
    ASSERT_FALSE(track->repeatingTile);
    struct Case {
        float x, z, heading;
        float expectedX, expectedZ;
    };
    // Heading 0 drives towards +z and pi / 2 towards +x. Each step covers 0.3 * 0.1 = 0.03, so
    // 0.99 becomes 1.02 and wraps to 0.02, and 0.01 becomes -0.02 and wraps to 0.98.
    for (const Case c :
         {Case{0.99f, 0.5f, kPi / 2, 0.02f, 0.5f}, Case{0.01f, 0.5f, -kPi / 2, 0.98f, 0.5f},
          Case{0.5f, 0.99f, 0.0f, 0.5f, 0.02f}, Case{0.5f, 0.01f, kPi, 0.5f, 0.98f}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        place(c.x, c.z, c.heading);
        vehicle().speed = 0.3f;
        vehicleStep(vehicle(), 0.1f, std::nullopt);
        EXPECT_NEAR(vehicle().position[0], c.expectedX, 1e-5f);
        EXPECT_NEAR(vehicle().position[2], c.expectedZ, 1e-5f);
    }

    // A step too small to leave 0 by a representable amount still lands inside [0, 1).
    place(0.0f, 0.0f, -kPi * 0.75f);
    // The heading points to -x and -z, and the step moves each by about 7e-10. Adding 1 to so
    // small a negative number rounds to exactly 1.0f, which is outside the range, so a plain wrap
    // by addition is not enough.
    vehicle().speed = 1e-6f;
    vehicleStep(vehicle(), 0.001f, std::nullopt);
    for (const int axis : {0, 2}) {
        EXPECT_GE(vehicle().position[axis], 0.0f);
        EXPECT_LT(vehicle().position[axis], 1.0f);
    }
}

TEST_F(VehicleStepTest, DisabledInputFreezesSpeedAndTurningButTheVehicleStillMoves) {
    place(0.5f, 0.5f, 0.0f);
    vehicle().speed = 0.2f;
    vehicle().turnRate = 1.0f;
    vehicleStep(vehicle(), 0.1f, std::nullopt);
    EXPECT_EQ(vehicle().speed, 0.2f);
    EXPECT_EQ(vehicle().turnRate, 1.0f);
    EXPECT_FLOAT_EQ(vehicle().heading, 0.1f);
    // The heading turns first and the move uses the new one: cos(0.1) * 0.02 is about 0.0199, and
    // the tolerance is tight enough to reject the 0.02 of the old heading.
    EXPECT_NEAR(vehicle().position[2], 0.5f + std::cos(0.1f) * 0.02f, 1e-6f);

    // With dt 0 nothing but the ground height and the camera changes.
    tiltGround(0.0f, 0.2f);
    // A copy, since vehicle() returns a reference that settle() changes.
    const VehicleState before = vehicle();
    settle();
    EXPECT_EQ(vehicle().position[0], before.position[0]);
    EXPECT_EQ(vehicle().position[2], before.position[2]);
    EXPECT_EQ(vehicle().heading, before.heading);
    EXPECT_EQ(vehicle().speed, before.speed);
    EXPECT_NEAR(vehicle().position[1], 0.2f * before.position[2], 1e-5f);
    EXPECT_NE(vehicle().target[1], before.target[1]);
}

TEST_F(VehicleStepTest, ThirdPersonCameraFollowsBehindAndTheSlopeGivesPitchAndRoll) {
    tiltGround(0.0f, 0.1f); // rising towards +z
    place(0.5f, 0.5f, 0.0f);
    settle();
    // A reference, so the checks after the second settle() read the new values.
    const VehicleState& v = vehicle();
    EXPECT_NEAR(v.position[1], 0.05f, 1e-5f);
    EXPECT_NEAR(v.target[1], 0.05f + v.thirdPersonHeight, 1e-5f);
    EXPECT_NEAR(v.eye[0], 0.5f, 1e-6f);
    EXPECT_NEAR(v.eye[1], v.target[1] + std::sin(0.4f) * 0.1f, 1e-5f);
    // The eye sits 0.1 from the target at an elevation of 0.4: the sine part lifts it, the cosine
    // part sets it back against the heading.
    EXPECT_NEAR(v.eye[2], 0.5f - std::cos(0.4f) * 0.1f, 1e-6f);
    EXPECT_NEAR(v.pitch, std::atan(0.1f), 1e-3f); // nose up the hill
    EXPECT_NEAR(v.roll, 0.0f, 1e-4f);

    // Driving across the slope tilts sideways instead.
    place(0.5f, 0.5f, kPi / 2);
    settle();
    EXPECT_NEAR(v.pitch, 0.0f, 1e-4f);
    EXPECT_NEAR(v.roll, std::atan(0.1f), 1e-3f);
}

TEST_F(VehicleStepTest, ThirdPersonEyeIsKeptAboveAHillBehindTheVehicle) {
    place(0.5f, 0.5f, 0.0f);
    // The hill is raised where the eye will come to stand, so this must match the step's own
    // camera placement.
    const float eyeZ = 0.5f - std::cos(vehicle().thirdPersonElevation) * 0.1f;
    track->activeHeights().raise(0.5f, eyeZ, 0.06f, -1.0f, false);
    settle();
    const GHeightGrid& ground = track->activeHeights();
    const float under = ground.smoothHeightAt(vehicle().eye[0], vehicle().eye[2]);
    // Makes sure the hill matters: without it the eye would be only about 0.05 above the vehicle's
    // ground.
    EXPECT_GT(under, 0.2f);
    EXPECT_FLOAT_EQ(vehicle().eye[1], under + 0.01f);
    // Only the eye is lifted; the target keeps its height above the vehicle's own ground.
    EXPECT_NEAR(vehicle().target[1], ground.smoothHeightAt(0.5f, 0.5f) + 0.01f, 1e-6f);
}

TEST_F(VehicleStepTest, FirstPersonCameraLooksAheadAndKeepsTheLastPitchAndRoll) {
    tiltGround(0.1f, 0.1f);
    place(0.5f, 0.5f, kPi / 2);
    VehicleState& v = vehicle();
    v.firstPerson = true;
    // Values this slope would not produce, so finding them unchanged shows that the first-person
    // step leaves pitch and roll alone.
    v.pitch = 0.7f;
    v.roll = -0.2f;
    settle();
    const float ground = track->activeHeights().smoothHeightAt(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v.eye[1], ground + v.firstPersonHeight);
    const float d = v.firstPersonLookDistance;
    const float p = v.firstPersonPitch;
    EXPECT_NEAR(v.target[0], 0.5f + std::cos(p) * d, 1e-6f);
    EXPECT_NEAR(v.target[1], v.eye[1] - std::sin(p) * d, 1e-6f);
    EXPECT_NEAR(v.target[2], 0.5f, 1e-6f);
    EXPECT_EQ(v.pitch, 0.7f);
    EXPECT_EQ(v.roll, -0.2f);
}

TEST(VehicleSteps, ARaceDrivesAWithItsKeysAndBWithItsOwn) {
    ensureGLContext();
    GMapProject track(nullptr);
    VehicleState& a = track.vehicleStates[0];
    VehicleState& b = track.vehicleStates[1];
    const DriveKeys held{.left = true, .accelerate = true};
    for (const bool aDrives : {true, false}) {
        SCOPED_TRACE(aDrives ? "A's keys" : "B's keys");
        a = VehicleState{};
        b = VehicleState{};
        // A fresh state loses its link to the track, and vehicleStep gets nothing but the state,
        // so the link must be set again before stepping.
        a.track = &track;
        b.track = &track;
        for (int frame = 0; frame < 10; ++frame) {
            stepVehicles(track, 0.02f, aDrives ? held : DriveKeys{}, aDrives ? DriveKeys{} : held);
        }
        const VehicleState& driven = aDrives ? a : b;
        const VehicleState& idle = aDrives ? b : a;
        EXPECT_GT(driven.speed, 0.0f);
        EXPECT_GT(driven.turnRate, 0.0f);
        EXPECT_EQ(idle.speed, 0.0f);
        EXPECT_EQ(idle.turnRate, 0.0f);
        // The step places each camera behind its vehicle.
        EXPECT_FLOAT_EQ(driven.target[0], driven.position[0]);
        EXPECT_FLOAT_EQ(idle.target[2], idle.position[2]);
    }
    // Without keys (before "GO") nothing changes speed: B keeps its speed, A stays still.
    const float speed = b.speed;
    stepVehicles(track, 0.02f, std::nullopt, std::nullopt);
    EXPECT_FLOAT_EQ(b.speed, speed);
    EXPECT_EQ(a.speed, 0.0f);
}
