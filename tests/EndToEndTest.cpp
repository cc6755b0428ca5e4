#include "support/RunQuillory.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(EndToEnd, ScreenshotShowsTheClearColourAndWhatWasDrawn) {
    TempFolder base;
    const std::filesystem::path shot = testOutputFolder("screens") / "first-frame.png";
    std::filesystem::remove(shot);
    const QuilloryRun run = runQuilloryScript(base.path(), "wait 2\n"
                                                           "click 700 400\n"
                                                           "screenshot " +
                                                               shot.string() + "\n");
    ASSERT_EQ(run.exitCode, 0);
    const DecodedPicture picture = loadScreenshot(shot);
    ASSERT_EQ(picture.width, 1920);
    ASSERT_EQ(picture.height, 1080);

    const ScreenshotPixel background = logicalPixel(picture, 900, 500);
    EXPECT_EQ(background.r, 161);
    EXPECT_EQ(background.g, 161);
    EXPECT_EQ(background.b, 161);
    // The press left its marker where it landed.
    const ScreenshotPixel marker = logicalPixel(picture, 700, 400);
    EXPECT_EQ(marker.r, 255);
    EXPECT_EQ(marker.g, 255);
    EXPECT_EQ(marker.b, 255);
}

TEST(EndToEnd, MalformedScriptStopsWithExitCodeTwo) {
    TempFolder base;
    EXPECT_EQ(runQuilloryScript(base.path(), "wait 1\nfly 3 4\n").exitCode, 2);
}
