// The three competition pages through the real program and scripted input: the sample repeating
// track, a sample vehicle and a new sculpture are each saved from their editor's competition tab
// under a name typed without ".png", and the picture saved is loaded through the file chooser on
// a new project's picture page, which gets the same track with its vehicles, or the same model.
// The pages' screenshots go to the test output folder.

#include "gfx/PictureFiles.h"
#include "projects/ProjectFolderName.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "track/Building.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The repeating sample track and the vehicles it uses, listed in this order on the home screen:
// two columns of two tiles over the grid (192, 66) - (948, 474), the track the third.
constexpr const char* kTrack = "2016-03-12_00002";
const std::vector<std::string> kTrackVehicles = {
    "2015-06-13_00002_vehicle", "2015-10-03_00003_vehicle", "2016-04-25_00001_vehicle"};
constexpr const char* kTrackTile = "380 372";
constexpr const char* kVehicle = "2015-10-03_00003_vehicle";
// Places on the 960 x 540 screen: the only tile, the home screen's new-track, new-vehicle and
// new-sculpt buttons, the home button, the picture pages' load button, the competition tab
// (the last of each editor's bar) and the competition page's save button.
constexpr const char* kOnlyTile = "570 270";
constexpr const char* kNewTrack = "102 117";
constexpr const char* kNewVehicle = "102 168";
constexpr const char* kNewSculpt = "102 304";
constexpr const char* kHome = "35 507";
constexpr const char* kLoadPicture = "818 420";
constexpr const char* kCompetitionTab = "913 507";
constexpr const char* kSave = "638 260";

constexpr double kFrameSeconds = 0.05;
constexpr const char* kFlight = "wait 20\n";

std::string line(const char* command, const char* place) {
    return std::string(command) + " " + place + "\n";
}

// Opens a project with `open` (a tile or a new-project button), saves it from its competition
// page (with a screenshot of the page), goes home, makes a project with `loadInto` and loads a
// picture on its picture page.
std::string saveThenLoadScript(const char* open, const fs::path& shot, const char* loadInto) {
    return std::string("wait 2\n") + line("click", open) + kFlight +
           line("click", kCompetitionTab) + "wait 4\n" + "screenshot " + shot.string() + "\n" +
           line("click", kSave) + "wait 2\n" + line("click", kHome) + kFlight +
           line("click", loadInto) + kFlight + line("click", kLoadPicture) + "wait 4\n";
}

// Saves the project `open` opens from its competition page (with the page's screenshot
// `shotName`) as `name`, typed without ".png", and loads the picture saved on the picture page of
// a new project made with `loadInto`: the program says nothing, and only the name with ".png" is
// written.
void saveAndLoadEntry(const fs::path& base, const std::string& name, const char* shotName,
                      const char* open, const char* loadInto) {
    TempFolder saves;
    TempFolder tools;
    const fs::path typed = saves / name;
    const fs::path entry = saves / (name + ".png");
    writeChooserStub(tools.path(), {typed.string(), entry.string()});
    const PathGuard path(tools.path().string());
    const fs::path shot = testOutputFolder("competition") / shotName;
    const QuilloryRun run =
        runQuilloryScript(base, saveThenLoadScript(open, shot, loadInto), kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    ASSERT_TRUE(fs::is_regular_file(entry));
    EXPECT_FALSE(fs::exists(typed));
}

// The folders in Projects/ that `before` did not hold.
std::vector<std::string> newFolders(const fs::path& base, const std::vector<std::string>& before) {
    std::vector<std::string> made;
    for (const std::string& name : folderNames(base / "Projects")) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            made.push_back(name);
        }
    }
    return made;
}

std::unique_ptr<G3DModelProject> loadedModel(const fs::path& folder) {
    auto model = std::make_unique<G3DModelProject>();
    EXPECT_TRUE(
        model->loadFromFile(folder / "metaData.mdt", G3DModelProject::FileMode::metaDataFile))
        << folder;
    return model;
}

void expectSameModel(const G3DModelProject& made, const G3DModelProject& original) {
    ASSERT_EQ(made.vertexCount, original.vertexCount);
    EXPECT_EQ(made.firstGroupTriangles(), original.firstGroupTriangles());
    for (int i = 0; i < original.vertexCount; ++i) {
        EXPECT_EQ(made.vertices[static_cast<std::size_t>(i)],
                  original.vertices[static_cast<std::size_t>(i)])
            << "vertex " << i;
    }
    EXPECT_EQ(made.picture.width, original.picture.width);
    EXPECT_EQ(made.picture.height, original.picture.height);
    EXPECT_EQ(made.modelSize, original.modelSize);
}

// The vehicle folder of `folders` with the identity `id` (a track may share its numbers).
std::string vehicleFolderOf(const std::vector<std::string>& folders, const ProjectIdentity& id) {
    for (const std::string& name : folders) {
        if (name.ends_with("_vehicle") && identityFromFolderName(name) == id) {
            return name;
        }
    }
    return {};
}

} // namespace

TEST(CompetitionEndToEnd, TheRepeatingTrackSavedForTheCompetitionLoadsBackWithItsVehicles) {
    ensureGLContext();
    TempFolder base;
    linkRuntimeIcons(base.path());
    copySampleProject(base.path(), kTrack);
    for (const std::string& vehicle : kTrackVehicles) {
        copySampleProject(base.path(), vehicle);
    }
    const std::vector<std::string> samples = folderNames(base / "Projects");
    ASSERT_NO_FATAL_FAILURE(
        saveAndLoadEntry(base.path(), "river race", "racetrack-page.png", kTrackTile, kNewTrack));

    // The new track and a new folder for each vehicle it carried.
    const std::vector<std::string> made = newFolders(base.path(), samples);
    ASSERT_EQ(made.size(), 1 + kTrackVehicles.size());
    const auto madeTrack = std::find_if(made.begin(), made.end(), [](const std::string& name) {
        return name.find("_vehicle") == std::string::npos;
    });
    ASSERT_NE(madeTrack, made.end());
    GMapProject original;
    ASSERT_TRUE(original.loadStream(base / "Projects" / kTrack / "metaData.mdt", true));
    GMapProject loaded;
    ASSERT_TRUE(loaded.loadStream(base / "Projects" / *madeTrack / "metaData.mdt", true));

    EXPECT_TRUE(loaded.repeatingTile);
    EXPECT_EQ(loaded.heightsRepeating.positions, original.heightsRepeating.positions);
    EXPECT_EQ(loaded.heightsSingle.positions, original.heightsSingle.positions);
    EXPECT_EQ(loaded.roadMask.positions, original.roadMask.positions);
    ASSERT_EQ(loaded.route.size(), original.route.size());
    for (std::size_t i = 0; i < original.route.size(); ++i) {
        EXPECT_EQ(loaded.route[i].x, original.route[i].x) << "route entry " << i;
        EXPECT_EQ(loaded.route[i].z, original.route[i].z) << "route entry " << i;
    }
    ASSERT_EQ(loaded.buildings.size(), original.buildings.size());
    for (std::size_t i = 0; i < original.buildings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "building " << i);
        const Building& was = *original.buildings[i];
        const Building& is = *loaded.buildings[i];
        EXPECT_EQ(is.x, was.x);
        EXPECT_EQ(is.z, was.z);
        EXPECT_EQ(is.bearing, was.bearing);
        EXPECT_EQ(is.scale, was.scale);
        // Each building stands on a new copy of the vehicle it stood on.
        const std::string copy = vehicleFolderOf(made, is.modelId);
        const std::string sample = vehicleFolderOf(samples, was.modelId);
        ASSERT_FALSE(copy.empty());
        ASSERT_FALSE(sample.empty());
        expectSameModel(*loadedModel(base / "Projects" / copy),
                        *loadedModel(base / "Projects" / sample));
    }
}

TEST(CompetitionEndToEnd, ASampleVehicleSavedForTheCompetitionLoadsBackAsTheSameModel) {
    ensureGLContext();
    TempFolder base;
    linkRuntimeIcons(base.path());
    copySampleProject(base.path(), kVehicle);
    ASSERT_NO_FATAL_FAILURE(
        saveAndLoadEntry(base.path(), "my car", "vehicle-page.png", kOnlyTile, kNewVehicle));

    const std::vector<std::string> made = newFolders(base.path(), {kVehicle});
    ASSERT_EQ(made.size(), 1u);
    const auto original = loadedModel(base / "Projects" / kVehicle);
    ASSERT_GT(original->firstGroupTriangles(), 0);
    expectSameModel(*loadedModel(base / "Projects" / made[0]), *original);
}

TEST(CompetitionEndToEnd, ASculptureSavedForTheCompetitionLoadsBackAsItsDrawing) {
    ensureGLContext();
    TempFolder base;
    linkRuntimeIcons(base.path());
    ASSERT_NO_FATAL_FAILURE(
        saveAndLoadEntry(base.path(), "bug", "sculpture-page.png", kNewSculpt, kNewVehicle));

    // The sculpture, then the vehicle that loaded its picture: the same drawing and body. (The
    // relief is not carried by the picture.)
    const std::vector<std::string> made = folderNames(base / "Projects");
    ASSERT_EQ(made.size(), 2u);
    const DecodeResult drawing =
        decodePng((base / "Projects" / made[0] / "landscape.png").string(), false, false);
    const DecodeResult loaded =
        decodePng((base / "Projects" / made[1] / "landscape.png").string(), false, false);
    ASSERT_TRUE(drawing.picture);
    ASSERT_TRUE(loaded.picture);
    EXPECT_EQ(loaded.picture->width, drawing.picture->width);
    EXPECT_EQ(loaded.picture->height, drawing.picture->height);
    EXPECT_EQ(loaded.picture->pixels, drawing.picture->pixels);
    expectSameModel(*loadedModel(base / "Projects" / made[1]),
                    *loadedModel(base / "Projects" / made[0]));
}
