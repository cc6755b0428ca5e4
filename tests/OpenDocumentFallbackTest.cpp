/*
 * Checks what a user is told when a file, mail link or web address cannot be opened. The first
 * test calls unopenedDocumentMessage directly and looks for phrases that must or must not stand in
 * its text. The second gives the application a fake documentOpener and counts the messages shown,
 * first for a direct openDocument call and then for a click on the home screen's guide button.
 */
#include "app/GApplication.h"
#include "app/Settings.h"
#include "platform/OpenDocument.h"
#include "support/AppDriver.h"
#include "support/SaveMessages.h"
#include "support/SettingsGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The home screen's user guide button, on the 960 x 540 screen.
constexpr int kGuideX = 102, kGuideY = 372;

// Both fake openers ignore their target, so the outcome is fixed and no viewer or browser starts.
// They are plain functions because the case table below holds them as function pointers.
bool nothingOpens(const std::string&) {
    return false;
}
bool everythingOpens(const std::string&) {
    return true;
}

} // namespace

TEST(OpenDocumentFallback, TheMessageSaysWhereToFindWhatCouldNotBeOpened) {
    TempFolder folder;
    // The space in this folder name becomes %20 in the file URI, so the URI case can prove that
    // the message shows the decoded path.
    const fs::path resources = folder / "my documents" / "Resources";
    fs::create_directories(resources);
    std::ofstream(resources / "InformationPack.pdf") << "%PDF-1.4";
    const std::string pack = (resources / "InformationPack.pdf").string();
    // Only the path is made: this file is never written, which is what calls for the "not there"
    // wording.
    const std::string missing = (resources / "UserGuide.pdf").string();

    const struct {
        const char* what;
        std::string target;
        std::vector<std::string> said;    // each must stand in the message
        std::vector<std::string> notSaid; // none may
    } cases[] = {
        {"a file that is there",
         pack,
         {"\"InformationPack.pdf\"", "in the folder " + resources.string() + ".",
          "open it yourself"},
         {"not there"}},
        {"the same file as a file:// URI",
         fileUri(pack),
         {"\"InformationPack.pdf\"", "in the folder " + resources.string() + "."},
         {"%20", "file://"}},
        {"a file that is missing",
         missing,
         {"\"UserGuide.pdf\"", resources.string(), "it is not there", "install Quillory again"},
         {"open it yourself"}},
        {"an e-mail link",
         "mailto:competition@quillory.org?subject=Our%20entry",
         {"e-mail program", "Write an e-mail to competition@quillory.org with"},
         {"mailto:", "subject"}},
        {"a web address",
         "https://www.quillory.org/teachers",
         {"web browser", "https://www.quillory.org/teachers"},
         {"e-mail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = unopenedDocumentMessage(c.target);
        for (const std::string& part : c.said) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        for (const std::string& part : c.notSaid) {
            EXPECT_EQ(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(OpenDocumentFallback, TheApplicationSaysItOnceOnlyWhenNothingOpenedAndNeverInAKiosk) {
    const std::string guide = "Resources/UserGuide.pdf";
    // The kiosk row uses the failing opener, so its silence cannot come from a successful opening.
    const struct {
        const char* what;
        bool (*opener)(const std::string&);
        bool kiosk;
        bool opened;      // what openDocument answers
        std::size_t told; // messages shown for one press on the guide button
    } cases[] = {
        {"the desktop opened it", &everythingOpens, false, true, 0},
        {"nothing could open it", &nothingOpens, false, false, 1},
        {"a kiosk refuses on purpose", &nothingOpens, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSettings settings;
        settings.kiosk = c.kiosk;
        // Made before the driver, so the settings are ready when it starts; locals are destroyed
        // in reverse order, so the guard also outlives it.
        const SettingsGuard guard(settings);
        AppDriver driver;
        driver.start();
        driver.app->documentOpener = c.opener;
        // Starts as the opposite of the expected answer, so the check fails if openDocument is
        // never called.
        bool answer = !c.opened;
        const std::size_t told = messagesWhile(
            "Quillory could not", [&] { answer = driver.app->openDocument(kMakerWebsiteAddress); });
        EXPECT_EQ(answer, c.opened);
        EXPECT_EQ(told, c.told);
        // The home screen's guide button goes the same way, and names the guide's folder.
        const std::size_t guideTold = messagesWhile((driver.base / "Resources").string(),
                                                    [&] { driver.click(kGuideX, kGuideY); });
        EXPECT_EQ(guideTold, c.told);
    }
}
