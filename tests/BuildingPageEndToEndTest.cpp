// The building page through the real program and scripted input: on a new track the second
// built vehicle is chosen and set down by a press-drag-release on the landscape, picked in select
// mode, cloned and dragged away with the toolbar, and the dragged one deleted; the track's file
// keeps the copy left at the old place, and a screenshot shows the page with its toolbar.

#include "projects/ProjectFolderName.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 0.05;
constexpr const char* kFirstVehicle = "2014-08-26_00004_vehicle";
constexpr const char* kSecondVehicle = "2015-06-13_00002_vehicle";

// Places on the 960 x 540 screen: the new-track button and the buildings tab; the chooser's
// second entry (two entries stand one above the other), the select button; the middle of the
// view, where the building is set down, and where its model then shows; the toolbar's clone item
// under it, and its delete item once the clone has been dragged 60 to the right.
constexpr const char* kScript = R"(wait 2
click 102 117
wait 15
click 623 507
wait 4
click 823 387
wait 2
move 355 270
wait 1
press 355 270
move 375 260
wait 1
release 375 260
wait 2
click 728 96
wait 1
click 355 257
wait 2
screenshot SHOT
press 444 307
wait 1
move 504 307
wait 1
release 504 307
wait 2
screenshot CLONED
click 548 307
wait 2
screenshot DELETED
)";
// Around where the dragged clone shows, 60 right of the building set down.
constexpr int kDraggedArea[4] = {395, 232, 435, 272};

} // namespace

TEST(BuildingPageEndToEnd, ASetDownBuildingIsClonedAwayAndTheDraggedOneDeleted) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    copySampleProjects(base.path(), {kFirstVehicle, kSecondVehicle});
    const fs::path shot = testOutputFolder("buildingpage") / "building-page-toolbar.png";
    const fs::path cloned = base.path() / "cloned.png";
    const fs::path deleted = base.path() / "deleted.png";
    std::string script = kScript;
    script.replace(script.find("SHOT"), 4, shot.string());
    script.replace(script.find("CLONED"), 6, cloned.string());
    script.replace(script.find("DELETED"), 7, deleted.string());
    const QuilloryRun run = runQuilloryScript(base.path(), script, kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    // The clone dragged away shows beside the building, and is gone after the delete.
    const auto changedAround = [](const fs::path& a, const fs::path& b) {
        return changedPixels(loadScreenshot(a), loadScreenshot(b), kDraggedArea[0], kDraggedArea[1],
                             kDraggedArea[2], kDraggedArea[3]);
    };
    EXPECT_GT(changedAround(shot, cloned), 30);
    EXPECT_GT(changedAround(cloned, deleted), 30);

    fs::path trackFolder;
    for (const std::string& name : folderNames(base.path() / "Projects")) {
        if (name.find("_vehicle") == std::string::npos) {
            trackFolder = base.path() / "Projects" / name;
        }
    }
    ASSERT_FALSE(trackFolder.empty());
    GMapProject track;
    ASSERT_TRUE(track.loadStream(trackFolder / "metaData.mdt", true));
    G3DModelProject second;
    ASSERT_TRUE(second.loadFromFile(base.path() / "Projects" / kSecondVehicle / "metaData.mdt",
                                    G3DModelProject::FileMode::metaDataFile));

    // The copy left behind by the clone, where the building was set down: turned 20 degrees by
    // the placing drag, at the first building's size.
    ASSERT_EQ(track.buildingCount(), 1);
    const Building& b = *track.buildings[0];
    EXPECT_EQ(b.modelId, identityFromFolderName(kSecondVehicle));
    EXPECT_NEAR(b.scale, 0.02f / second.modelSize, 1e-5f);
    EXPECT_NEAR(b.bearing, 20.0f, 1e-4f);
    EXPECT_NEAR(b.x, 0.5f, 0.15f);
    EXPECT_NEAR(b.z, 0.5f, 0.15f);
}
