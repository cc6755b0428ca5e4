// The drawing budget of a track's buildings: which copies are kept nearest first, what a track
// costs and whether one more building fits; a view of a track over the budget sends no more than
// it and says so once, and views sharing one allowance send no more than it together; and
// through the real program, a packed picture whose buildings are a model bomb is refused at
// import, and a track over the budget already on disk opens and draws frame after frame.

#include "track/BuildingBudget.h"
#include "gfx/PictureProblem.h"
#include "platform/BaseFolder.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/MadeModels.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RenderFixtures.h"
#include "support/RunQuillory.h"
#include "support/SaveMessages.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "ui/QuadBatch.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The largest model a vehicle's first group holds: the bomb's.
constexpr int kBombTriangles = 65535;
constexpr const char* kOverBudgetPhrase = "more buildings than Quillory can draw at once";

// Gives the model a half mesh of exactly `triangles` triangles.
void addLattice(G3DModelProject& model, int triangles) {
    ASSERT_EQ(addLatticeMesh(model, triangles), triangles);
    ASSERT_EQ(model.firstGroupTriangles(), triangles);
}

// `count` buildings of the model on a square lattice over the landscape.
void addBuildings(GMapProject& track, G3DModelProject& model, int count, float scale) {
    addBuildingLattice(track, model.identity(), count, scale, &model);
}

// Writes a vehicle with the bomb's model and a single track with `buildings` of it into the
// base folder `base` (with the runtime's Icons/), under the names the home screen lists first
// the track, then the vehicle; with `packed`, the track's packed picture there too.
void writeBombProjects(const fs::path& base, int buildings,
                       const std::optional<fs::path>& packed = {}) {
    ensureGLContext();
    linkRuntimeIcons(base);
    const fs::path previousBase = baseFolder();
    setBaseFolder(base);
    const std::string trackName = "2020-01-01_00001";
    const std::string vehicleName = "2020-01-01_00002_vehicle";
    fs::create_directories(base / "Projects" / trackName);
    fs::create_directories(base / "Projects" / vehicleName);
    ProjectLists lists;
    auto vehicle = std::make_unique<G3DModelProject>();
    vehicle->createNew(vehicleName, false);
    addLattice(*vehicle, kBombTriangles);
    EXPECT_TRUE(vehicle->saveMetaData() && vehicle->savePicture() && vehicle->saveThumbnail());
    auto track = std::make_unique<GMapProject>(&lists);
    track->createNew(trackName);
    addBuildings(*track, *vehicle, buildings, 0.05f);
    EXPECT_TRUE(track->save() && track->savePicture() && track->saveThumbnail());
    lists.projects.push_back(std::move(vehicle));
    if (packed) {
        EXPECT_TRUE(track->writePackedPicture(*packed));
    }
    setBaseFolder(previousBase);
}

// Reads a track's metaData.mdt as it is on disk.
int buildingsOnDisk(const fs::path& folder) {
    GMapProject saved;
    EXPECT_TRUE(saved.loadStream(folder / "metaData.mdt", true));
    return saved.buildingCount();
}

} // namespace

TEST(BuildingBudget, KeepsTheNearestCopiesThatFitNearestFirst) {
    struct Case {
        const char* what;
        std::vector<BuildingCopy> copies; // distance, building, copy, triangles
        std::int64_t budget;
        std::vector<std::pair<int, int>> kept; // building, copy
    };
    const Case cases[] = {
        {"everything fits, nearest first", {{3, 0, 0, 10}, {1, 1, 0, 10}}, 20, {{1, 0}, {0, 0}}},
        {"the farthest is left out",
         {{3, 0, 0, 10}, {1, 1, 0, 10}, {2, 2, 0, 10}},
         25,
         {{1, 0}, {2, 0}}},
        {"copies of one building compete",
         {{5, 0, 0, 10}, {1, 0, 4, 10}, {2, 0, 8, 10}},
         20,
         {{0, 4}, {0, 8}}},
        {"a near copy too large ends the drawing", {{1, 0, 0, 30}, {2, 1, 0, 5}}, 20, {}},
        {"a far small copy waits behind a near large one",
         {{1, 0, 0, 10}, {2, 1, 0, 30}, {3, 2, 0, 5}},
         20,
         {{0, 0}}},
        {"equal distances go by drawing order",
         {{1, 2, 0, 10}, {1, 0, 3, 10}, {1, 1, 0, 10}},
         20,
         {{0, 3}, {1, 0}}},
        {"exactly the budget fits", {{1, 0, 0, 10}, {2, 1, 0, 10}}, 20, {{0, 0}, {1, 0}}},
        {"nothing to draw", {}, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BuildingCopy> copies = c.copies;
        const std::size_t kept = keepNearestWithinBudget(copies, c.budget);
        ASSERT_EQ(kept, c.kept.size());
        ASSERT_EQ(copies.size(), kept);
        for (std::size_t i = 0; i < kept; ++i) {
            EXPECT_EQ(copies[i].building, c.kept[i].first);
            EXPECT_EQ(copies[i].copy, c.kept[i].second);
        }
    }
}

TEST(BuildingBudget, ATrackCostsEveryCopyAndAPlacementPastTheBudgetIsRefused) {
    ensureGLContext();
    useRuntimeAtlases();
    const std::unique_ptr<G3DModelProject> model = makeVehicle({200, 40, 40}, false);
    addLattice(*model, 9995); // 20 000 triangles drawn: 9995 mirrored, and the card's 10
    ASSERT_EQ(drawnTriangles(*model), 20000);
    const std::unique_ptr<GMapProject> track = makeTrack({60, 130, 60});
    const std::int64_t fitting = kBuildingTriangleBudget / 20000;
    addBuildings(*track, *model, static_cast<int>(fitting) - 1, 0.05f);
    // One building without a model costs nothing.
    track->buildings.push_back(std::make_unique<Building>());
    EXPECT_EQ(buildingTriangleCost(*track), (fitting - 1) * 20000);
    EXPECT_TRUE(placementFits(*track, *model));
    addBuildings(*track, *model, 1, 0.05f);
    EXPECT_EQ(buildingTriangleCost(*track), kBuildingTriangleBudget);
    EXPECT_FALSE(placementFits(*track, *model));
    // A repeating landscape draws each building nine times.
    track->repeatingTile = true;
    EXPECT_EQ(buildingTriangleCost(*track), 9 * kBuildingTriangleBudget);
    EXPECT_FALSE(fitsBuildingBudget(buildingTriangleCost(*track)));
}

TEST(BuildingBudget, AViewSendsOnlyWhatItsBudgetOrTheSharedAllowanceHoldsAndTellsATrackOverItOnce) {
    ensureGLContext();
    useRuntimeAtlases();
    const std::unique_ptr<G3DModelProject> bomb = makeVehicle({200, 40, 40}, false);
    addLattice(*bomb, kBombTriangles);
    const std::int64_t perCopy = drawnTriangles(*bomb);
    const std::unique_ptr<GMapProject> track = makeTrack({60, 130, 60});
    // Large enough on screen to be drawn with their whole model.
    addBuildings(*track, *bomb, 40, 0.5f);
    track->viewMode = TrackViewMode::preview;
    track->camera.updateCamera(0.0f);
    const auto draw = [&] {
        track->landscape.drawLandscape(100, 60, 500, 360, LandscapeFlags{}, 0);
    };
    const auto scaleAll = [&](float scale) {
        for (const std::unique_ptr<Building>& building : track->buildings) {
            building->scale = scale;
        }
    };
    // Over the budget, but with every copy under a pixel the view leaves nothing out, so there
    // is nothing to tell.
    scaleAll(1e-5f);
    ASSERT_FALSE(fitsBuildingBudget(buildingTriangleCost(*track)));
    EXPECT_EQ(messagesWhile(kOverBudgetPhrase, draw), 0u);
    EXPECT_EQ(track->landscape.buildingTrianglesSent, 0);
    scaleAll(0.5f);
    for (const bool repeating : {false, true}) {
        SCOPED_TRACE(repeating ? "repeating" : "single");
        track->repeatingTile = repeating;
        ASSERT_FALSE(fitsBuildingBudget(buildingTriangleCost(*track)));
        // Told the first time only, whichever way the landscape is drawn.
        EXPECT_EQ(messagesWhile(kOverBudgetPhrase, draw), repeating ? 0u : 1u);
        EXPECT_EQ(messagesWhile(kOverBudgetPhrase, draw), 0u);
        // As many of the nearest copies as the budget holds: with every building in view, the
        // budget is filled to within one copy.
        EXPECT_LE(track->landscape.buildingTrianglesSent, kBuildingTriangleBudget);
        EXPECT_GT(track->landscape.buildingTrianglesSent, kBuildingTriangleBudget - perCopy);
    }
    // Within the budget every building in view is drawn, and nothing is said.
    track->repeatingTile = false;
    track->buildings.resize(3);
    EXPECT_EQ(messagesWhile(kOverBudgetPhrase, draw), 0u);
    EXPECT_EQ(track->landscape.buildingTrianglesSent, 3 * perCopy);
    // Views sharing an allowance, as the home screen's tiles do, send no more than it together:
    // the nearest copies first, then nothing once it is spent, and without a word.
    {
        const SharedTriangleAllowance frame(2 * perCopy + 1);
        EXPECT_EQ(messagesWhile(kOverBudgetPhrase, draw), 0u);
        EXPECT_EQ(track->landscape.buildingTrianglesSent, 2 * perCopy);
        draw();
        EXPECT_EQ(track->landscape.buildingTrianglesSent, 0);
    }
    draw();
    EXPECT_EQ(track->landscape.buildingTrianglesSent, 3 * perCopy);
    quadBatch().empty();
    quadBatch().mode = BatchMode::Sharp2D;
}

TEST(BuildingBudgetEndToEnd, APackedModelBombIsRefusedAtImportAndMakesNothing) {
    // The bomb: one vehicle of 65 535 triangles standing as 10 000 buildings, packed by the
    // program's own writer.
    TempFolder source;
    const fs::path bomb = source / "bomb.png";
    writeBombProjects(source.path(), GMapProject::maxBuildings, bomb);
    ASSERT_TRUE(fs::is_regular_file(bomb));

    // A new track takes the bomb through the picture page's load button.
    TempFolder base;
    linkRuntimeIcons(base.path());
    TempFolder tools;
    writeChooserStub(tools.path(), {bomb.string()});
    const PathGuard path(tools.path().string());
    const std::string script = "wait 2\nclick 102 117\nwait 15\nclick 818 420\nwait 4\n";
    const QuilloryRun run = runQuilloryScript(base.path(), script, 0.05);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors,
              "Quillory: " +
                  pictureProblemSentence(bomb.string(), PictureProblem::TooCostlyToDraw) + "\n");
    EXPECT_NE(run.errors.find("\"bomb.png\" holds a track with more buildings than Quillory can "
                              "draw, so it was not loaded."),
              std::string::npos);
    // Only the new track is there, without a building; no vehicle was made.
    const std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(buildingsOnDisk(base / "Projects" / folders[0]), 0);
}

TEST(BuildingBudgetEndToEnd, ATrackOverTheBudgetOnDiskOpensDrawingFrameAfterFrame) {
    // Made before the budget existed, or edited elsewhere: 10 000 buildings of the bomb's model.
    TempFolder base;
    writeBombProjects(base.path(), GMapProject::maxBuildings);

    // The home screen shows the track's tile, the tile opens the track editor, and the editor
    // draws on: 20 frames of 0.05 s are one second of the program's time.
    const fs::path shots = testOutputFolder("buildingbudget");
    const fs::path homeShot = shots / "home-over-budget.png";
    const fs::path editorShot = shots / "editor-over-budget.png";
    const std::string script = "wait 2\nscreenshot " + homeShot.string() +
                               "\nclick 570 168\nwait 20\nscreenshot " + editorShot.string() + "\n";
    const QuilloryRun run = runQuilloryScript(base.path(), script, 0.05);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(occurrences(run.errors, kOverBudgetPhrase), 1u) << run.errors;
    // The editor's view took the tile's place: frames went on being drawn.
    const DecodedPicture home = loadScreenshot(homeShot);
    const DecodedPicture editor = loadScreenshot(editorShot);
    EXPECT_GT(changedPixels(home, editor, 12, 66, 948, 474), 936 * 408 / 10);
    // Nothing was written over the track.
    EXPECT_EQ(buildingsOnDisk(base / "Projects" / "2020-01-01_00001"), GMapProject::maxBuildings);
}

TEST(BuildingBudget, CopiesSmallOnScreenCostTheirCoarseMeshAndThoseUnderAPixelNothing) {
    ensureGLContext();
    useRuntimeAtlases();
    const std::unique_ptr<G3DModelProject> model = makeVehicle({200, 40, 40}, false);
    addLattice(*model, 2000);
    const std::int64_t full = drawnTriangles(*model);
    const std::int64_t coarse = model->view.coarseBatchTriangles();
    ASSERT_GT(coarse, 0);
    ASSERT_LT(coarse, full);
    const std::unique_ptr<GMapProject> track = makeTrack({60, 130, 60});
    addBuildings(*track, *model, 1, 1.0f);
    track->viewMode = TrackViewMode::preview;
    track->camera.updateCamera(0.0f);
    struct Case {
        float scale;
        std::int64_t sent;
    };
    const Case cases[] = {{1.0f, full}, {0.01f, coarse}, {1e-5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        track->buildings[0]->scale = c.scale;
        track->landscape.drawLandscape(100, 60, 500, 360, LandscapeFlags{}, 0);
        EXPECT_EQ(track->landscape.buildingTrianglesSent, c.sent);
    }
    quadBatch().empty();
    quadBatch().mode = BatchMode::Sharp2D;
}
