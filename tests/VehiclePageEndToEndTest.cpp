// The vehicle page through the real program and scripted input, over a base folder with the
// sample vehicles: a new track is split for two players, player B chooses the bus, and the race
// that follows shows the bus in B's view where a race with the car shows the car.

#include "gfx/PictureFiles.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Frames of 0.05 s: a camera flight of 0.6 s with a few to spare.
constexpr double kFrameSeconds = 0.05;
constexpr const char* kFlight = "wait 15\n";

// The sample vehicles, in the project list's order; the bus is the fourth.
const std::initializer_list<std::string> kSampleVehicles = {
    "2014-08-26_00004_vehicle", "2015-06-13_00002_vehicle", "2015-10-03_00003_vehicle",
    "2016-02-20_00001_vehicle", "2016-04-25_00001_vehicle", "2016-05-23_00005_vehicle"};
constexpr ProjectIdentity kBus{2016, 2, 20, 1};

// Places on the 960 x 540 screen: the new-track button, the vehicle and race tabs; on the
// vehicle page the two-player button, the middle of B's view once split and the strip's fourth
// entry of six; the race's two views side by side.
constexpr const char* kNewTrack = "click 102 117\n";
constexpr const char* kVehicleTab = "click 797 507\n";
constexpr const char* kRaceTab = "click 855 507\n";
constexpr const char* kTwoPlayers = "click 99 440\n";
constexpr const char* kViewOfB = "click 710 190\n";
constexpr const char* kBusEntry = "click 320 356\n";
// The vehicle page's views once split, and the gap between them.
constexpr int kPageViewB[4] = {483, 72, 942, 301};
constexpr int kGapX = 479;
constexpr int kRaceViewB[4] = {481, 68, 946, 474};

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}

struct PageAndRace {
    DecodedPicture page; // the vehicle page split in two, B's vehicle chosen
    DecodedPicture race; // the race that follows
    std::unique_ptr<GMapProject> saved = std::make_unique<GMapProject>(); // as its file holds it
    bool savedLoaded = false;
};

// A new track on the vehicle page: two players, B selected, B's vehicle chosen with `choose`
// (nothing: B keeps the car), then the race.
PageAndRace raceWithVehicleOfB(const TempFolder& base, const std::string& choose,
                               const fs::path& pageShot) {
    linkRuntimeIcons(base.path());
    copySampleProjects(base.path(), kSampleVehicles);
    const fs::path raceShot = base / "race.png";
    const std::string script = std::string("wait 2\n") + kNewTrack + kFlight + kVehicleTab +
                               kFlight + kTwoPlayers + "wait 8\n" + kViewOfB + "wait 1\n" + choose +
                               "wait 2\n" + shot(pageShot) + kRaceTab + kFlight + "wait 2\n" +
                               shot(raceShot);
    PageAndRace run;
    const QuilloryRun result = runQuilloryScript(base.path(), script, kFrameSeconds);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    run.page = loadScreenshot(pageShot);
    run.race = loadScreenshot(raceShot);
    for (const std::string& name : folderNames(base / "Projects")) {
        if (name.find("_vehicle") == std::string::npos) {
            run.savedLoaded =
                run.saved->loadStream(base / "Projects" / name / "metaData.mdt", true);
        }
    }
    return run;
}

} // namespace

TEST(VehiclePageEndToEnd, PlayerBChoosesTheBusAndRacesWithIt) {
    TempFolder withBus;
    TempFolder withCar;
    const fs::path pageShot = testOutputFolder("vehiclepage") / "vehicle-page-split.png";
    const PageAndRace bus = raceWithVehicleOfB(withBus, kBusEntry, pageShot);
    const PageAndRace car = raceWithVehicleOfB(withCar, "", withCar / "page.png");

    // Two players, saved; B drives the bus, A still the car.
    ASSERT_TRUE(bus.savedLoaded);
    EXPECT_FALSE(bus.saved->onePlayer);
    EXPECT_EQ(bus.saved->vehicleStates[1].vehicleId, kBus);
    EXPECT_TRUE(bus.saved->vehicleStates[1].vehicleChosen);
    EXPECT_EQ(bus.saved->vehicleStates[0].vehicleId, (ProjectIdentity{2014, 8, 26, 4}));
    ASSERT_TRUE(car.savedLoaded);
    EXPECT_FALSE(car.saved->onePlayer);

    // Two views on the page: the dark ground shows between them, and the landscape fills B's.
    const ScreenshotPixel gap = logicalPixel(bus.page, kGapX, 190);
    EXPECT_LT(gap.r + gap.g + gap.b, 60);
    int lit = 0;
    int samples = 0;
    for (int y = kPageViewB[1]; y < kPageViewB[3]; y += 8) {
        for (int x = kPageViewB[0]; x < kPageViewB[2]; x += 8) {
            const ScreenshotPixel p = logicalPixel(bus.page, x, y);
            lit += p.r + p.g + p.b > 150 ? 1 : 0;
            ++samples;
        }
    }
    EXPECT_GT(lit, samples * 3 / 4) << "the landscape fills B's view";

    // B's view shows another vehicle on the page and in the race (the bus covers some 800 and
    // 2500 units more than the car).
    EXPECT_GT(changedPixels(bus.page, car.page, kPageViewB[0], kPageViewB[1], kPageViewB[2],
                            kPageViewB[3]),
              300);
    EXPECT_GT(changedPixels(bus.race, car.race, kRaceViewB[0], kRaceViewB[1], kRaceViewB[2],
                            kRaceViewB[3]),
              1000);
}
