#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// How many logical pixels of a rectangle differ from a colour.
int pixelsOtherThan(const DecodedPicture& shot, int left, int top, int right, int bottom,
                    ScreenshotPixel colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const ScreenshotPixel p = logicalPixel(shot, x, y);
            if (p.r != colour.r || p.g != colour.g || p.b != colour.b) {
                ++count;
            }
        }
    }
    return count;
}

bool samePixel(ScreenshotPixel a, ScreenshotPixel b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

constexpr ScreenshotPixel kClearGrey{161, 161, 161};
constexpr ScreenshotPixel kGridBackground{247, 247, 247};
constexpr ScreenshotPixel kColumnBackground{240, 240, 240};

} // namespace

TEST(EndToEnd, AnEmptyBaseFolderShowsTheSelectorWithItsButtonsHomeButtonAndLogo) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    const fs::path shot = testOutputFolder("home") / "empty-selector.png";
    fs::remove(shot);
    const QuilloryRun run = runQuilloryScript(base.path(), "wait 2\n"
                                                           "screenshot " +
                                                               shot.string() + "\n");
    ASSERT_EQ(run.exitCode, 0);
    const DecodedPicture picture = loadScreenshot(shot);
    ASSERT_EQ(picture.width, 1920);
    ASSERT_EQ(picture.height, 1080);

    // The top bar right of the logo and the band beside the home button show the clear colour.
    EXPECT_TRUE(samePixel(logicalPixel(picture, 700, 20), kClearGrey));
    EXPECT_TRUE(samePixel(logicalPixel(picture, 400, 510), kClearGrey));
    // The empty grid and the button column's background beside a button's picture.
    EXPECT_TRUE(samePixel(logicalPixel(picture, 570, 270), kGridBackground));
    EXPECT_TRUE(samePixel(logicalPixel(picture, 25, 167), kColumnBackground));
    // The page frame lies over the clear colour around the page.
    EXPECT_FALSE(samePixel(logicalPixel(picture, 8, 270), kClearGrey));
    // Each of the six buttons, the home button, the logo and the tabs show their pictures.
    for (int row = 0; row < 6; ++row) {
        const int top = 66 + 68 * row;
        EXPECT_GT(pixelsOtherThan(picture, 20, top + 5, 184, top + 63, kColumnBackground), 2000)
            << "button " << row;
    }
    EXPECT_GT(pixelsOtherThan(picture, 8, 480, 62, 534, kClearGrey), 800);
    EXPECT_GT(pixelsOtherThan(picture, 19, 3, 140, 57, kClearGrey), 2000);
    EXPECT_GT(pixelsOtherThan(picture, 856, 482, 954, 539, kClearGrey), 1000);
}

TEST(EndToEnd, CreateDeleteRestoreAndEmptyWithScriptedInput) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle",
                                    "2017-03-04_00003", "2017-01-01_00001_texture", ".dot"});
    std::ofstream(base / "Projects" / "notes.txt") << "not a project";
    const fs::path shots = testOutputFolder("home");
    auto shot = [&shots](const char* name) {
        return "screenshot " + (shots / name).string() + "\n";
    };
    // Geometry of the 960 x 540 screen: the new-track button at (102, 117), the tabs at
    // (880, 509) and (929, 509). With four tiles the manage grid is 2 x 2, tiles 0 and 1 along
    // the top; with two recycled projects the bin's grid is one column of two rows.
    // The new track flies into its editor; the home button brings the selector back.
    const std::string script =
        "wait 2\n"
        "click 102 117\n"
        "wait 35\n"
        "click 35 507\n"
        "wait 35\n"
        "move 500 150\n" +
        shot("flow-1-selector.png") +
        "click 880 509\n"
        "wait 40\n" +
        "press 247 158\n"
        "move 712 158\n"
        "wait 1\n"
        "release 712 158\n" +
        shot("flow-2-marked.png") +
        "click 480 450\n"
        "wait 10\n" +
        shot("flow-3-deleting.png") +
        "wait 30\n"
        "click 929 509\n"
        "wait 25\n" +
        shot("flow-4-sliding-to-bin.png") + "wait 40\n" + shot("flow-5-bin.png") +
        "click 480 205\n"
        "wait 40\n"
        "click 856 90\n"
        "wait 10\n" +
        shot("flow-6-emptying.png") + "wait 30\n" + shot("flow-7-emptied.png");
    const QuilloryRun run = runQuilloryScript(base.path(), script);
    ASSERT_EQ(run.exitCode, 0);

    // A new race track folder, the restored 00001, and 00003 untouched; the vehicle is gone.
    const Names projects = folderNames(base / "Projects");
    ASSERT_EQ(projects.size(), 5u);
    EXPECT_EQ(Names(projects.begin(), projects.begin() + 4),
              (Names{".dot", "2017-01-01_00001_texture", "2017-03-04_00001", "2017-03-04_00003"}));
    // Today's first race track: YYYY-MM-DD_00001, after the older dates.
    const fs::path newTrack = base / "Projects" / projects[4];
    EXPECT_EQ(projects[4].size(), 16u);
    EXPECT_EQ(projects[4].substr(10), "_00001");
    EXPECT_TRUE(fs::is_regular_file(newTrack / "metaData.mdt"));
    EXPECT_TRUE(folderNames(base / "RecycleBin").empty());
    EXPECT_FALSE(fs::exists(base / "RecycleBin" / "2017-03-04_00002_vehicle"));
    EXPECT_TRUE(fs::is_regular_file(base / "Projects" / "notes.txt"));
}

TEST(EndToEnd, MalformedScriptStopsWithExitCodeTwo) {
    TempFolder base;
    EXPECT_EQ(runQuilloryScript(base.path(), "wait 1\nfly 3 4\n").exitCode, 2);
}
