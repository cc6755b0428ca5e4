// The vehicle editor through the real program and scripted input, over a base folder with the
// samples: a new vehicle takes a drawing through the file chooser and gets two triangles in the
// side view, which the 3D page shows; opened again from its tile, a point is pushed back from
// above and a triangle deleted, and the home screen's tile shows the model.

#include "gfx/PictureFiles.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Places on the 960 x 540 screen. The home screen's new-vehicle button and the home button;
// the picture page's load button; the editor's tabs; the outline editor's tool buttons.
constexpr const char* kNewVehicle = "102 168";
constexpr const char* kHome = "35 507";
constexpr const char* kLoadDrawing = "818 420";
constexpr const char* kOutlineTab = "797 507";
constexpr const char* kModelTab = "855 507";
constexpr const char* kTriangleTool = "42 156";
constexpr const char* kDeleteTool = "42 216";
// The side view (481, 271) - (888, 474) shows model x and y at 407 units a model unit around
// its middle (684.5, 372.5); the top view (481, 66) - (888, 270) shows x and z around
// (684.5, 168). The four points of the strip, in the side view:
//   P0 (-0.3, -0.15), P1 (0.3, -0.15), P2 (-0.15, 0.15) held and pulled 40 units down for
//   depth, P3 (0.15, 0.15) at P2's depth.
constexpr const char* kP0 = "562 433";
constexpr const char* kP1 = "807 433";
constexpr const char* kP2 = "623 311";
constexpr const char* kP2Deeper = "623 351";
constexpr const char* kP3 = "746 311";
// P3 from above, at depth 40 / 418 (the outline page is 418 units high): 39 units below the
// top view's middle.
constexpr const char* kP3FromAbove = "746 207";
constexpr const char* kP3PushedBack = "746 107";
// Inside the first triangle only.
constexpr const char* kInFirstTriangle = "664 393";
// The new vehicle is the last of nine tiles: the grid (192, 66) - (948, 474) in 3 x 3.
constexpr ViewportRect kLastTile{696, 338, 948, 474};
constexpr const char* kLastTileCentre = "822 406";
// The 3D page's view.
constexpr ViewportRect kModelView{72, 66, 888, 474};

constexpr double kFrameSeconds = 0.05;
constexpr const char* kFlight = "wait 15\n";

struct Rgb {
    int r, g, b;
};
constexpr Rgb kDrawingColour{60, 170, 70};

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}

std::string line(const char* command, const char* place) {
    return std::string(command) + " " + place + "\n";
}

// A drawing of one colour in a dark frame, 1024 x 512: at least as large as the thumbnail, so
// that the thumbnail takes every one of its pixels from the drawing.
constexpr int kDrawingWidth = 1024;
constexpr int kDrawingHeight = 512;
Bytes framedDrawing() {
    Bytes rgba;
    for (int y = 0; y < kDrawingHeight; ++y) {
        for (int x = 0; x < kDrawingWidth; ++x) {
            const bool frame =
                x < 16 || y < 16 || x >= kDrawingWidth - 16 || y >= kDrawingHeight - 16;
            const Rgb c = frame ? Rgb{30, 30, 30} : kDrawingColour;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                     static_cast<std::uint8_t>(c.b), 255});
        }
    }
    return rgba;
}

bool isDrawingColour(const ScreenshotPixel& p, int tolerance) {
    return std::abs(p.r - kDrawingColour.r) <= tolerance &&
           std::abs(p.g - kDrawingColour.g) <= tolerance &&
           std::abs(p.b - kDrawingColour.b) <= tolerance;
}

// Logical pixels of the rectangle that differ clearly between two screenshots.
int changedPixels(const DecodedPicture& a, const DecodedPicture& b, const ViewportRect& r) {
    int changed = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const ScreenshotPixel p = logicalPixel(a, x, y);
            const ScreenshotPixel q = logicalPixel(b, x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    }
    return changed;
}

// The screenshot's pixel at a place written as "x y", `down` units lower.
ScreenshotPixel pixelAt(const DecodedPicture& shot, const char* place, int down = 0) {
    int x = 0;
    int y = 0;
    EXPECT_EQ(std::sscanf(place, "%d %d", &x, &y), 2) << place;
    return logicalPixel(shot, x, y + down);
}

std::unique_ptr<G3DModelProject> savedModel(const fs::path& folder) {
    auto model = std::make_unique<G3DModelProject>();
    EXPECT_TRUE(
        model->loadFromFile(folder / "metaData.mdt", G3DModelProject::FileMode::metaDataFile));
    return model;
}

} // namespace

TEST(VehicleEditorEndToEnd, ADrawingBecomesAModelThatTheTileShows) {
    ensureGLContext();
    TempFolder base;
    linkRuntimeIcons(base.path());
    fs::copy(fs::path(QUILLORY_RUNTIME_DIR) / "Projects", base / "Projects",
             fs::copy_options::recursive);
    const std::vector<std::string> samples = folderNames(base / "Projects");
    TempFolder tools;
    const fs::path drawing = base / "drawing.png";
    writeFile(drawing, encodePng(framedDrawing(), kDrawingWidth, kDrawingHeight));
    writeChooserStub(tools.path(), {drawing.string()});
    const PathGuard path(tools.path().string());

    // A new vehicle: its drawing, then four points in the side view.
    const fs::path shots = testOutputFolder("vehicleeditor");
    const fs::path cardShot = base / "3d-card.png";
    const fs::path modelShot = shots / "model-page.png";
    const std::string build =
        std::string("wait 2\n") + line("click", kNewVehicle) + kFlight +
        line("click", kLoadDrawing) + "wait 2\n" + shot(shots / "picture-page.png") +
        line("click", kModelTab) + kFlight + shot(cardShot) + line("click", kOutlineTab) + kFlight +
        line("click", kTriangleTool) + line("click", kP0) + line("click", kP1) +
        line("press", kP2) + line("move", kP2Deeper) + line("release", kP2Deeper) +
        line("move", kP3) + "wait 1\n" + line("click", kP3) + "wait 2\n" +
        shot(shots / "outline-page.png") + line("click", kModelTab) + kFlight + shot(modelShot);
    ASSERT_EQ(runQuilloryScript(base.path(), build, kFrameSeconds).exitCode, 0);

    std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), samples.size() + 1);
    std::string made;
    for (const std::string& name : folders) {
        if (std::find(samples.begin(), samples.end(), name) == samples.end()) {
            made = name;
        }
    }
    ASSERT_TRUE(made.ends_with("_vehicle")) << made;
    const fs::path folder = base / "Projects" / made;

    // The drawing and its thumbnail hold the loaded picture.
    const DecodeResult picture = decodePng((folder / "landscape.png").string(), false, false);
    ASSERT_TRUE(picture.picture);
    EXPECT_EQ(picture.picture->width, kDrawingWidth);
    EXPECT_EQ(picture.picture->height, kDrawingHeight);
    EXPECT_EQ(picture.picture->pixels[(256 * kDrawingWidth + 512) * 4 + 1], kDrawingColour.g);
    const DecodeResult thumbnail = decodePng((folder / "thumbnail.png").string(), false, false);
    ASSERT_TRUE(thumbnail.picture);
    EXPECT_EQ(thumbnail.picture->width, 512);
    EXPECT_NEAR(thumbnail.picture->pixels[(256 * 512 + 256) * 4 + 1], kDrawingColour.g, 2);

    // Four points, two triangles; P2 and P3 stand out in depth.
    const auto built = savedModel(folder);
    ASSERT_EQ(built->vertexCount, 4);
    ASSERT_EQ(built->firstGroupTriangles(), 2);
    const float depth = 40.0f / 418.0f;
    EXPECT_NEAR(built->vertices[0].z, 0.0f, 1e-6f);
    EXPECT_NEAR(built->vertices[2].z, depth, 1e-4f);
    EXPECT_NEAR(built->vertices[3].z, depth, 1e-4f);
    EXPECT_NEAR(built->vertices[0].x, -0.3f, 0.003f);
    EXPECT_NEAR(built->vertices[3].y, 0.15f, 0.003f);

    // The 3D page shows the model, no longer the flat card.
    const DecodedPicture card = loadScreenshot(cardShot);
    const DecodedPicture model = loadScreenshot(modelShot);
    ASSERT_EQ(model.width, 1920);
    EXPECT_GT(changedPixels(card, model, kModelView), 5000);

    // The outline page marks each point over the model: the white middle of the plain icon on
    // P0 and P1, the strip's red and green rings on P2 and P3. The edge P2-P1 crosses the
    // column below its middle darker than the model around it.
    const DecodedPicture outline = loadScreenshot(shots / "outline-page.png");
    for (const char* plain : {kP0, kP1}) {
        const ScreenshotPixel p = pixelAt(outline, plain);
        EXPECT_GT(std::min({p.r, p.g, p.b}), 230) << plain;
    }
    const ScreenshotPixel first = pixelAt(outline, kP2);
    EXPECT_TRUE(first.r > 200 && first.g < 80) << first.r << " " << first.g;
    const ScreenshotPixel second = pixelAt(outline, kP3);
    EXPECT_TRUE(second.g > 200 && second.r < 80) << second.r << " " << second.g;
    constexpr const char* kAboveEdge = "715 366"; // P2-P1 passes x 715 at y 372
    int darkest = 255;
    for (int down = 0; down <= 12; ++down) {
        darkest = std::min(darkest, pixelAt(outline, kAboveEdge, down).g);
    }
    EXPECT_LT(darkest, pixelAt(outline, kAboveEdge).g - 40);

    // Opened again from its tile: P3 pushed back from above, then the first triangle deleted.
    const fs::path homeShot = shots / "home-with-the-model.png";
    const std::string edit = std::string("wait 2\n") + line("click", kLastTileCentre) + kFlight +
                             line("click", kOutlineTab) + kFlight + line("press", kP3FromAbove) +
                             line("move", kP3PushedBack) + line("release", kP3PushedBack) +
                             line("click", kDeleteTool) + line("click", kInFirstTriangle) +
                             "wait 2\n" + line("click", kHome) + kFlight + "wait 4\n" +
                             shot(homeShot);
    ASSERT_EQ(runQuilloryScript(base.path(), edit, kFrameSeconds).exitCode, 0);

    const auto edited = savedModel(folder);
    ASSERT_EQ(edited->firstGroupTriangles(), 1);
    ASSERT_EQ(edited->vertexCount, 3) << "P0 went with its triangle";
    // P1, P2 and P3 moved down one place; only P3's depth changed, and not below 0.
    for (int i = 0; i < 3; ++i) {
        const Vec3 before = built->vertices[static_cast<std::size_t>(i + 1)];
        const Vec3 after = edited->vertices[static_cast<std::size_t>(i)];
        EXPECT_EQ(after.x, before.x) << i;
        EXPECT_EQ(after.y, before.y) << i;
        EXPECT_EQ(after.z, i == 2 ? 0.0f : before.z) << i;
    }
    const TriangleGroup& group = *edited->triangleGroups[0];
    EXPECT_EQ(std::vector<int>(group.indices.begin(), group.indices.begin() + 3),
              (std::vector<int>{0, 1, 2}));

    // The tile shows the model in the colours of the drawing.
    const DecodedPicture home = loadScreenshot(homeShot);
    int coloured = 0;
    for (int y = kLastTile.top; y < kLastTile.bottom; ++y) {
        for (int x = kLastTile.left; x < kLastTile.right; ++x) {
            coloured += isDrawingColour(logicalPixel(home, x, y), 40);
        }
    }
    EXPECT_GT(coloured, 200);
}
