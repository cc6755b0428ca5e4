// The three competition pages in-process: the preview square on a wide and on a tall page, the
// pointing finger over the three pressable pictures only, the entry saved where the child
// chose (".png" added, the dialog starting in the pictures folder and then in the last folder
// used), a cancelled dialog and a folder chosen as the file, and the two links (none in a kiosk).

#include "app/ProgramSettings.h"
#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "platform/FileChooser.h"
#include "platform/XdgFolders.h"
#include "projects/GCompetitionWidget.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/SaveMessages.h"
#include "support/TempFolder.h"
#include "ui/Cursor.h"
#include "ui/GIcon.h"
#include "ui/UiSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFlightSeconds = 0.6f;

// The opener is a plain function with no object to keep state in, so its list lives at namespace
// scope. It is shared by every test in the process and must be cleared before each one.
std::vector<std::string> openedDocuments;
// Launches nothing: the target is noted and success reported, so a link press can be checked by
// its text.
bool recordDocument(const std::string& target) {
    openedDocuments.push_back(target);
    return true;
}

// Answers every dialog with `answer` (none: cancelled) and keeps the requests it was given.
class AnsweringChooser : public FileChooser {
public:
    ChooserResult choose(const FileDialogRequest& request) override {
        // The request is kept before the answer is looked at, so cancelled dialogs count too.
        requests.push_back(request);
        if (!answer) {
            return {ChooserOutcome::Cancelled, {}};
        }
        // The path goes back exactly as the test gave it, with no extension added here. A ".png"
        // on the saved file therefore comes from the code under test.
        return {ChooserOutcome::Chosen, answer->string()};
    }

    std::optional<fs::path> answer;
    std::vector<FileDialogRequest> requests;
};

// The title also names the entry's folder and labels the trace, so it must differ between kinds
// and be valid as a folder name.
struct PageCase {
    NewProject kind;
    const char* title;
};
const PageCase kPages[] = {{NewProject::raceTrack, "Save racetrack file"},
                           {NewProject::vehicle, "Save vehicle file"},
                           {NewProject::sculpt, "Save sculpture file"}};

// Each test calls openPage() first, then presses through the driver and looks at what the chooser,
// the folder memory and the disk hold. The chooser and the memory belong to the fixture and are
// lent to the page by pointer, so they carry over when a test opens several pages in turn. A page
// reference is good only until app is reset.
class CompetitionPageTest : public ::testing::Test, public AppDriver {
protected:
    void SetUp() override { openedDocuments.clear(); }

    // A new project of `kind` in its editor with the competition page on show, saving through
    // `chooser` into the test's own memory of folders.
    GCompetitionWidget& openPage(NewProject kind) {
        start();
        // The opener is a member of the application, so it has to be set again for each one
        // started.
        app->documentOpener = &recordDocument;
        app->createProject(kind);
        frames(1, kFlightSeconds);
        GCompetitionWidget* page = nullptr;
        switch (kind) {
        case NewProject::raceTrack:
            app->trackEditor.chooseTab(GMapEditorWidget::competitionTab);
            page = &app->trackEditor.competitionPage;
            break;
        case NewProject::sculpt:
            app->sculptEditor.chooseTab(GSculptEditorWidget::printTab);
            page = &app->sculptEditor.printPage;
            break;
        // Any kind without a case of its own lands on the vehicle editor, which keeps page from
        // staying null. A new kind of project needs its own case.
        default:
            app->vehicleEditor.chooseTab(G3DModelEditorWidget::competitionTab);
            page = &app->vehicleEditor.competitionPage;
            break;
        }
        frames(1);
        // Both are replaced before any press, so that saving asks the test's chooser and remembers
        // folders in the test's memory.
        page->chooser = &chooser;
        page->entryFolders = &entryFolders;
        return *page;
    }
    void pressIn(const ViewportRect& area) {
        click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }

    AnsweringChooser chooser;
    EntryFolderMemory entryFolders;
    TempFolder saves;
};

} // namespace

TEST_F(CompetitionPageTest, ThePreviewIsASquareLeftOfTheMiddleOnWideAndTallPages) {
    GCompetitionWidget& page = openPage(NewProject::raceTrack);
    struct Case {
        ViewportRect laidOut;
        ViewportRect preview;
    };
    // The side is the smaller of the two rooms, and the right edge lies 30 left of the middle. For
    // 960 x 400 the height gives 400 - 130 = 270 and the width 450 - 66 = 384, so the square runs
    // from 450 - 270 = 180 to 450. For 400 x 700 the width gives 170 - 66 = 104 against 570, and
    // half of it either side of 351 makes 299 to 403.
    const Case cases[] = {
        // Wide: as high as the page less 130, from 66 below its top to 64 above its bottom.
        {{0, 0, 960, 400}, {180, 66, 450, 336}},
        {{6, 60, 954, 478}, {162, 126, 450, 414}},
        // Tall: as wide as there is room between 66 from the left and 30 short of the middle,
        // centred on the middle height (which sits one unit low).
        {{0, 0, 400, 700}, {66, 299, 170, 403}},
        {{100, 20, 500, 1020}, {166, 469, 270, 573}},
    };
    for (const Case& c : cases) {
        const ViewportRect& r = c.laidOut;
        SCOPED_TRACE(testing::Message()
                     << r.left << " " << r.top << " " << r.right << " " << r.bottom);
        page.layout(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(page.previewRect, c.preview);
        EXPECT_EQ(page.frameRect, (ViewportRect{r.left + 6, r.top + 6, r.right - 6, r.bottom - 4}));
        const int cx = (r.left + r.right) / 2;
        // This is the middle of the frame, not of the page: the frame is inset 6 at the top but 4
        // at the bottom. A page from 0 to 700 has its frame from 6 to 696, with its middle at 351.
        const int cy = (r.top + r.bottom + 2) / 2;
        EXPECT_EQ(page.textColumnX, cx + 30);
        EXPECT_EQ(page.saveArea, (ViewportRect{cx + 91, cy - 25, cx + 226, cy + 5}));
        EXPECT_EQ(page.emailAddressArea,
                  (ViewportRect{cx + 90, cy + 42, cx + 90 + page.emailAddressIcon->width(),
                                cy + 42 + page.emailAddressIcon->height()}));
        // The rules picture hangs from the page's bottom right corner, while the save button and
        // the address follow the middle. Sizes are read from the icons, so other artwork does not
        // upset the expected values.
        EXPECT_EQ(page.guidelinesArea, (ViewportRect{r.right - 16 - page.guidelinesIcon->width(),
                                                     r.bottom - 14 - page.guidelinesIcon->height(),
                                                     r.right - 16, r.bottom - 14}));
    }
}

TEST_F(CompetitionPageTest, TheFingerShowsOverTheThreePressablePicturesOnly) {
    GCompetitionWidget& page = openPage(NewProject::vehicle);
    // Cursors are compared by address, so these must point at the skin's own objects and not at
    // copies.
    const Cursor* finger = &uiSkin().cursorForefinger;
    const Cursor* arrow = &uiSkin().cursorArrow;
    const auto middle = [](const ViewportRect& r) {
        return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    struct Case {
        const char* where;
        std::pair<int, int> at;
        const Cursor* cursor;
    };
    const Case cases[] = {
        {"save", middle(page.saveArea), finger},
        {"e-mail address", middle(page.emailAddressArea), finger},
        {"rules", middle(page.guidelinesArea), finger},
        {"preview", middle(page.previewRect), arrow},
        {"intro", {page.textColumnX + 4, page.introY + 4}, arrow},
        // The save picture begins left of its button.
        {"save picture's left end", {page.textColumnX + 4, page.saveY + 12}, arrow},
        {"just left of the button", {page.saveArea.left - 1, page.saveArea.top + 5}, arrow},
    };
    for (const Case& c : cases) {
        moveTo(c.at.first, c.at.second);
        // The cursor is read only after a frame has run with the pointer at its new place.
        frames(1);
        EXPECT_EQ(currentCursor, c.cursor) << c.where;
    }
}

TEST_F(CompetitionPageTest, SavingWritesTheEntryWithPngAddedAndStartsNextTimeWhereItWent) {
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.title);
        GCompetitionWidget& page = openPage(p.kind);
        // The chooser and the memory outlive the application. Without this the second kind would
        // count the first one's requests and start in the first one's folder.
        chooser.requests.clear();
        entryFolders.lastFolder.reset();
        const fs::path folder = saves / p.title;
        fs::create_directories(folder);
        chooser.answer = folder / "my entry";

        const std::size_t failures =
            messagesWhile("could not be saved", [&] { pressIn(page.saveArea); });
        EXPECT_EQ(failures, 0u);
        ASSERT_EQ(chooser.requests.size(), 1u);
        const FileDialogRequest& asked = chooser.requests[0];
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, p.title);
        ASSERT_EQ(asked.filters.size(), 1u);
        EXPECT_EQ(asked.filters[0].label, "png Files (*.png)");
        EXPECT_EQ(asked.filters[0].pattern, "*.png");
        EXPECT_EQ(asked.defaultExtension, "png");
        // With nothing remembered the dialog starts in the pictures folder, or gets an empty path
        // when there is none.
        EXPECT_EQ(fs::path(asked.initialFolder), picturesFolder().value_or(fs::path()));

        const fs::path entry = folder / "my entry.png";
        ASSERT_TRUE(fs::is_regular_file(entry));
        EXPECT_FALSE(fs::exists(folder / "my entry"));
        const DecodeResult decoded = decodePng(entry.string(), false, false);
        EXPECT_TRUE(decoded.picture) << "the entry is a picture";

        // The next save starts where this one went.
        chooser.answer.reset();
        pressIn(page.saveArea);
        ASSERT_EQ(chooser.requests.size(), 2u);
        EXPECT_EQ(fs::path(chooser.requests[1].initialFolder), folder);
        // Ends this application before the next kind starts its own; page must not be used after
        // this.
        app.reset();
    }
}

TEST_F(CompetitionPageTest, ACancelledDialogChangesNothing) {
    GCompetitionWidget& page = openPage(NewProject::raceTrack);
    const fs::path folder = app->trackEditor.project->currentFolder();
    const std::vector<std::string> before = folderNames(folder);
    // The list of names would not show an existing file being rewritten, so the time of the last
    // write is compared as well.
    const auto writtenBefore = fs::last_write_time(folder / "metaData.mdt");
    chooser.answer.reset();
    const std::size_t messages = messagesWhile("Quillory:", [&] { pressIn(page.saveArea); });
    EXPECT_EQ(messages, 0u);
    EXPECT_EQ(chooser.requests.size(), 1u);
    EXPECT_TRUE(fs::is_empty(saves.path()));
    EXPECT_EQ(folderNames(folder), before);
    EXPECT_EQ(fs::last_write_time(folder / "metaData.mdt"), writtenBefore);
    EXPECT_FALSE(entryFolders.lastFolder);
}

TEST_F(CompetitionPageTest, AFolderChosenAsTheFileIsToldOnceAndNothingIsWritten) {
    GCompetitionWidget& page = openPage(NewProject::vehicle);
    const fs::path folder = saves / "entries";
    fs::create_directories(folder);
    // The second answer is the same folder with a trailing separator, which leaves the path
    // without a file name. Both must be refused alike.
    for (const fs::path& answer : {folder, folder / ""}) {
        SCOPED_TRACE(answer.string());
        chooser.answer = answer;
        const std::size_t failures =
            messagesWhile("could not be saved", [&] { pressIn(page.saveArea); });
        EXPECT_EQ(failures, 1u);
        EXPECT_TRUE(fs::is_empty(folder));
        // Catches an entry written beside the folder, such as "entries.png" from adding the
        // extension to the folder's name.
        EXPECT_EQ(folderNames(saves.path()), std::vector<std::string>{"entries"});
        // A failed save must not be remembered as the place to start next time.
        EXPECT_FALSE(entryFolders.lastFolder);
    }
}

TEST_F(CompetitionPageTest, TheLinksOpenTheAddressAndTheRulesButNotInAKiosk) {
    // The settings are shared by the whole process, so they are kept here and put back at the end
    // for the tests that follow.
    const ProgramSettings before = programSettings();
    for (const bool kiosk : {false, true}) {
        SCOPED_TRACE(kiosk ? "kiosk" : "desktop");
        ProgramSettings settings = before;
        settings.kiosk = kiosk;
        // Set before openPage(), so the application starts with the kiosk setting already in
        // force.
        setProgramSettings(settings);
        GCompetitionWidget& page = openPage(NewProject::sculpt);
        openedDocuments.clear();
        pressIn(page.emailAddressArea);
        pressIn(page.guidelinesArea);
        const std::vector<std::string> expected =
            kiosk ? std::vector<std::string>{}
                  : std::vector<std::string>{
                        "mailto:competition@quillory.org",
                        (dataFolder() / "Resources" / "InformationPack.pdf").string()};
        // Comparing the whole list checks the order too, and that one press opens one document.
        EXPECT_EQ(openedDocuments, expected);
        EXPECT_TRUE(chooser.requests.empty()) << "no link saves";
        app.reset();
    }
    setProgramSettings(before);
}
