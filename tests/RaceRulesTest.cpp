/*
 * Runs the race rules against a real track object: placing the vehicles, advancing checkpoints and
 * laps, saving lap records, and deciding winner and leader. Each test gets a fresh track in a
 * temporary base folder and usually lays out a route with placeRoute, then calls resetVehicles to
 * put both vehicles at the start. Driving is simulated by moving a vehicle straight to a point and
 * calling advanceCheckpoints once, as one frame would. Lap times are written by hand before the
 * checkpoint that completes the lap. The tests of RaceResult skip the driving and set lap counts
 * and targets directly.
 */
#include "race/RaceRules.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectLists.h"
#include "race/RaceResult.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A route index with its place on the ground. Coordinates run from 0 to 1 across the landscape,
// and a repeating landscape wraps around there.
struct Placed {
    int entry;
    float x, z;
};

// A track in its own folder of a temporary base folder, so that records can be saved.
class RaceRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        // Read before it is replaced, because TearDown hands it back; otherwise later tests would
        // go on working in this test's folder.
        previousBase = baseFolder();
        setBaseFolder(base.path());
        track = std::make_unique<GMapProject>();
        track->setFolder("2021-05-06_00001", true);
        // Completing a record lap writes metaData.mdt into this folder, so it is made before any
        // lap is driven.
        std::filesystem::create_directories(track->currentFolder());
    }
    void TearDown() override { setBaseFolder(previousBase); }

    VehicleState& a() { return track->vehicleStates[0]; }
    VehicleState& b() { return track->vehicleStates[1]; }

    // Makes exactly these route entries active, at these places.
    void placeRoute(std::initializer_list<Placed> entries) {
        // Entries left out only lose their active flag and keep their old coordinates.
        for (RoutePoint& point : track->route) {
            point.active = false;
        }
        for (const Placed& placed : entries) {
            RoutePoint& point = track->route[static_cast<std::size_t>(placed.entry)];
            point.active = true;
            point.x = placed.x;
            point.z = placed.z;
        }
    }

    static void moveTo(VehicleState& vehicle, float x, float z) {
        vehicle.position[0] = x;
        vehicle.position[2] = z;
    }
    // Puts the vehicle on a route entry and lets the checkpoints advance.
    void visit(VehicleState& vehicle, int entry) {
        // Only the coordinates are read, so an inactive entry can be visited too. The advance
        // works on the whole track, not just on the vehicle that was moved.
        const RoutePoint& point = track->route[static_cast<std::size_t>(entry)];
        moveTo(vehicle, point.x, point.z);
        advanceCheckpoints(*track);
    }
    // Drives A once round a route of entries 1 and 2 with the given lap time.
    void lapWithTime(float seconds) {
        // The vehicle must be aiming for entry 1 on entry. The time is set between the two visits
        // because reaching entry 2 completes the lap and consumes it. Afterwards the target is
        // entry 1 again, so calls can follow one another.
        visit(a(), 1);
        a().lapTime = seconds;
        visit(a(), 2);
    }

    // The record as the saved file holds it: (hasRecord, recordLapTime).
    std::pair<bool, float> savedRecord() {
        // Reading into a second project shows what is on disk, not what the track under test holds
        // in memory.
        GMapProject reloaded;
        const std::filesystem::path file = track->currentFolder() / "metaData.mdt";
        EXPECT_TRUE(reloaded.loadStream(file, true));
        return {reloaded.hasRecord, reloaded.recordLapTime};
    }

    // Declared before the track and therefore destroyed after it.
    TempFolder base;
    std::filesystem::path previousBase;
    std::unique_ptr<GMapProject> track;
};

} // namespace

TEST_F(RaceRulesTest, StartPlacementHeadsForTheNearestCopyOfTheFirstCheckpoint) {
    struct Case {
        bool repeating;
        Placed start, first;
        // In radians: 0 looks along +z and kPi / 2 along +x. From x = 0.9 to 0.1 the difference is
        // -0.8, so the heading is -kPi / 2; on a repeating landscape the copy at 1.1 is only 0.2
        // away and turns it to kPi / 2. In the diagonal case the nearest copy is at (1.05, 1.05),
        // 0.1 off on both axes, hence kPi / 4.
        float heading;
    };
    // The last case is a tie between the entry and a copy: the entry itself is kept.
    for (const Case c : {Case{false, {0, 0.9f, 0.5f}, {1, 0.1f, 0.5f}, -kPi / 2},
                         Case{true, {0, 0.9f, 0.5f}, {1, 0.1f, 0.5f}, kPi / 2},
                         Case{true, {0, 0.5f, 0.95f}, {1, 0.5f, 0.05f}, 0.0f},
                         Case{true, {0, 0.95f, 0.95f}, {1, 0.05f, 0.05f}, kPi / 4},
                         Case{true, {0, 0.25f, 0.5f}, {1, 0.75f, 0.5f}, kPi / 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "repeating " << c.repeating << " start " << c.start.x << ", " << c.start.z);
        track->repeatingTile = c.repeating;
        placeRoute({c.start, c.first});
        // Set to something other than zero so that the checks below can tell that the reset clears
        // them.
        a().speed = 0.2f;
        b().turnRate = 1.0f;
        resetVehicles(*track);
        EXPECT_NEAR(a().heading, c.heading, 1e-5f);
        // B shares A's heading exactly. In the diagonal case a heading worked out from B's own
        // place, (0.01, 0.95), would be a different angle.
        EXPECT_EQ(b().heading, a().heading);
        EXPECT_EQ(a().position[0], c.start.x);
        EXPECT_EQ(a().position[2], c.start.z);
        // B stands 0.06 further along x, wrapped at the edge: a start at 0.95 puts it at 0.01, not
        // 1.01.
        EXPECT_NEAR(b().position[0], std::fmod(c.start.x + 0.06f, 1.0f), 1e-6f);
        EXPECT_EQ(b().position[2], c.start.z);
        for (const VehicleState* vehicle : {&a(), &b()}) {
            EXPECT_EQ(vehicle->speed, 0.0f);
            EXPECT_EQ(vehicle->turnRate, 0.0f);
            EXPECT_EQ(vehicle->nextCheckpoint, 1);
            // The camera stands over the vehicle, not where it was before.
            EXPECT_EQ(vehicle->target[0], vehicle->position[0]);
            EXPECT_EQ(vehicle->target[2], vehicle->position[2]);
        }
    }
}

TEST_F(RaceRulesTest, ResetLeavesWhatTheRouteDoesNotDecide) {
    moveTo(a(), 0.3f, 0.4f);
    a().heading = 1.25f;
    a().nextCheckpoint = 7;
    a().lapsDone = 2;
    a().lapTime = 9.0f;
    a().hasPreviousLap = true;
    // With no active entry there is neither a start to stand on nor a checkpoint to aim for, so
    // place and target stay as set above.
    placeRoute({});
    resetVehicles(*track);
    EXPECT_EQ(a().position[0], 0.3f);
    EXPECT_EQ(a().position[2], 0.4f);
    EXPECT_EQ(a().nextCheckpoint, 7);

    // A start without a first checkpoint keeps the headings; the next target is the first
    // active entry.
    placeRoute({{0, 0.5f, 0.5f}, {3, 0.7f, 0.5f}, {5, 0.2f, 0.2f}});
    resetVehicles(*track);
    EXPECT_EQ(a().position[0], 0.5f);
    EXPECT_EQ(a().heading, 1.25f);
    EXPECT_EQ(a().nextCheckpoint, 3);
    EXPECT_EQ(b().nextCheckpoint, 3);
    // Laps and times survive a reset. startNewRace clears those but leaves the target alone, so a
    // complete restart takes both calls.
    EXPECT_EQ(a().lapsDone, 2);
    EXPECT_EQ(a().lapTime, 9.0f);
    EXPECT_TRUE(a().hasPreviousLap);
}

TEST_F(RaceRulesTest, CheckpointsAreTakenInOrderAndTheReturnToTheFirstCompletesALap) {
    placeRoute({{0, 0.5f, 0.1f}, {1, 0.8f, 0.3f}, {3, 0.8f, 0.8f}, {4, 0.2f, 0.8f}});
    resetVehicles(*track);
    a().lapTime = 20.0f;

    visit(a(), 3); // out of order: nothing happens
    EXPECT_EQ(a().nextCheckpoint, 1);
    visit(a(), 1);
    EXPECT_EQ(a().nextCheckpoint, 3);
    visit(a(), 3);
    EXPECT_EQ(a().nextCheckpoint, 4);
    EXPECT_EQ(a().lapsDone, 0);
    // Entry 4 is the last active one, so reaching it turns the target back to entry 1, and that
    // completes the lap; the vehicle need not pass the start. The lap time moves to
    // previousLapTime and starts again from zero.
    visit(a(), 4);
    EXPECT_EQ(a().nextCheckpoint, 1);
    EXPECT_EQ(a().lapsDone, 1);
    EXPECT_TRUE(a().hasPreviousLap);
    EXPECT_EQ(a().previousLapTime, 20.0f);
    EXPECT_EQ(a().lapTime, 0.0f);

    // Just outside the radius is out of reach.
    moveTo(a(), 0.8f + 0.1001f, 0.3f);
    advanceCheckpoints(*track);
    EXPECT_EQ(a().nextCheckpoint, 1);
}

TEST_F(RaceRulesTest, AnInactiveFirstCheckpointNeverCompletesALap) {
    placeRoute({{0, 0.5f, 0.1f}, {2, 0.8f, 0.3f}, {3, 0.8f, 0.8f}});
    resetVehicles(*track);
    EXPECT_EQ(a().nextCheckpoint, 2);
    // A lap hangs on the target returning to entry 1, not on the wrap itself. Here the course
    // wraps from 3 to 2, so six reached checkpoints make no lap and no record.
    for (int round = 0; round < 3; ++round) {
        visit(a(), 2);
        EXPECT_EQ(a().nextCheckpoint, 3);
        visit(a(), 3);
        EXPECT_EQ(a().nextCheckpoint, 2);
    }
    EXPECT_EQ(a().lapsDone, 0);
    EXPECT_FALSE(track->hasRecord);
}

TEST_F(RaceRulesTest, WithoutActiveCheckpointsAReachedTargetSendsTheVehicleToTheStart) {
    placeRoute({{0, 0.5f, 0.5f}});
    // Entry 1 stays inactive but is still the target, so it needs a known place away from the
    // start for the visit below to reach it.
    track->route[1].x = 0.2f;
    track->route[1].z = 0.2f;
    resetVehicles(*track);
    EXPECT_EQ(a().nextCheckpoint, 1); // unchanged: nothing active to aim for
    visit(a(), 1);
    EXPECT_EQ(a().nextCheckpoint, 0);
    for (int round = 0; round < 2; ++round) {
        visit(a(), 0);
        // Leaves the start's circle so that the next round arrives there anew; even repeated
        // arrivals count no lap.
        moveTo(a(), 0.9f, 0.9f);
        advanceCheckpoints(*track);
        EXPECT_EQ(a().nextCheckpoint, 0);
    }
    EXPECT_EQ(a().lapsDone, 0);
}

TEST_F(RaceRulesTest, ARepeatingLandscapeReachesACheckpointAcrossTheEdge) {
    for (const bool repeating : {false, true}) {
        SCOPED_TRACE(repeating);
        track->repeatingTile = repeating;
        placeRoute({{1, 0.02f, 0.98f}, {2, 0.5f, 0.5f}});
        // Target and mark are set by hand in both rounds, as resetVehicles is not called here.
        a().nextCheckpoint = 1;
        a().reachedStillInside = 0;
        // Across the corner the checkpoint is 0.05 away on each axis, about 0.07 in all and within
        // reach. Without repeating it is 0.95 away on each axis.
        moveTo(a(), 0.97f, 0.03f);
        advanceCheckpoints(*track);
        EXPECT_EQ(a().nextCheckpoint, repeating ? 2 : 1);
    }
}

TEST_F(RaceRulesTest, TheFirstLapSetsTheRecordAndSavesTheTrackButASlowerOneDoesNot) {
    placeRoute({{0, 0.5f, 0.1f}, {1, 0.8f, 0.3f}, {2, 0.2f, 0.8f}});
    resetVehicles(*track);
    lapWithTime(12.5f);
    EXPECT_EQ(a().lapsDone, 1);
    EXPECT_TRUE(track->hasRecord);
    EXPECT_EQ(track->recordLapTime, 12.5f);
    EXPECT_TRUE(a().recordShown);
    EXPECT_EQ(a().recordTimer, 0.0f);
    // The test never saves anything itself: the file is written while advanceCheckpoints completes
    // the record lap.
    EXPECT_EQ(savedRecord(), std::make_pair(true, 12.5f));

    // Cleared by hand, so that a slower lap wrongly announced as a record would show.
    a().recordShown = false;
    lapWithTime(14.0f);
    EXPECT_EQ(a().lapsDone, 2);
    EXPECT_EQ(track->recordLapTime, 12.5f);
    EXPECT_FALSE(a().recordShown);
    EXPECT_EQ(a().previousLapTime, 14.0f);
    EXPECT_EQ(savedRecord(), std::make_pair(true, 12.5f));

    lapWithTime(11.0f);
    EXPECT_EQ(track->recordLapTime, 11.0f);
    EXPECT_TRUE(a().recordShown);
    EXPECT_EQ(savedRecord(), std::make_pair(true, 11.0f));
}

TEST_F(RaceRulesTest, ALapWithoutAMeasuredTimeCountsButSetsNoRecord) {
    placeRoute({{0, 0.5f, 0.1f}, {1, 0.8f, 0.3f}, {2, 0.2f, 0.8f}});
    resetVehicles(*track);
    // Zero would undercut any real lap time, so it must not become the record. Without a record no
    // file is written either.
    lapWithTime(0.0f);
    EXPECT_EQ(a().lapsDone, 1);
    EXPECT_FALSE(track->hasRecord);
    EXPECT_FALSE(a().recordShown);
    EXPECT_FALSE(std::filesystem::exists(track->currentFolder() / "metaData.mdt"));
}

TEST_F(RaceRulesTest, ASingleCheckpointCountsOneLapPerVisitNotOnePerFrame) {
    placeRoute({{0, 0.5f, 0.1f}, {1, 0.5f, 0.6f}});
    resetVehicles(*track);
    a().lapTime = 30.0f;
    for (int frame = 0; frame < 5; ++frame) {
        visit(a(), 1);
        // Time runs on as it would while driving. If standing in the circle counted again, the
        // next frame would complete a lap of 0.02 and replace the record of 30.
        a().lapTime += 0.02f;
    }
    EXPECT_EQ(a().lapsDone, 1);
    EXPECT_EQ(track->recordLapTime, 30.0f);

    moveTo(a(), 0.5f, 0.3f); // out of the circle
    // This call has to see the vehicle outside. Moving out and back between two calls would look
    // the same as never having left.
    advanceCheckpoints(*track);
    visit(a(), 1);
    EXPECT_EQ(a().lapsDone, 2);
}

TEST_F(RaceRulesTest, OnlyTheVehiclesOfTheRaceCountCheckpoints) {
    placeRoute({{0, 0.5f, 0.1f}, {1, 0.8f, 0.3f}, {2, 0.2f, 0.8f}});
    for (const bool onePlayer : {true, false}) {
        SCOPED_TRACE(onePlayer);
        track->onePlayer = onePlayer;
        resetVehicles(*track);
        visit(b(), 1);
        EXPECT_EQ(b().nextCheckpoint, onePlayer ? 1 : 2);
    }
}

TEST_F(RaceRulesTest, LookUpVehiclesFindsTheLastVehicleWithTheChosenIdentity) {
    const ProjectIdentity chosen{2019, 4, 2, 7};
    ProjectLists lists;
    const auto addProject = [&lists](std::unique_ptr<GProject> project, ProjectIdentity id) {
        project->setIdentity(id);
        lists.projects.push_back(std::move(project));
    };
    addProject(std::make_unique<G3DModelProject>(), chosen);
    addProject(std::make_unique<G3DModelProject>(), {2019, 4, 2, 8});
    addProject(std::make_unique<G3DModelProject>(), chosen);
    // A track may share a vehicle's identity; it is never a vehicle to drive.
    addProject(std::make_unique<GMapProject>(), chosen);

    a().vehicleId = chosen;
    b().vehicleId = {2020, 1, 1, 1};
    lookUpVehicles(*track, lists);
    // Entries 0, 2 and 3 carry the chosen identity; 3 is a track and is passed over, which leaves
    // 2 as the last vehicle. An identity found nowhere gives -1.
    EXPECT_EQ(a().vehicleIndex, 2);
    EXPECT_EQ(b().vehicleIndex, -1);

    b().vehicleId = {2019, 4, 2, 8};
    // Changing vehicleId does not touch vehicleIndex, so the lookup has to run again.
    lookUpVehicles(*track, lists);
    EXPECT_EQ(b().vehicleIndex, 1);
}

TEST_F(RaceRulesTest, TheFirstPlayerToFinishWinsAndALaterFinisherDoesNot) {
    track->onePlayer = false;
    track->lapCount = 2;
    RaceResult result;
    a().lapsDone = 1;
    b().lapsDone = 2;
    result.update(*track);
    EXPECT_TRUE(result.raceFinished);
    EXPECT_EQ(result.winner, 1);
    // Both now have the 2 laps needed. As A is checked first, it would take the win here if a
    // finished race were decided again.
    a().lapsDone = 2;
    result.update(*track);
    EXPECT_EQ(result.winner, 1);

    // Both finishing in the same frame: A was checked first.
    result.clear();
    result.update(*track);
    EXPECT_EQ(result.winner, 0);

    // A one-player race is never decided.
    track->onePlayer = true;
    result.clear();
    result.update(*track);
    EXPECT_FALSE(result.raceFinished);
}

TEST_F(RaceRulesTest, TheLeaderHasMoreLapsOrTheFurtherCheckpointAndATieChangesNothing) {
    track->onePlayer = false;
    RaceResult result;
    struct Case {
        int lapsA, checkpointA, lapsB, checkpointB;
        // Laps weigh more than checkpoints: A with 2 laps and target 1 leads B with 1 lap and
        // target 5. In the first four cases the leader before is the wrong one, so an update that
        // did nothing would fail; the two ties keep whichever leader was set.
        int leaderBefore, leaderAfter;
    };
    for (const Case c : {Case{0, 3, 1, 1, 0, 1}, Case{2, 1, 1, 5, 1, 0}, Case{1, 2, 1, 4, 0, 1},
                         Case{1, 4, 1, 2, 1, 0}, Case{1, 3, 1, 3, 0, 0}, Case{1, 3, 1, 3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lapsA << "/" << c.checkpointA << " against " << c.lapsB
                                        << "/" << c.checkpointB);
        a().lapsDone = c.lapsA;
        a().nextCheckpoint = c.checkpointA;
        b().lapsDone = c.lapsB;
        b().nextCheckpoint = c.checkpointB;
        result.leader = c.leaderBefore;
        result.update(*track);
        EXPECT_EQ(result.leader, c.leaderAfter);
    }
}

TEST_F(RaceRulesTest, ANewRaceClearsLapsTimesRecordDisplayAndResult) {
    track->hasRecord = true;
    track->recordLapTime = 8.0f;
    for (VehicleState* vehicle : {&a(), &b()}) {
        vehicle->lapsDone = 4;
        vehicle->lapTime = 3.0f;
        vehicle->previousLapTime = 9.0f;
        vehicle->hasPreviousLap = true;
        vehicle->recordShown = true;
        vehicle->recordTimer = 2.0f;
        vehicle->nextCheckpoint = 5;
    }
    RaceResult result{.raceFinished = true, .winner = 1, .leader = 1};
    startNewRace(*track, result);
    for (const VehicleState* vehicle : {&a(), &b()}) {
        EXPECT_EQ(vehicle->lapsDone, 0);
        EXPECT_EQ(vehicle->lapTime, 0.0f);
        EXPECT_EQ(vehicle->previousLapTime, 0.0f);
        EXPECT_FALSE(vehicle->hasPreviousLap);
        EXPECT_FALSE(vehicle->recordShown);
        EXPECT_EQ(vehicle->recordTimer, 0.0f);
        EXPECT_EQ(vehicle->nextCheckpoint, 5); // the course is the reset's business
    }
    EXPECT_FALSE(result.raceFinished);
    // 0 is also A's number, so winner has a meaning only while raceFinished is true.
    EXPECT_EQ(result.winner, 0);
    EXPECT_EQ(result.leader, 0);
    // The track's record outlives any race.
    EXPECT_TRUE(track->hasRecord);
    EXPECT_EQ(track->recordLapTime, 8.0f);
}
