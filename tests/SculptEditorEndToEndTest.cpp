// The sculpt editor through the real program and scripted input, from an empty base folder: a
// new sculpture from the home screen takes the scan of a coloured-in bee through the file
// chooser; the silhouette page cuts the paper away; on the model page the up brush, held in the
// bee's middle, raises the relief, which the relief file keeps; started again, the home screen
// lists the sculpture and opening it shows the raised relief.

#include "gfx/PictureFiles.h"
#include "platform/FileReading.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefFile.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Places on the 960 x 540 screen: the home screen's new-sculpt button (the fourth of six) and
// the home button; the picture page's load button; the editor's tabs.
constexpr const char* kNewSculpt = "102 304";
constexpr const char* kHome = "35 507";
constexpr const char* kLoadScan = "818 420";
constexpr const char* kSilhouetteTab = "797 507";
constexpr const char* kModelTab = "855 507";
// The only tile of the home screen fills its grid, (192, 66) - (948, 474).
constexpr const char* kOnlyTile = "570 270";
constexpr ViewportRect kTileArea{192, 66, 948, 474};
// The model page's view, left of its column of tools.
constexpr ViewportRect kModelView{12, 66, 760, 474};
// The silhouette page's view spans the picture's width around its middle: the bee's middle,
// and paper left and right of the bee.
constexpr int kViewMiddleX = 388;
constexpr int kViewMiddleY = 270;
constexpr int kPaperLeftX = 90;
constexpr int kPaperRightX = 680;

constexpr double kFrameSeconds = 0.02;
constexpr const char* kFlight = "wait 40\n";

// The scan: a bee coloured in dark on white paper, 2048 x 2048 so that it spans the relief's
// grid. Its body is striped black and dark amber, its wings dark blue, its head dark brown.
constexpr int kSide = 2048;
struct Rgb {
    int r, g, b;
};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kStripeDark{25, 25, 25};
constexpr Rgb kStripeAmber{150, 100, 10};
constexpr Rgb kWing{40, 70, 140};
constexpr Rgb kHead{70, 35, 30};

bool inEllipse(int x, int y, int cx, int cy, int rx, int ry) {
    const double dx = static_cast<double>(x - cx) / rx;
    const double dy = static_cast<double>(y - cy) / ry;
    return dx * dx + dy * dy < 1.0;
}

Rgb beeAt(int x, int y) {
    if (inEllipse(x, y, 1024, 1024, 330, 210)) {
        return ((x - 694) / 60) % 2 == 0 ? kStripeDark : kStripeAmber;
    }
    if (inEllipse(x, y, 640, 1024, 120, 120)) {
        return kHead;
    }
    if (inEllipse(x, y, 920, 730, 110, 160) || inEllipse(x, y, 1150, 730, 110, 160)) {
        return kWing;
    }
    return kPaper;
}

Bytes beeScan() {
    Bytes rgba;
    rgba.reserve(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Rgb c = beeAt(x, y);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                     static_cast<std::uint8_t>(c.b), 255});
        }
    }
    return rgba;
}

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}

std::string line(const char* command, const char* place) {
    return std::string(command) + " " + place + "\n";
}

int difference(const ScreenshotPixel& p, const ScreenshotPixel& q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

bool isBeeColour(const ScreenshotPixel& p) {
    for (const Rgb& c : {kStripeDark, kStripeAmber, kWing, kHead}) {
        if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 40) {
            return true;
        }
    }
    return false;
}

ReliefGrid savedRelief(const fs::path& folder) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ReliefGrid grid;
    EXPECT_TRUE(
        readWholeFile(folder / GSculptProject::kReliefFile, 1u << 28, bytes, error, Links::Refuse))
        << error;
    EXPECT_TRUE(decodeRelief(bytes, grid, error)) << error;
    return grid;
}

} // namespace

TEST(SculptEditorEndToEnd, AColouredInBeeIsCutOutRaisedAndKeptAcrossARestart) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    TempFolder tools;
    const fs::path scan = base / "bee-scan.png";
    writeFile(scan, encodePng(beeScan(), kSide, kSide));
    writeChooserStub(tools.path(), {scan.string()});
    const PathGuard path(tools.path().string());

    const fs::path shots = testOutputFolder("sculpt");
    const fs::path pictureShot = shots / "picture-page.png";
    const fs::path silhouetteShot = shots / "silhouette-page.png";
    const fs::path modelBeforeShot = base / "model-flat.png";
    const std::string make = std::string("wait 2\n") + line("click", kNewSculpt) + kFlight +
                             shot(shots / "editor-new.png") + line("click", kLoadScan) +
                             "wait 2\n" + shot(pictureShot) + line("click", kSilhouetteTab) +
                             kFlight + shot(silhouetteShot) + line("click", kModelTab) + kFlight +
                             shot(modelBeforeShot);
    const QuilloryRun run = runQuilloryScript(base.path(), make, kFrameSeconds);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");

    const std::vector<std::string> folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    ASSERT_TRUE(folders[0].ends_with("_vehicle")) << folders[0];
    const fs::path folder = base / "Projects" / folders[0];
    const ReliefGrid made = savedRelief(folder);
    EXPECT_TRUE(std::all_of(made.heights.begin(), made.heights.end(), [](float h) {
        return h == 0.0f;
    })) << "a new sculpture starts flat";

    // The scan is the sculpture's drawing.
    const DecodeResult drawing = decodePng((folder / "landscape.png").string(), false, false);
    ASSERT_TRUE(drawing.picture);
    EXPECT_EQ(drawing.picture->width, kSide);

    // The silhouette: the paper is cut away, showing what lies behind the page's view as it is
    // where nothing is drawn; the bee shows its own colours.
    const DecodedPicture silhouette = loadScreenshot(silhouetteShot);
    const ScreenshotPixel left = logicalPixel(silhouette, kPaperLeftX, kViewMiddleY);
    const ScreenshotPixel right = logicalPixel(silhouette, kPaperRightX, kViewMiddleY);
    EXPECT_LT(difference(left, right), 10);
    EXPECT_GT(difference(left, {255, 255, 255}), 60) << "the paper is not drawn";
    int beePixels = 0;
    int checked = 0;
    for (int y = kViewMiddleY - 40; y <= kViewMiddleY + 40; y += 4) {
        for (int x = kViewMiddleX - 60; x <= kViewMiddleX + 60; x += 4) {
            beePixels += isBeeColour(logicalPixel(silhouette, x, y));
            ++checked;
        }
    }
    EXPECT_GT(beePixels, checked * 9 / 10);

    // Run 1 ends on the model page, so that run 2 can press in the bee's middle there.
    const DecodedPicture modelBefore = loadScreenshot(modelBeforeShot);
    int beeX = 0;
    int beeY = 0;
    int beeSeen = 0;
    for (int y = kModelView.top; y < kModelView.bottom; y += 2) {
        for (int x = kModelView.left; x < kModelView.right; x += 2) {
            if (isBeeColour(logicalPixel(modelBefore, x, y))) {
                beeX += x;
                beeY += y;
                ++beeSeen;
            }
        }
    }
    ASSERT_GT(beeSeen, 500) << "the model page shows the bee";
    beeX /= beeSeen;
    beeY /= beeSeen;
    const std::string middle = std::to_string(beeX) + " " + std::to_string(beeY);

    // Run 2: opened from its tile, the up brush held for a second (50 frames) in the middle.
    const fs::path modelShot = shots / "model-page.png";
    const fs::path pressedBefore = base / "before-pressing.png";
    const std::string sculpt = std::string("wait 2\n") + line("click", kOnlyTile) + kFlight +
                               line("click", kModelTab) + "wait 5\n" + shot(pressedBefore) +
                               line("press", middle.c_str()) + "wait 50\n" +
                               line("release", middle.c_str()) + "wait 5\n" + shot(modelShot);
    const QuilloryRun pressed = runQuilloryScript(base.path(), sculpt, kFrameSeconds);
    ASSERT_EQ(pressed.exitCode, 0);
    EXPECT_EQ(pressed.errors, "");
    const DecodedPicture before = loadScreenshot(pressedBefore);
    const DecodedPicture raised = loadScreenshot(modelShot);
    EXPECT_GT(changedPixels(before, raised, beeX - 80, beeY - 80, beeX + 80, beeY + 80), 200)
        << "the relief changes under the brush";

    // Up moves heights towards -z, the side the viewer looks from: the relief rises there, and
    // the highest point lies on the bee.
    const ReliefGrid relief = savedRelief(folder);
    ASSERT_EQ(relief.heights.size(), static_cast<std::size_t>(relief.width) * relief.height);
    const auto peak = std::min_element(relief.heights.begin(), relief.heights.end());
    EXPECT_LT(*peak, -0.05f) << "a second of up";
    const auto cell = static_cast<int>(peak - relief.heights.begin());
    const int texelX = (cell % relief.width) * kSide / relief.width;
    const int texelY = (cell / relief.width) * kSide / relief.height;
    const Rgb underPeak = beeAt(texelX, texelY);
    EXPECT_FALSE(underPeak.r == kPaper.r && underPeak.g == kPaper.g && underPeak.b == kPaper.b)
        << texelX << " " << texelY;

    // Started again: the home screen lists the sculpture; it opens on its picture page as the
    // first run left it, and its model page shows the raised relief.
    const fs::path homeShot = shots / "home-with-the-sculpture.png";
    const fs::path reopenedShot = base / "reopened.png";
    const fs::path reopenedModel = base / "reopened-model.png";
    // The tile turns: seen at three moments, it shows the bee at least once.
    const fs::path turned[3] = {base / "home.png", base / "home-later.png",
                                base / "home-latest.png"};
    const std::string reopen = std::string("wait 4\n") + shot(turned[0]) + "wait 40\n" +
                               shot(turned[1]) + "wait 40\n" + shot(turned[2]) +
                               line("click", kOnlyTile) + kFlight + shot(reopenedShot) +
                               line("click", kModelTab) + "wait 5\n" + shot(reopenedModel);
    const QuilloryRun again = runQuilloryScript(base.path(), reopen, kFrameSeconds);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.errors, "") << "the relief was read back";
    int tileBee = 0;
    const fs::path* clearest = &turned[0];
    for (const fs::path& turn : turned) {
        const DecodedPicture home = loadScreenshot(turn);
        int seen = 0;
        for (int y = kTileArea.top; y < kTileArea.bottom; y += 2) {
            for (int x = kTileArea.left; x < kTileArea.right; x += 2) {
                // The tile's fog and small copy soften the colours: anything clearly coloured
                // or dark counts.
                const ScreenshotPixel p = logicalPixel(home, x, y);
                const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
                seen += spread > 60 || p.r + p.g + p.b < 250;
            }
        }
        if (seen > tileBee) {
            tileBee = seen;
            clearest = &turn;
        }
    }
    EXPECT_GT(tileBee, 200) << "the tile shows the sculpture";
    // The screenshot kept for people to look at is the moment the tile shows most of the bee.
    fs::copy_file(*clearest, homeShot, fs::copy_options::overwrite_existing);
    const DecodedPicture picture = loadScreenshot(pictureShot);
    EXPECT_LT(changedPixels(picture, loadScreenshot(reopenedShot), 12, 66, 948, 474), 50);
    const DecodedPicture reopenedRelief = loadScreenshot(reopenedModel);
    const ViewportRect around{beeX - 80, beeY - 80, beeX + 80, beeY + 80};
    const int fromRaised =
        changedPixels(raised, reopenedRelief, around.left, around.top, around.right, around.bottom);
    const int fromFlat =
        changedPixels(before, reopenedRelief, around.left, around.top, around.right, around.bottom);
    EXPECT_GT(fromFlat, 200);
    EXPECT_LT(fromRaised, fromFlat / 4) << "the raised relief, as it was left";
}
