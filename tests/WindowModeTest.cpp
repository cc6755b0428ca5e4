// Full screen, F11 and the kiosk: the real program under Xvfb (a 1920 x 1200 screen) for the
// window, and the application in-process for what the home screen offers.

#include "app/ProgramSettings.h"
#include "platform/OpenDocument.h"
#include "support/AppDriver.h"
#include "support/ProjectFixtures.h"
#include "support/RunQuillory.h"
#include "support/SettingsGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The user guide and website buttons on the 960 x 540 screen.
constexpr int kGuideX = 102, kGuideY = 321;
constexpr int kWebsiteX = 102, kWebsiteY = 423;
constexpr const char* kSwitch = "key down f11\nkey up f11\nwait 3\n";

std::string shot(const fs::path& path) {
    return "screenshot " + path.string() + "\n";
}

// Pixels of one colour in a rectangle of logical units.
int pixelsOf(const DecodedPicture& picture, int left, int top, int right, int bottom,
             ScreenshotPixel colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const ScreenshotPixel p = logicalPixel(picture, x, y);
            count += p.r == colour.r && p.g == colour.g && p.b == colour.b;
        }
    }
    return count;
}

constexpr ScreenshotPixel kClearGrey{161, 161, 161};
constexpr ScreenshotPixel kColumnBackground{240, 240, 240};

// The window really covers a 960 x 600 screen when the logo shows at its top left and the home
// button at its bottom left: a window left at its framed size would miss the top 60 units.
void expectDrawnOverTheWholeScreen(const DecodedPicture& picture, const std::string& what) {
    const int logo = (140 - 19) * (57 - 3);
    EXPECT_LT(pixelsOf(picture, 19, 3, 140, 57, kClearGrey), logo - 2000) << what;
    const int homeButton = 54 * 54;
    EXPECT_LT(pixelsOf(picture, 8, 540, 62, 594, kClearGrey), homeButton - 800) << what;
}

Names openedDocuments;
bool recordDocument(const std::string& target) {
    openedDocuments.push_back(target);
    return true;
}

} // namespace

TEST(WindowMode, FullScreenCoversTheScreenAndF11SwitchesTheFrameOnAndOff) {
    TempFolder base;
    linkRuntimeIcons(base.path());
    const fs::path shots = testOutputFolder("window");
    const std::string script = "wait 2\n" + shot(shots / "full-screen.png") + kSwitch +
                               shot(base / "framed.png") + kSwitch + shot(base / "again.png");
    QuilloryLaunch launch;
    launch.baseFolder = base.path();
    launch.options = {"--fullscreen"};
    launch.environment = {"XDG_CONFIG_HOME=" + (base / "config").string()};
    ASSERT_EQ(runQuilloryScript(base.path(), script, launch).exitCode, 0);

    struct Expected {
        fs::path file;
        int width, height;
    };
    for (const Expected& e :
         {Expected{shots / "full-screen.png", 1920, 1200},
          Expected{base / "framed.png", 1920, 1080}, Expected{base / "again.png", 1920, 1200}}) {
        const DecodedPicture picture = loadScreenshot(e.file);
        EXPECT_EQ(picture.width, e.width) << e.file;
        EXPECT_EQ(picture.height, e.height) << e.file;
    }
    expectDrawnOverTheWholeScreen(loadScreenshot(shots / "full-screen.png"), "--fullscreen");
    expectDrawnOverTheWholeScreen(loadScreenshot(base / "again.png"), "F11 twice");
}

TEST(WindowMode, AKioskStaysFullScreenWithoutTheGuideAndWebsiteButtons) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* settings; // the user's settings file
    };
    const Case cases[] = {{"--kiosk", {"--kiosk"}, ""},
                          {"kiosk = yes in the settings", {}, "kiosk = yes\n"}};
    for (const Case& c : cases) {
        TempFolder base;
        linkRuntimeIcons(base.path());
        fs::create_directories(base / "config" / "quillory");
        std::ofstream(base / "config" / "quillory" / "quillory.conf") << c.settings;
        const fs::path kiosk = testOutputFolder("window") / "kiosk.png";
        const std::string script = "wait 2\n" + shot(kiosk) + kSwitch + shot(base / "after.png");
        QuilloryLaunch launch;
        launch.baseFolder = base.path();
        launch.options = c.options;
        launch.environment = {"XDG_CONFIG_HOME=" + (base / "config").string()};
        const QuilloryRun run = runQuilloryScript(base.path(), script, launch);
        ASSERT_EQ(run.exitCode, 0) << c.what;
        EXPECT_TRUE(run.errors.empty()) << c.what << ": " << run.errors;

        const DecodedPicture picture = loadScreenshot(kiosk);
        ASSERT_EQ(picture.width, 1920) << c.what;
        ASSERT_EQ(picture.height, 1200) << c.what;
        expectDrawnOverTheWholeScreen(picture, c.what);
        EXPECT_EQ(loadScreenshot(base / "after.png").height, 1200) << c.what << ": F11 is ignored";
        // On the 960 x 600 screen the column's six rows are 78 units high from 66: the four
        // buttons that make projects show, the rows of the guide and the website are empty.
        const int rowArea = 164 * 68;
        for (int row = 0; row < 6; ++row) {
            const int top = 66 + 78 * row + 5;
            const int background = pixelsOf(picture, 20, top, 184, top + 68, kColumnBackground);
            if (row < 4) {
                EXPECT_LT(background, rowArea - 2000) << c.what << ": row " << row;
            } else {
                EXPECT_EQ(background, rowArea) << c.what << ": row " << row;
            }
        }
    }
}

TEST(WindowMode, TheWebsiteButtonOpensTheAddressTheSettingsGive) {
    ProgramSettings settings;
    settings.websiteAddress = "https://www.example.org/class4";
    const SettingsGuard guard(settings);
    AppDriver driver;
    driver.start();
    driver.app->documentOpener = &recordDocument;
    openedDocuments.clear();
    driver.click(kWebsiteX, kWebsiteY);
    EXPECT_EQ(openedDocuments, (Names{"https://www.example.org/class4"}));
}

TEST(WindowMode, AKioskOpensNoDocumentEvenWhereItsButtonsWould) {
    ProgramSettings settings;
    settings.kiosk = true;
    const SettingsGuard guard(settings);
    AppDriver driver;
    driver.start();
    driver.app->documentOpener = &recordDocument;
    openedDocuments.clear();
    driver.click(kGuideX, kGuideY);
    driver.click(kWebsiteX, kWebsiteY);
    EXPECT_TRUE(openedDocuments.empty());
    // And the desktop is handed nothing, whoever asks.
    refuseOpeningDocuments(true);
    EXPECT_FALSE(openDocument("https://www.quillory.org"));
    refuseOpeningDocuments(false);
}
