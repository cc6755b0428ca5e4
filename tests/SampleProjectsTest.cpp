/*
 * Checks the shipped sample projects by loading a copy of them, and runs the sample writer as a
 * separate process. The fixture copies the samples into a temporary base folder, scans that copy
 * into lists, and indexes the result by folder name, so that a test can ask for a project as its
 * own kind. From there the tests look at identities, mesh sizes and bounds, track contents and
 * picture sizes. The writer's test uses no fixture and compares folders on disk.
 */
#include "platform/ChildProcess.h"
#include "platform/Folders.h"
#include "projects/GTextureProject.h"
#include "projects/GestureSave.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "ui/ImageAtlas.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// The samples as they are shipped.
const fs::path kSampleProjects = fs::path(QUILLORY_SAMPLES_DIR) / "Projects";

// The shipped samples, copied into a test's own base folder and listed.
class SampleProjectsTest : public ::testing::Test {
protected:
    // The copy must be in place before the scan that fills lists. byFolder then keeps plain
    // pointers to projects that lists owns, so clearing lists would leave them dangling.
    void SetUp() override {
        ensureGLContext();
        ASSERT_TRUE(fs::is_directory(kSampleProjects)) << "the build writes the samples";
        fs::copy(kSampleProjects, base.projects(), fs::copy_options::recursive);
        scanProjectFolders(lists, true);
        for (const auto& project : lists.projects) {
            byFolder[project->folderName()] = project.get();
        }
    }

    // The expectation puts a missing folder's name in the report, then at() throws. The cast is
    // unchecked, so the caller must name the kind the folder really holds; GProject fits all of
    // them.
    template <typename Kind>
    Kind& project(const std::string& folder) {
        EXPECT_TRUE(byFolder.count(folder)) << folder;
        return static_cast<Kind&>(*byFolder.at(folder));
    }

    // Members are destroyed in reverse order, so the projects go before the folder they were read
    // from.
    TempBaseFolder base;
    ProjectLists lists;
    std::map<std::string, GProject*> byFolder;
};

const char* const kVehicles[] = {"2014-08-26_00004_vehicle", "2015-06-13_00002_vehicle",
                                 "2015-10-03_00003_vehicle", "2016-02-20_00001_vehicle",
                                 "2016-04-25_00001_vehicle", "2016-05-23_00005_vehicle"};
const char* const kTracks[] = {"2016-03-12_00001", "2016-03-12_00002"};
const char* const kTextures[] = {"flowers_texture", "grass_texture",  "sand_texture",
                                 "stones_texture",  "tarmac_texture", "water_texture"};

} // namespace

TEST_F(SampleProjectsTest, SamplesListAsTheirKindsWithTheirIdentities) {
    // Six vehicles, two tracks and six textures make 14, so a folder left out or added fails here.
    EXPECT_EQ(lists.projects.size(),
              std::size(kVehicles) + std::size(kTracks) + std::size(kTextures));
    for (const char* folder : kVehicles) {
        EXPECT_EQ(project<GProject>(folder).kind, ProjectKind::Vehicle) << folder;
    }
    for (const char* folder : kTracks) {
        EXPECT_EQ(project<GProject>(folder).kind, ProjectKind::RaceTrack) << folder;
    }
    for (const char* folder : kTextures) {
        EXPECT_EQ(project<GProject>(folder).kind, ProjectKind::Texture) << folder;
        // These folder names hold no date or number, so the identity stays the default one.
        EXPECT_EQ(project<GProject>(folder).identity(), ProjectIdentity{}) << folder;
    }
    EXPECT_EQ(project<GProject>("2014-08-26_00004_vehicle").identity(),
              (ProjectIdentity{2014, 8, 26, 4}));
    EXPECT_EQ(project<GProject>("2016-05-23_00005_vehicle").identity(),
              (ProjectIdentity{2016, 5, 23, 5}));
    EXPECT_EQ(project<GProject>("2016-03-12_00002").identity(), (ProjectIdentity{2016, 3, 12, 2}));
}

TEST_F(SampleProjectsTest, VehiclesHaveASmallHalfMeshOverTheirDrawing) {
    for (const char* folder : kVehicles) {
        SCOPED_TRACE(folder);
        auto& vehicle = project<G3DModelProject>(folder);
        vehicle.ensureThumbnailLoaded();
        EXPECT_EQ(vehicle.thumbnail.width, 512);
        // Half the picture's height when its width counts as 1: a picture 1024 wide and 512 high
        // gives 512 / 2048 = 0.25, so y must lie between -0.25 and 0.25 while x lies between -0.5
        // and 0.5.
        const float a = static_cast<float>(vehicle.picture.height) / (2.0f * vehicle.picture.width);
        const int triangles = vehicle.firstGroupTriangles();
        EXPECT_GE(triangles, 60);
        EXPECT_LE(triangles, 400);
        // No vertex may lie behind z = 0, as the mesh is one half of the body; the largest z shows
        // that it is not flat.
        float deepest = 0.0f;
        for (int i = 0; i < vehicle.vertexCount; ++i) {
            const VertexInfo v = vehicle.vertexInfo(i);
            EXPECT_TRUE(v.inUse);
            EXPECT_GE(v.position.z, 0.0f);
            EXPECT_LE(std::abs(v.position.x), 0.5f);
            EXPECT_LE(std::abs(v.position.y), a);
            deepest = std::max(deepest, v.position.z);
        }
        EXPECT_GT(deepest, 0.05f) << "the model has depth";
        // Every vertex is used: nothing for removeUnusedVertices to take away.
        const int before = vehicle.vertexCount;
        vehicle.removeUnusedVertices();
        EXPECT_EQ(vehicle.vertexCount, before);
        EXPECT_EQ(vehicle.templateCorners[5], a);
        EXPECT_TRUE(vehicle.isVehicle);
        EXPECT_FALSE(vehicle.reverseDirection);
    }
}

TEST_F(SampleProjectsTest, TracksAreReadyToRace) {
    for (const char* folder : kTracks) {
        SCOPED_TRACE(folder);
        auto& track = project<GMapProject>(folder);
        EXPECT_EQ(track.picture.width, 1024);
        EXPECT_EQ(track.thumbnail.width, 512);
        // Both vehicles are looked up in the scanned lists, so a track naming a vehicle outside
        // the samples fails.
        ASSERT_NE(findVehicle(lists, track.vehicleStates[0].vehicleId), nullptr);
        ASSERT_NE(findVehicle(lists, track.vehicleStates[1].vehicleId), nullptr);
        EXPECT_GE(track.buildingCount(), 3);
        for (const auto& building : track.buildings) {
            EXPECT_NE(building->model, nullptr);
            EXPECT_GE(building->y, track.buildingMinHeight);
            EXPECT_LE(building->y, track.buildingMaxHeight);
        }
        // Every checkpoint lies on the road, and not all the landscape is road.
        for (const RoutePoint& point : track.route) {
            EXPECT_TRUE(point.active);
            EXPECT_GE(track.roadMask.heightAt(point.x, point.z), 0.0f)
                << point.x << ", " << point.z;
        }
        int offRoad = 0;
        // positions holds x, y and z for each vertex in turn, so the height of vertex 2 is at
        // index 7.
        for (std::size_t v = 0; v < track.roadMask.positions.size() / 3; ++v) {
            offRoad += track.roadMask.positions[v * 3 + 1] < 0.0f ? 1 : 0;
        }
        EXPECT_GT(offRoad, 1000);
        // Hills.
        const GHeightGrid& ground = track.activeHeights();
        float highest = 0.0f;
        for (std::size_t v = 0; v < ground.positions.size() / 3; ++v) {
            highest = std::max(highest, ground.positions[v * 3 + 1]);
        }
        EXPECT_GT(highest, 0.05f);
    }
    auto& repeating = project<GMapProject>("2016-03-12_00002");
    EXPECT_TRUE(repeating.repeatingTile);
    EXPECT_TRUE(repeating.roadMask.wrap);
    // On a repeating tile columns 0 and 64 must have exactly the same height, or the ground would
    // show a step where one tile meets the next.
    EXPECT_EQ(repeating.heightsRepeating.vertexHeight(64, 10),
              repeating.heightsRepeating.vertexHeight(0, 10));
    EXPECT_FALSE(project<GMapProject>("2016-03-12_00001").repeatingTile);
}

TEST_F(SampleProjectsTest, TexturesKnowTheirSizeAndLoadTheirPicture) {
    for (const char* folder : kTextures) {
        SCOPED_TRACE(folder);
        auto& texture = project<GTextureProject>(folder);
        EXPECT_EQ(texture.picture.width, 512);
        EXPECT_EQ(texture.thumbnail.width, 512);
        // The width is known before this call; after it the pixels must be there too, four entries
        // each, 512 * 512 * 4 = 1048576 in all.
        texture.ensurePictureLoaded();
        EXPECT_EQ(texture.picture.pixels.size(), 512u * 512 * 4);
    }
}

TEST_F(SampleProjectsTest, ABugTemplateLoadsIntoANewVehicle) {
    fs::create_directory(base.projects() / "2020-01-01_00001_vehicle");
    base.useRuntimeIcons();
    const ImageAtlas* model = findAtlas("Model_RGBA");
    ASSERT_NE(model, nullptr);
    G3DModelProject vehicle;
    // Until a template is loaded, the new vehicle has a picture as wide as the Model_RGBA atlas
    // and no vertices.
    vehicle.createNew("2020-01-01_00001_vehicle", true);
    EXPECT_TRUE(vehicle.pictureLoaded);
    EXPECT_EQ(vehicle.picture.width, model->imageWidth);
    EXPECT_EQ(vehicle.vertexCount, 0);
    EXPECT_TRUE(vehicle.fromTemplate);
    ASSERT_TRUE(vehicle.loadTemplate(0));
    // Saving here puts the files on disk that the reopened project reads below.
    ASSERT_TRUE(saveAfterGesture(vehicle, GestureChange::everything));
    // The bee sample is the yardstick: template 0 must give as many vertices and triangles as it
    // has.
    auto& bee = project<G3DModelProject>("2016-04-25_00001_vehicle");
    EXPECT_EQ(vehicle.vertexCount, bee.vertexCount);
    EXPECT_EQ(vehicle.firstGroupTriangles(), bee.firstGroupTriangles());
    EXPECT_EQ(vehicle.identity(), (ProjectIdentity{2020, 1, 1, 1}));
    EXPECT_TRUE(vehicle.fromTemplate);
    EXPECT_EQ(vehicle.picture.width, 1024);
    EXPECT_EQ(vehicle.thumbnail.width, 512);

    G3DModelProject reopened;
    reopened.openExisting("2020-01-01_00001_vehicle", true);
    EXPECT_TRUE(reopened.fromTemplate);
    EXPECT_EQ(reopened.vertexCount, bee.vertexCount);
    EXPECT_TRUE(fs::exists(base.projects() / "2020-01-01_00001_vehicle" / "landscape.png"));
    EXPECT_TRUE(fs::exists(base.projects() / "2020-01-01_00001_vehicle" / "thumbnail.png"));
    // An index without a template is refused with false.
    EXPECT_FALSE(vehicle.loadTemplate(2));
}

TEST(SampleWriter, WritesTheShippedSamplesWithoutADisplayAndLeavesAChildsWorkAlone) {
    TempFolder output;
    TempFolder runtime;
    const fs::path childsCar = runtime / "Projects" / "2014-08-26_00004_vehicle";
    fs::create_directories(childsCar);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the writer starts.
    std::ofstream(childsCar / "metaData.mdt") << "my own car";
    // env -u takes DISPLAY out of the new process's environment, so the writer has to manage
    // without it. Leak detection is off because leaks reported at exit would change the exit code
    // checked below. The arguments after the program are the sample sources, the output folder and
    // the runtime folder.
    const ProgramResult run = runProgram(
        {"env", "-u", "DISPLAY", "ASAN_OPTIONS=detect_leaks=0", QUILLORY_SAMPLE_WRITER,
         QUILLORY_SOURCE_DIR "/assets/samples", output.path().string(), runtime.path().string()});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    // The shipped set is whole, and is what the runtime folder gets where it has no folder.
    const std::vector<std::string> shipped = listSubfolders(output / "Projects");
    EXPECT_EQ(shipped, listSubfolders(kSampleProjects));
    EXPECT_TRUE(fs::exists(output / "Projects" / "2014-08-26_00004_vehicle" / "landscape.png"));
    std::ifstream kept(childsCar / "metaData.mdt");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "my own car");
    // A folder that already exists is left as it was, not filled up with the sample's other files.
    EXPECT_FALSE(fs::exists(childsCar / "landscape.png"));
    EXPECT_EQ(listSubfolders(runtime / "Projects"), shipped);
    EXPECT_TRUE(fs::exists(runtime / "Projects" / "2016-03-12_00001" / "metaData.mdt"));
    EXPECT_TRUE(fs::exists(runtime / "Projects" / "grass_texture" / "landscape.png"));
}
