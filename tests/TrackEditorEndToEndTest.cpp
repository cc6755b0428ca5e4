// The track editor through the real program and scripted input: a new track takes a photo and
// then a drawing through the file chooser (and refuses a text file renamed .png) and is raced
// on; a tiny picture fills the track's thumbnail and home tile; a track with a route is driven
// round until a lap sets the record.

#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Places on the 960 x 540 screen: the new-track button, the picture page's load button, the
// editor's race tab, and the middle of the picture page's 3D view.
constexpr const char* kNewTrack = "102 117";
constexpr const char* kLoadPicture = "818 420";
constexpr const char* kRaceTab = "913 507";
constexpr int kPictureViewX = 355, kPictureViewY = 270;
// The home button, the flight back to the home screen with a few frames to spare, and the
// middle of the home screen's only tile when there is one project.
constexpr const char* kHomeButton = "35 507";
constexpr const char* kHomeFlight = "wait 30\n";
constexpr int kOnlyTileX = 570, kOnlyTileY = 270;
// Frames of 0.05 s, as few as the race needs: a camera flight of 0.6 s with a few to spare, and
// the countdown's three seconds.
constexpr double kFrameSeconds = 0.05;
constexpr const char* kFlight = "wait 15\n";
constexpr const char* kCountdown = "wait 62\n";

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}

// How many logical pixels of the rectangle differ clearly between two screenshots.
int changedPixels(const DecodedPicture& a, const DecodedPicture& b, int left, int top, int right,
                  int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const ScreenshotPixel p = logicalPixel(a, x, y);
            const ScreenshotPixel q = logicalPixel(b, x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) {
                ++changed;
            }
        }
    }
    return changed;
}

bool near(const ScreenshotPixel& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// An opaque drawing of one colour in a dark frame.
Bytes framedDrawing(int width, int height) {
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 10 || y < 10 || x >= width - 10 || y >= height - 10;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(frame ? 30 : 230),
                                     static_cast<std::uint8_t>(frame ? 30 : 160),
                                     static_cast<std::uint8_t>(frame ? 30 : 30), 255});
        }
    }
    return rgba;
}

} // namespace

TEST(TrackEditorEndToEnd, ANewTrackTakesAPhotoThenADrawingAndIsRacedOn) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    TempFolder tools;
    const fs::path photo = base / "photo.jpg";
    const fs::path drawing = base / "drawing.png";
    const fs::path diary = base / "diary.png";
    const std::string text = "Dear diary, today I drew a race track.";
    writeFile(photo, encodeJpeg(photoLikePicture(800, 480), 800, 480, TJPF_RGB, TJSAMP_444));
    writeFile(drawing, encodePng(framedDrawing(300, 200), 300, 200));
    writeFile(diary, Bytes(text.begin(), text.end()));
    writeChooserStub(tools.path(), {photo.string(), drawing.string(), diary.string()});
    const PathGuard path(tools.path().string());

    const fs::path shots = testOutputFolder("trackeditor");
    const fs::path photoShot = shots / "picture-page-photo.png";
    const fs::path drawingShot = shots / "picture-page-drawing.png";
    const fs::path beforeShot = base / "race-before.png";
    const fs::path afterShot = base / "race-after.png";
    const std::string script = std::string("wait 2\n") + "click " + kNewTrack + "\n" + kFlight +
                               "click " + kLoadPicture + "\nwait 2\n" + shot(photoShot) + "click " +
                               kLoadPicture + "\nwait 2\n" + shot(drawingShot) + "click " +
                               kLoadPicture + "\nwait 2\nclick " + kRaceTab + "\n" + kFlight +
                               kCountdown + shot(beforeShot) + "key down up\nwait 16\n" +
                               shot(afterShot) + "key up up\n";
    const QuilloryRun run = runQuilloryScript(base.path(), script, kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    // The text file renamed .png is explained once, and the drawing stays (below).
    const std::string sentence = "Quillory: \"diary.png\" is not a picture Quillory can read: it "
                                 "is not really a PNG or JPEG picture inside.\n";
    EXPECT_EQ(run.errors, sentence);

    // The photo, then the drawing, cover the landscape in the middle of the view.
    const DecodedPicture photoView = loadScreenshot(photoShot);
    const DecodedPicture drawingView = loadScreenshot(drawingShot);
    const ScreenshotPixel photoMiddle = logicalPixel(photoView, kPictureViewX, kPictureViewY);
    EXPECT_NEAR(photoMiddle.r, 140, 30);
    EXPECT_NEAR(photoMiddle.b, 162, 30);
    EXPECT_TRUE(near(logicalPixel(drawingView, kPictureViewX, kPictureViewY), 230, 160, 30, 25));

    // The track's three files hold the drawing, centred on a transparent square.
    const std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    const fs::path folder = base / "Projects" / folders[0];
    for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    const DecodeResult picture = decodePng((folder / "landscape.png").string(), false, false);
    ASSERT_TRUE(picture.picture);
    ASSERT_EQ(picture.picture->width, 512);
    ASSERT_EQ(picture.picture->height, 512);
    const auto texel = [&](int x, int y) {
        return &picture.picture->pixels[(static_cast<std::size_t>(y) * 512 + x) * 4];
    };
    EXPECT_EQ(texel(256, 100)[3], 0) << "transparent above the drawing";
    EXPECT_EQ(texel(256, 256)[0], 230);
    EXPECT_EQ(texel(256, 256)[1], 160);
    EXPECT_EQ(texel(106, 156)[0], 30) << "the drawing's top-left corner at (106, 156)";
    EXPECT_EQ(texel(106, 155)[3], 0);

    // Holding the accelerator after "GO" drives the vehicle on: the view changes.
    const DecodedPicture before = loadScreenshot(beforeShot);
    const DecodedPicture after = loadScreenshot(afterShot);
    ASSERT_EQ(before.width, 1920);
    EXPECT_GT(changedPixels(before, after, 12, 66, 948, 474), 936 * 408 / 10);
}

TEST(TrackEditorEndToEnd, ATinyPictureFillsTheThumbnailAndTheHomeTile) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    TempFolder tools;
    // An 8 x 8 picture of one colour, as a child's small icon.
    constexpr std::uint8_t kColour[4] = {40, 170, 90, 255};
    Bytes icon;
    for (int pixel = 0; pixel < 8 * 8; ++pixel) {
        icon.insert(icon.end(), kColour, kColour + 4);
    }
    const fs::path tiny = base / "tiny.png";
    writeFile(tiny, encodePng(icon, 8, 8));
    writeChooserStub(tools.path(), {tiny.string()});
    const PathGuard path(tools.path().string());

    const fs::path homeShot = testOutputFolder("trackeditor") / "home-tiny-picture.png";
    const std::string script = std::string("wait 2\nclick ") + kNewTrack + "\n" + kFlight +
                               "click " + kLoadPicture + "\nwait 2\nclick " + kHomeButton + "\n" +
                               kHomeFlight + shot(homeShot);
    ASSERT_EQ(runQuilloryScript(base.path(), script, kFrameSeconds).exitCode, 0);

    // Every thumbnail pixel is the picture's colour, opaque.
    const std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    const DecodeResult thumbnail = decodePng(
        (base / "Projects" / folders[0] / "landscapeThumbnail.png").string(), false, false);
    ASSERT_TRUE(thumbnail.picture) << thumbnail.error;
    ASSERT_EQ(thumbnail.picture->width, 512);
    ASSERT_EQ(thumbnail.picture->height, 512);
    int differing = 0;
    for (std::size_t i = 0; i < thumbnail.picture->pixels.size(); i += 4) {
        differing += std::equal(kColour, kColour + 4, &thumbnail.picture->pixels[i]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);

    // The home tile shows the picture's green in its middle.
    const DecodedPicture home = loadScreenshot(homeShot);
    EXPECT_TRUE(
        near(logicalPixel(home, kOnlyTileX, kOnlyTileY), kColour[0], kColour[1], kColour[2], 30));
}

TEST(TrackEditorEndToEnd, DrivingRoundTheRouteCountsALapAndSavesTheRecord) {
    ensureGLContext();
    TempFolder base;
    linkRuntimeIcons(base.path());
    const fs::path previousBase = baseFolder();
    setBaseFolder(base.path());
    const std::string trackName = "2020-01-01_00001";
    const std::string vehicleName = "2020-01-01_00002_vehicle";
    fs::create_directories(base / "Projects" / trackName);
    fs::create_directories(base / "Projects" / vehicleName);
    {
        // A little wedge of a vehicle for player A.
        G3DModelProject vehicle;
        vehicle.createNew(vehicleName, false);
        vehicle.addVertex({-0.4f, -0.2f, 0.0f});
        vehicle.addVertex({0.4f, -0.2f, 0.0f});
        vehicle.addVertex({0.0f, 0.2f, 0.0f});
        vehicle.addVertex({0.0f, -0.1f, 0.25f});
        vehicle.addTriangle(0, 0, 1, 3);
        vehicle.addTriangle(0, 1, 2, 3);
        vehicle.addTriangle(0, 2, 0, 3);
        ASSERT_TRUE(vehicle.saveMetaData() && vehicle.savePicture() && vehicle.saveThumbnail());

        // A repeating landscape with the start and two checkpoints on one straight line: driving
        // straight on passes them again and again.
        GMapProject track;
        track.createNew(trackName);
        track.repeatingTile = true;
        track.roadMask.wrap = true;
        const float places[3] = {0.1f, 0.35f, 0.65f};
        for (int entry = 0; entry < 3; ++entry) {
            RoutePoint& point = track.route[static_cast<std::size_t>(entry)];
            point.active = true;
            point.x = 0.5f;
            point.z = places[entry];
        }
        track.vehicleStates[0].vehicleId = vehicle.identity();
        track.vehicleStates[0].vehicleScale = 0.06f;
        ASSERT_TRUE(track.save() && track.savePicture() && track.saveThumbnail());
        EXPECT_FALSE(track.hasRecord);
    }
    setBaseFolder(previousBase);

    // The track is the first of two tiles (one column, two rows). The accelerator is held from
    // the start; it counts from "GO".
    const fs::path raceShot = testOutputFolder("trackeditor") / "race-one-player.png";
    const std::string script = std::string("wait 2\nclick 570 168\n") + kFlight + "click " +
                               kRaceTab + "\nkey down up\n" + kFlight + kCountdown + "wait 24\n" +
                               shot(raceShot) + "wait 40\nkey up up\n";
    ASSERT_EQ(runQuilloryScript(base.path(), script, kFrameSeconds).exitCode, 0);

    GMapProject saved;
    ASSERT_TRUE(saved.loadStream(base / "Projects" / trackName / "metaData.mdt", true));
    EXPECT_TRUE(saved.hasRecord);
    // Start to the second checkpoint: a second to reach top speed, then 0.3 at 0.3 a second.
    EXPECT_GT(saved.recordLapTime, 1.5f);
    EXPECT_LT(saved.recordLapTime, 2.5f);
    EXPECT_TRUE(saved.repeatingTile);
}
