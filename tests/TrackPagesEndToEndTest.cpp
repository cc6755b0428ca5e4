// The height, road and route pages through the real program and scripted input: a new track
// gets a hill, a patch of grass paint, an off-road patch and a route of START, two checkpoints
// and FINISH, all by clicks and holds, and a race through that route counts a lap. A driver
// without framebuffer objects refuses painting once and still raises hills.

#include "gfx/PictureFiles.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Frames of 0.05 s: a camera flight of 0.6 s with a few to spare, two seconds of holding, and
// the race's three-second countdown.
constexpr double kFrameSeconds = 0.05;
constexpr const char* kFlight = "wait 15\n";
constexpr const char* kTwoSeconds = "wait 40\n";
constexpr const char* kCountdown = "wait 62\n";

// Places on the 960 x 540 screen. The editor's tabs; the middle of the height page's view (the
// landscape's centre, (0.5, 0.5)) and the middle of its only palette cell; the FINISH label.
constexpr const char* kNewTrack = "102 117";
constexpr const char* kHeightTab = "565 507";
constexpr const char* kRoadTab = "681 507";
constexpr const char* kRouteTab = "739 507";
constexpr const char* kRaceTab = "855 507";
constexpr const char* kHeightViewMiddle = "355 270";
constexpr const char* kPaletteCell = "822 320";
constexpr const char* kFinishLabel = "906 93";
constexpr int kHeightView[4] = {12, 66, 698, 474};
// Where the landscape point (0.8, 0.3) shows on the road page, and where clicks place the route
// entries at x = 0.2, z = 0.15, 0.35, 0.55 and 0.75 (the ground's place, 7 units lower, as
// placing aims above the pointer). The road and route pages share the fly camera and its view.
constexpr const char* kOffRoadPatch = "620 228";
constexpr const char* kRoutePlaces[4] = {"372 189", "356 233", "339 282", "319 339"};
constexpr float kRouteX = 0.2f;
constexpr float kRouteZ[4] = {0.15f, 0.35f, 0.55f, 0.75f};
constexpr int kRouteEntries[4] = {0, 1, 2, GMapProject::routeCount - 1};

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}
std::string command(const char* what, const char* where) {
    return std::string(what) + " " + where + "\n";
}

// The only track of the base folder, as its files hold it.
fs::path onlyTrackFolder(const fs::path& base) {
    for (const std::string& name : folderNames(base / "Projects")) {
        if (name.find("_texture") == std::string::npos) {
            return base / "Projects" / name;
        }
    }
    return {};
}

// The grid's highest vertex: its height and its place on the landscape.
struct Peak {
    float height = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
};
Peak highestVertex(const GHeightGrid& grid) {
    Peak peak{grid.vertexHeight(0, 0)};
    for (int i = 0; i < grid.vertsY; ++i) {
        for (int j = 0; j < grid.vertsX; ++j) {
            if (grid.vertexHeight(j, i) > peak.height) {
                peak = {grid.vertexHeight(j, i), static_cast<float>(j) / (grid.vertsX - 1),
                        static_cast<float>(i) / (grid.vertsY - 1)};
            }
        }
    }
    return peak;
}

// A hill grown by holding "up" two seconds at the view's centre: the pick follows the slope
// that faces the camera as the hill grows, so the top stands a little before the centre.
void expectHillAtTheCentre(const GHeightGrid& grid) {
    const Peak peak = highestVertex(grid);
    EXPECT_GT(peak.height, 0.25f);
    EXPECT_LE(peak.height, GMapProject::kHeightsMax);
    EXPECT_LT(std::hypot(peak.x - 0.5f, peak.z - 0.5f), 0.2f) << peak.x << " " << peak.z;
    EXPECT_GT(grid.heightAt(0.5f, 0.5f), 0.1f);
    EXPECT_EQ(grid.heightAt(0.05f, 0.05f), 0.0f);
}

} // namespace

TEST(TrackPagesEndToEnd, AHillPaintARoadAndARouteMadeByHandAreRacedOn) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    copySampleProject(base.path(), "grass_texture");

    const fs::path shots = testOutputFolder("trackpages");
    const fs::path flatShot = base / "flat.png";
    const fs::path hillShot = base / "hill.png";
    const std::string script =
        std::string("wait 2\n") + command("click", kNewTrack) + kFlight +
        command("click", kHeightTab) + "wait 4\n" + shot(flatShot) +
        // "up" is the tool a new page starts with: two seconds of it at the centre.
        command("press", kHeightViewMiddle) + kTwoSeconds + command("release", kHeightViewMiddle) +
        "wait 2\n" + shot(hillShot) +
        // Grass paint over the hill's top.
        command("click", kPaletteCell) + "wait 1\n" + command("press", kHeightViewMiddle) +
        "wait 10\n" + command("release", kHeightViewMiddle) + "wait 2\n" +
        shot(shots / "height-page.png") +
        // One short stroke of the off-road tool, the road page's first tool.
        command("click", kRoadTab) + "wait 4\n" + command("press", kOffRoadPatch) + "wait 4\n" +
        command("release", kOffRoadPatch) + "wait 2\n" + shot(shots / "road-page.png") +
        // START is picked on a new track; each placing picks the next entry, and FINISH is
        // picked on its label.
        command("click", kRouteTab) + "wait 4\n" + command("click", kRoutePlaces[0]) + "wait 2\n" +
        command("click", kRoutePlaces[1]) + "wait 2\n" + command("click", kRoutePlaces[2]) +
        "wait 2\n" + command("click", kFinishLabel) + "wait 2\n" +
        command("click", kRoutePlaces[3]) + "wait 2\n" + shot(shots / "route-page.png") +
        // Accelerating from "GO" reaches the FINISH in about three seconds: a lap.
        command("click", kRaceTab) + "key down up\n" + kFlight + kCountdown + "wait 100\n" +
        "key up up\n";
    const QuilloryRun run = runQuilloryScript(base.path(), script, kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");

    const fs::path folder = onlyTrackFolder(base.path());
    ASSERT_FALSE(folder.empty());
    GMapProject saved;
    ASSERT_TRUE(saved.loadStream(folder / "metaData.mdt", true));

    // The hill, in the file and on screen.
    expectHillAtTheCentre(saved.heightsSingle);
    const int changed =
        changedPixels(loadScreenshot(flatShot), loadScreenshot(hillShot), kHeightView[0],
                      kHeightView[1], kHeightView[2], kHeightView[3]);
    EXPECT_GT(changed, 2000);

    // The paint: the picture file changed around the hill's top, not in its corners.
    const DecodeResult picture = decodePng((folder / "landscape.png").string(), false, false);
    ASSERT_TRUE(picture.picture);
    const DecodedPicture& p = *picture.picture;
    const auto texel = [&p](float x, float z) {
        const std::size_t column = static_cast<std::size_t>(x * static_cast<float>(p.width));
        const std::size_t row = static_cast<std::size_t>(z * static_cast<float>(p.height));
        return &p.pixels[(row * static_cast<std::size_t>(p.width) + column) * 4];
    };
    int painted = 0;
    for (float z = 0.4f; z < 0.6f; z += 0.01f) {
        for (float x = 0.4f; x < 0.6f; x += 0.01f) {
            int difference = 0;
            for (int c = 0; c < 4; ++c) {
                difference += std::abs(texel(x, z)[c] - texel(0.02f, 0.02f)[c]);
            }
            painted += difference > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(painted, 40) << "of 400 samples around the centre";
    EXPECT_TRUE(std::equal(texel(0.02f, 0.02f), texel(0.02f, 0.02f) + 4, texel(0.97f, 0.97f)));

    // The off-road patch, and road elsewhere.
    EXPECT_LT(saved.roadMask.heightAt(0.8f, 0.3f), 0.0f);
    EXPECT_GT(saved.roadMask.heightAt(kRouteX, 0.5f), 0.0f);

    // The route where it was clicked, and the lap its race counted.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kRouteEntries[k]);
        const RoutePoint& point = saved.route[static_cast<std::size_t>(kRouteEntries[k])];
        EXPECT_TRUE(point.active);
        EXPECT_NEAR(point.x, kRouteX, 0.02f);
        EXPECT_NEAR(point.z, kRouteZ[k], 0.02f);
    }
    for (int entry = 3; entry < GMapProject::routeCount - 1; ++entry) {
        EXPECT_FALSE(saved.route[static_cast<std::size_t>(entry)].active) << entry;
    }
    EXPECT_TRUE(saved.hasRecord);
    EXPECT_GT(saved.recordLapTime, 1.5f);
}

TEST(TrackPagesEndToEnd, WithoutFramebufferObjectsPaintingIsRefusedOnceAndHillsStillGrow) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    copySampleProject(base.path(), "grass_texture");
    QuilloryLaunch launch;
    launch.baseFolder = base.path();
    launch.environment = {"XDG_CONFIG_HOME=" + (base.path() / "config").string(),
                          "MESA_GL_VERSION_OVERRIDE=2.1",
                          "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object"};
    const std::string script =
        std::string("wait 2\n") + command("click", kNewTrack) + kFlight +
        command("click", kHeightTab) + "wait 4\n" + command("click", kPaletteCell) + "wait 2\n" +
        command("click", kPaletteCell) + "wait 2\n" + command("press", kHeightViewMiddle) +
        kTwoSeconds + command("release", kHeightViewMiddle) + "wait 2\n";
    const QuilloryRun run = runQuilloryScript(base.path(), script, launch, kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "Quillory: Painting pictures onto the track needs graphics that this "
                          "computer does not have. You can still make hills and valleys, and "
                          "paint the road.\n");

    GMapProject saved;
    ASSERT_TRUE(saved.loadStream(onlyTrackFolder(base.path()) / "metaData.mdt", true));
    expectHillAtTheCentre(saved.heightsSingle);
}
