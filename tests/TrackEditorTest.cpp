// The track editor in-process: its tab rules, the flights into and out of the race, the race's
// countdown and clearing, the two-player result, and the picture page's loading, tile mode and
// zoom.

#include "gfx/PictureFiles.h"
#include "platform/AtomicFile.h"
#include "race/RaceCountdown.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/SaveMessages.h"
#include "support/Screenshot.h"
#include "support/TestAtlas.h"
#include "support/TrackEditorDriver.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using Tab = GMapEditorWidget::Tab;

struct Placed {
    int entry;
    float x, z;
};

class TrackEditorTest : public ::testing::Test, public TrackEditorDriver {
protected:
    void openNewTrack() { ASSERT_TRUE(TrackEditorDriver::openNewTrack()); }
    GMapPlayWidget& race() { return editor().racePage; }
    VehicleState& vehicle(int player) { return track().vehicleStates[player]; }

    void enterRace() {
        pressTab(Tab::raceTab);
        finishFlight();
        ASSERT_FALSE(race().tabTransitionActive);
    }
    // The countdown jumps to its last frame before "GO", and that frame passes: drawing
    // three seconds of frames would only make the test slow (the countdown's own timing is
    // tested on its own). False if "GO" did not come.
    bool untilGo() {
        RaceCountdown& countdown = race().countdown;
        countdown.timer = std::max(countdown.timer, RaceCountdown::kGoSeconds - 0.01f);
        frames(1);
        return countdown.keysEnabled();
    }
    // Makes exactly these route entries active, at these places.
    void placeRoute(std::initializer_list<Placed> entries) {
        for (RoutePoint& point : track().route) {
            point.active = false;
        }
        for (const Placed& placed : entries) {
            RoutePoint& point = track().route[static_cast<std::size_t>(placed.entry)];
            point.active = true;
            point.x = placed.x;
            point.z = placed.z;
        }
    }
    // Puts a vehicle on a route entry: one frame counts the checkpoints as the views are
    // drawn, the next decides the result from them.
    void visit(int player, int entry) {
        const RoutePoint& point = track().route[static_cast<std::size_t>(entry)];
        vehicle(player).position[0] = point.x;
        vehicle(player).position[2] = point.z;
        frames(2);
    }
    static bool isOrange(const Rgba& p) { return p.r > 200 && p.g > 100 && p.g < 200 && p.b < 80; }
};

} // namespace

TEST(RaceCountdown, ThreeTwoOneThenGoForASecondWithTheKeysFromGo) {
    RaceCountdown countdown;
    EXPECT_TRUE(countdown.keysEnabled()) << "no countdown, no waiting";
    countdown.start();
    const struct {
        float at; // seconds since the start
        int step;
        bool keys;
        bool running;
    } cases[] = {{0.0f, 0, false, true}, {0.99f, 0, false, true}, {1.0f, 1, false, true},
                 {2.5f, 2, false, true}, {3.0f, 3, true, true},   {3.99f, 3, true, true},
                 {4.0f, 3, true, false}};
    float now = 0.0f;
    int goes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        goes += countdown.advance(c.at - now) ? 1 : 0;
        now = c.at;
        EXPECT_EQ(countdown.currentStep(), c.step);
        EXPECT_EQ(countdown.keysEnabled(), c.keys);
        EXPECT_EQ(countdown.beforeGo(), !c.keys);
        EXPECT_EQ(countdown.running, c.running);
    }
    EXPECT_EQ(goes, 1) << "the race starts once";
    EXPECT_FALSE(countdown.advance(1.0f));

    // In frames of 0.02 s "GO" comes once, after 150 of them, however the sums round.
    countdown.start();
    int goFrame = -1;
    for (int frame = 1; frame <= 250; ++frame) {
        if (countdown.advance(0.02f)) {
            EXPECT_EQ(goFrame, -1);
            goFrame = frame;
        }
    }
    EXPECT_NEAR(goFrame, 150, 1);
    EXPECT_FALSE(countdown.running);
}

TEST_F(TrackEditorTest, TheTabOnShowChangesNothing) {
    openNewTrack();
    GMapEditorWidget& e = editor();
    EXPECT_EQ(e.currentPage, &e.picturePage);
    const std::vector<int> marksAtStart = e.tabBar.marks;
    EXPECT_EQ(marksAtStart, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    pressTab(Tab::pictureTab);
    EXPECT_EQ(e.currentPage, &e.picturePage);
    EXPECT_EQ(e.tabBar.selected, Tab::pictureTab);
    EXPECT_EQ(e.tabBar.marks, marksAtStart);
    EXPECT_FALSE(race().tabTransitionActive);
}

TEST_F(TrackEditorTest, TheRaceTabFliesIntoPlayerAsViewAndPressedAgainRestartsTheRace) {
    openNewTrack();
    placeRoute({{0, 0.5f, 0.2f}, {1, 0.5f, 0.6f}});
    const ViewportRect pictureView = editor().picturePage.trackViewRect();
    pressTab(Tab::raceTab);
    EXPECT_EQ(editor().currentPage, &race());
    EXPECT_EQ(editor().tabBar.selected, Tab::raceTab);
    ASSERT_TRUE(race().tabTransitionActive);
    EXPECT_EQ(track().viewMode, TrackViewMode::transition);
    EXPECT_EQ(track().camera.fromRect, pictureView);
    EXPECT_EQ(track().camera.toRect, race().viewA);
    // The vehicles wait on the start, and the countdown waits for the flight.
    EXPECT_FLOAT_EQ(vehicle(0).position[2], 0.2f);
    EXPECT_TRUE(race().countdown.running);
    EXPECT_EQ(race().countdown.timer, 0.0f);
    finishFlight();
    EXPECT_FALSE(race().tabTransitionActive);
    EXPECT_EQ(track().viewMode, TrackViewMode::race);
    EXPECT_GT(race().countdown.timer, 0.0f);

    ASSERT_TRUE(untilGo());
    key(Key::Up, true);
    frames(40);
    key(Key::Up, false);
    EXPECT_GT(vehicle(0).position[2], 0.25f) << "heading for entry 1";
    EXPECT_GT(vehicle(0).speed, 0.0f);

    pressTab(Tab::raceTab);
    EXPECT_FALSE(race().tabTransitionActive);
    EXPECT_EQ(editor().currentPage, &race());
    EXPECT_NEAR(vehicle(0).position[2], 0.2f, 1e-4f);
    EXPECT_EQ(vehicle(0).speed, 0.0f);
    EXPECT_TRUE(race().countdown.running);
    EXPECT_LT(race().countdown.timer, 0.05f);
}

TEST_F(TrackEditorTest, KeysWaitForGoAndGoClearsTheRaceBefore) {
    openNewTrack();
    placeRoute({{0, 0.5f, 0.2f}, {1, 0.5f, 0.6f}, {2, 0.5f, 0.9f}});
    track().onePlayer = false;
    // What an earlier race left: laps, a lap time and a winner.
    for (const int player : {0, 1}) {
        vehicle(player).lapsDone = 3;
        vehicle(player).lapTime = 12.0f;
        vehicle(player).hasPreviousLap = true;
    }
    race().result.raceFinished = true;
    enterRace();
    EXPECT_EQ(race().splitState, SplitState::split);

    // Before "GO" neither player's keys do anything, and the old race is left alone.
    key(Key::F, true);
    key(Key::Up, true);
    frames(40);
    EXPECT_TRUE(race().countdown.beforeGo());
    EXPECT_EQ(vehicle(0).speed, 0.0f);
    EXPECT_EQ(vehicle(1).speed, 0.0f);
    EXPECT_EQ(vehicle(0).lapsDone, 3);
    EXPECT_TRUE(race().result.raceFinished);

    ASSERT_TRUE(untilGo());
    for (const int player : {0, 1}) {
        EXPECT_EQ(vehicle(player).lapsDone, 0);
        EXPECT_LE(vehicle(player).lapTime, 0.021f);
        EXPECT_FALSE(vehicle(player).hasPreviousLap);
    }
    EXPECT_FALSE(race().result.raceFinished);
    frames(10);
    // A (left) accelerates with F, B (right) with the up arrow.
    EXPECT_GT(vehicle(0).speed, 0.0f);
    EXPECT_GT(vehicle(1).speed, 0.0f);
    key(Key::F, false);
    key(Key::Up, false);
    // "GO" goes after its second.
    frames(50);
    EXPECT_FALSE(race().countdown.running);
}

TEST_F(TrackEditorTest, LeavingTheRaceKeepsItOnShowUntilTheCameraIsBack) {
    openNewTrack();
    enterRace();
    pressTab(Tab::pictureTab);
    EXPECT_EQ(editor().currentPage, &race());
    ASSERT_TRUE(race().tabTransitionActive);
    EXPECT_EQ(race().tabTransitionAction, GMapPlayWidget::TabTransitionAction::leaveRace);
    EXPECT_EQ(editor().tabBar.selected, Tab::pictureTab);
    EXPECT_EQ(track().camera.fromRect, race().viewA);
    EXPECT_EQ(track().camera.toRect, editor().picturePage.trackViewRect());

    // Presses still go to the race page: the picture page's tile toggle does not switch.
    const GIconButtonWidget& toggle = editor().picturePage.tileToggle;
    click((toggle.left + toggle.right) / 2, (toggle.top + toggle.bottom) / 2);
    EXPECT_FALSE(track().repeatingTile);

    finishFlight();
    EXPECT_FALSE(race().tabTransitionActive);
    EXPECT_EQ(editor().currentPage, &editor().picturePage);
    frames(1);
    EXPECT_EQ(track().viewMode, TrackViewMode::fly);
}

TEST_F(TrackEditorTest, ATabPressedWhileTheCameraFliesIsChosenWhenItLands) {
    openNewTrack();
    pressTab(Tab::raceTab);
    pressTab(Tab::pictureTab);
    EXPECT_EQ(race().tabTransitionAction, GMapPlayWidget::TabTransitionAction::enterRace);
    EXPECT_EQ(editor().currentPage, &race());
    finishFlight();
    EXPECT_TRUE(race().tabTransitionActive);
    EXPECT_EQ(race().tabTransitionAction, GMapPlayWidget::TabTransitionAction::leaveRace);
    EXPECT_EQ(editor().tabBar.selected, Tab::pictureTab);

    // And on the way out: the race tab takes the camera back in once it has landed.
    pressTab(Tab::raceTab);
    finishFlight();
    EXPECT_EQ(editor().currentPage, &race());
    EXPECT_TRUE(race().tabTransitionActive);
    EXPECT_EQ(race().tabTransitionAction, GMapPlayWidget::TabTransitionAction::enterRace);
    finishFlight();
    EXPECT_FALSE(race().tabTransitionActive);
    EXPECT_EQ(editor().currentPage, &race());
}

TEST_F(TrackEditorTest, OnlyTheFlightIsDrawnWhereThePictureScreensPanelWas) {
    openNewTrack();
    const ViewportRect view = editor().picturePage.trackViewRect();
    const ViewportRect page = editor().pageRect;
    ASSERT_LT(view.right + 40, page.right);
    for (const int tab : {Tab::raceTab, Tab::pictureTab}) {
        SCOPED_TRACE(tab);
        pressTab(tab);
        frames(2, 0.05f);
        ASSERT_TRUE(race().tabTransitionActive);
        // The band right of the flight, where the picture page's panel stands: no black there.
        int dark = 0;
        for (int y = page.top + 20; y < page.bottom - 20; y += 10) {
            for (int x = page.right - 30; x < page.right - 10; ++x) {
                const Rgba p = readLogicalPixel(x, y);
                dark += p.r < 60 && p.g < 60 && p.b < 60 ? 1 : 0;
            }
        }
        EXPECT_EQ(dark, 0);
        finishFlight();
    }
}

TEST_F(TrackEditorTest, BothPlayersLapBarsShowTheSameTimeAtTheSameLength) {
    openNewTrack();
    track().onePlayer = false;
    enterRace();
    ASSERT_TRUE(untilGo());
    for (const int player : {0, 1}) {
        vehicle(player).lapTime = 20.0f;
        vehicle(player).previousLapTime = 30.0f;
        vehicle(player).hasPreviousLap = true;
    }
    frames(1, 0.0f);
    for (const int bar : {0, 1}) {
        SCOPED_TRACE(bar);
        const GProgressBarWidget& a = race().lapBars[static_cast<std::size_t>(bar)];
        const GProgressBarWidget& b = race().lapBars[static_cast<std::size_t>(3 + bar)];
        EXPECT_GT(a.filledRight() - a.left, 20);
        EXPECT_EQ(a.filledRight() - a.left, b.filledRight() - b.left);
        EXPECT_EQ(a.right - a.left, b.right - b.left);
        // The tab bar covers the strip below the right-hand view: B's bars stand clear of it.
        const GThumbnailBarWidget& tabs = editor().tabBar;
        EXPECT_TRUE(b.bottom <= tabs.top || b.right <= tabs.left) << b.top << " " << b.right;
    }
}

TEST_F(TrackEditorTest, TheFirstToFinishWinsAndALaterFinisherLoses) {
    openNewTrack();
    placeRoute({{0, 0.5f, 0.5f}, {1, 0.25f, 0.25f}, {2, 0.75f, 0.25f}});
    track().onePlayer = false;
    track().lapCount = 2;
    enterRace();
    ASSERT_TRUE(untilGo());
    frames(1);

    const auto texts = [this] {
        RaceTexts collected;
        race().collectRaceTexts(collected);
        std::vector<std::string> lines;
        for (int i = 0; i < collected.count; ++i) {
            lines.emplace_back(collected.lines[static_cast<std::size_t>(i)].text.data());
        }
        return lines;
    };
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Position 1", "Lap 1 of 2", "Position 2", "Lap 1 of 2"}));
    // B takes the first checkpoint and leads.
    visit(1, 1);
    EXPECT_EQ(race().result.leader, 1);
    EXPECT_EQ(texts()[0], "Position 2");

    // A drives two laps first: the winner.
    for (int lap = 0; lap < 2; ++lap) {
        visit(0, 1);
        visit(0, 2);
    }
    EXPECT_EQ(vehicle(0).lapsDone, 2);
    ASSERT_TRUE(race().result.raceFinished);
    EXPECT_EQ(race().result.winner, 0);
    RaceTexts finished;
    race().collectRaceTexts(finished);
    ASSERT_EQ(finished.count, 1);
    const RaceText& winner = finished.lines[0];
    EXPECT_STREQ(winner.text.data(), "WINNER");
    EXPECT_EQ(winner.x, race().viewA.right - 21);
    EXPECT_EQ(winner.y, race().innerRect.bottom - 38);

    // B finishes later and loses.
    visit(1, 2);
    visit(1, 1);
    visit(1, 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"WINNER", "LOSER"}));
    RaceTexts both;
    race().collectRaceTexts(both);
    EXPECT_EQ(both.lines[1].x, race().viewB.right - 21);
    EXPECT_EQ(race().result.winner, 0);

    // "WINNER" shows in orange at its place in A's view: right-aligned at x, from y down.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> window = readWindowPixels(width, height);
    int orange = 0;
    for (int y = 2 * winner.y; y < 2 * (winner.y + 15); ++y) {
        for (int x = 2 * (winner.x - 60); x < 2 * winner.x; ++x) {
            const std::uint8_t* p = &window[(static_cast<std::size_t>(y) * width + x) * 4];
            orange += isOrange({p[0], p[1], p[2], p[3]}) ? 1 : 0;
        }
    }
    EXPECT_GT(orange, 50);
    ASSERT_TRUE(saveScreenshot("trackeditor", "race-split"));
}

TEST_F(TrackEditorTest, APictureIsCentredACancelRewritesTheFilesAndABadFileChangesNothing) {
    openNewTrack();
    GMapImageWidget& page = editor().picturePage;
    const fs::path folder = track().currentFolder();
    const fs::path photo = base / "photo.jpg";
    writeFile(photo, encodeJpeg(photoLikePicture(1000, 600), 1000, 600, TJPF_RGB, TJSAMP_444));

    EXPECT_TRUE(page.importPicture(photo.string()));
    ASSERT_EQ(track().picture.width, 1024);
    ASSERT_EQ(track().picture.height, 1024);
    EXPECT_EQ(track().heightsSingle.sourceRect[2], 1024);
    // Transparent black above the picture, the photo from row 212 and column 12.
    const auto pixel = [this](int x, int y) {
        return &track().picture.pixels[(static_cast<std::size_t>(y) * 1024 + x) * 4];
    };
    EXPECT_EQ(pixel(500, 100)[3], 0);
    EXPECT_EQ(pixel(500, 300)[3], 255);
    EXPECT_NEAR(pixel(12, 212)[0], 60, 12);
    EXPECT_NEAR(pixel(1011, 212)[0], 220, 12);
    for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    frames(2);
    ASSERT_TRUE(saveScreenshot("trackeditor", "picture-page"));
    // The panel stays light beside a picture whose corner is transparent.
    const Rgba panel = readLogicalPixel(page.panelRect.left + 100, page.panelRect.top + 150);
    EXPECT_EQ(panel.r, 245);
    EXPECT_EQ(panel.b, 245);

    // A cancelled dialog leaves the landscape as it was; the three files are written again all
    // the same.
    const std::vector<std::uint8_t> before = track().picture.pixels;
    const auto removeFiles = [&folder] {
        for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
            fs::remove(folder / name);
        }
    };
    removeFiles();
    EXPECT_FALSE(page.importPicture(std::nullopt));
    EXPECT_EQ(track().picture.pixels, before);
    for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    // A file that is no picture changes nothing at all, and the child is told.
    writeFile(base / "broken.jpg", Bytes(300, 7));
    for (const fs::path& path : {base / "broken.jpg", base / "notes.txt"}) {
        removeFiles();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(page.importPicture(path.string()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said,
                  "Quillory: " +
                      pictureProblemSentence(path.string(), decodePicture(path.string()).problem) +
                      "\n");
        EXPECT_EQ(track().picture.pixels, before);
        EXPECT_TRUE(fs::is_empty(folder)) << path;
    }
}

TEST_F(TrackEditorTest, EveryBadPictureFileIsExplainedInOneSentenceAndChangesNothing) {
    openNewTrack();
    GMapImageWidget& page = editor().picturePage;
    const fs::path drawing = base / "drawing.png";
    writeFile(drawing, encodePng(Bytes(40 * 30 * 4, 200), 40, 30));
    ASSERT_TRUE(page.importPicture(drawing.string()));
    const fs::path folder = track().currentFolder();
    const auto files = [&folder] {
        std::vector<std::string> contents;
        for (const char* name : {"metaData.mdt", "landscape.png", "landscapeThumbnail.png"}) {
            contents.push_back(readFileBytes(folder / name));
        }
        return contents;
    };
    const std::vector<std::string> saved = files();
    const std::vector<std::uint8_t> pixels = track().picture.pixels;

    const std::string text = "Dear diary, today I drew a race track.";
    const Bytes png = encodePng(rgbaNoise(64, 64), 64, 64);
    const struct {
        const char* name;
        Bytes content;
        PictureProblem problem;
    } cases[] = {
        {"diary.png", Bytes(text.begin(), text.end()), PictureProblem::NotAPicture},
        {"empty.png", {}, PictureProblem::Empty},
        {"cut.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
         PictureProblem::Truncated},
        {"bad-crc.png", pngWithBadChecksum(png), PictureProblem::Damaged},
        {"print.jpg", encodeJpeg(Bytes(8 * 8 * 4, 100), 8, 8, TJPF_CMYK, TJSAMP_444),
         PictureProblem::PrintColours},
        {"wide.png", pngClaimingSize(16384, 4096), PictureProblem::TooLarge},
    };
    for (const auto& c : cases) {
        const fs::path path = base / c.name;
        writeFile(path, c.content);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(page.importPicture(path.string())) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Quillory: " + pictureProblemSentence(path.string(), c.problem) + "\n");
        EXPECT_EQ(track().picture.pixels, pixels) << c.name;
        EXPECT_TRUE(files() == saved) << c.name;
    }
}

TEST_F(TrackEditorTest, TheTileToggleSwitchesAndSavesAndTheZoomSliderSetsTheDistance) {
    openNewTrack();
    GMapImageWidget& page = editor().picturePage;
    track().activeHeights().raise(0.5f, 0.5f, 0.2f, 0.1f, false);
    const GHeightGrid single = track().heightsSingle;
    const GIconButtonWidget& toggle = page.tileToggle;
    const int x = (toggle.left + toggle.right) / 2;
    const int y = (toggle.top + toggle.bottom) / 2;
    const fs::path metaData = track().currentFolder() / "metaData.mdt";
    for (const bool repeating : {true, false}) {
        click(x, y);
        EXPECT_EQ(track().repeatingTile, repeating);
        EXPECT_EQ(track().roadMask.wrap, repeating);
        EXPECT_EQ(toggle.state, repeating ? 1 : 0);
        GMapProject saved;
        ASSERT_TRUE(saved.loadStream(metaData, true));
        EXPECT_EQ(saved.repeatingTile, repeating);
    }
    EXPECT_EQ(track().heightsSingle.positions, single.positions);

    // Left is far, right is near: 0.9 and 0.45 times 3 over a single landscape.
    const GSliderBarWidget& slider = page.zoom.slider.bar;
    const int sliderY = (slider.top + slider.bottom) / 2;
    click(slider.trackStart, sliderY);
    EXPECT_FLOAT_EQ(track().camera.orbitDistance, 2.7f);
    click(slider.trackEnd, sliderY);
    EXPECT_FLOAT_EQ(track().camera.orbitDistance, 1.35f);
    EXPECT_FALSE(page.zoom.dragging());
    // A drag follows the pointer until it is let go.
    press(slider.trackStart, sliderY);
    moveTo((slider.trackStart + slider.trackEnd) / 2, sliderY);
    frames(1);
    EXPECT_NEAR(track().camera.orbitDistance, 2.025f, 0.02f);
    release((slider.trackStart + slider.trackEnd) / 2, sliderY);
    EXPECT_FALSE(page.zoom.dragging());
}

TEST_F(TrackEditorTest, SavesThatFailAfterGesturesAreToldOnceAndLeaveTheOldFileWhole) {
    openNewTrack();
    GMapImageWidget& page = editor().picturePage;
    const fs::path metaData = track().currentFolder() / "metaData.mdt";
    const auto bytes = [&metaData] {
        std::ifstream file(metaData, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto toggle = [&] {
        const GIconButtonWidget& button = page.tileToggle;
        click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    };
    const std::string saved = bytes();
    ASSERT_FALSE(saved.empty());

    // A full disk: two gestures, one message, the file as it was, the change still on screen.
    const std::size_t told = saveFailuresToldWhile([&] {
        setAtomicWriteByteBudgetForTesting(0);
        toggle();
        toggle();
        toggle();
        setAtomicWriteByteBudgetForTesting(std::nullopt);
    });
    EXPECT_EQ(told, 1u);
    EXPECT_TRUE(bytes() == saved);
    EXPECT_TRUE(track().repeatingTile);

    // Room again: the gestures save (the second leaves the tile repeating); a later failure is
    // told again.
    EXPECT_EQ(saveFailuresToldWhile([&] {
                  toggle();
                  toggle();
              }),
              0u);
    EXPECT_TRUE(bytes() != saved);
    EXPECT_EQ(saveFailuresToldWhile([&] {
                  setAtomicWriteByteBudgetForTesting(0);
                  toggle();
                  setAtomicWriteByteBudgetForTesting(std::nullopt);
              }),
              1u);
}

TEST_F(TrackEditorTest, APackedTrackPictureLoadsAsAWholeTrackWithItsVehicles) {
    openNewTrack();
    const fs::path photo = base / "photo.jpg";
    writeFile(photo, encodeJpeg(photoLikePicture(300, 200), 300, 200, TJPF_RGB, TJSAMP_444));
    ASSERT_TRUE(editor().picturePage.importPicture(photo.string()));
    // A vehicle with a little mesh, chosen by player A and standing on the track as a building.
    app->createProject(NewProject::vehicle);
    auto* made = static_cast<G3DModelProject*>(app->projectLists.projects.back().get());
    ASSERT_EQ(made->kind, ProjectKind::Vehicle);
    made->addVertex({-0.3f, -0.2f, 0.0f});
    made->addVertex({0.3f, -0.2f, 0.0f});
    made->addVertex({0.0f, 0.2f, 0.2f});
    made->addTriangle(0, 0, 1, 2);
    ASSERT_TRUE(made->saveMetaData() && made->savePicture() && made->saveThumbnail());
    GMapProject& original = track();
    original.vehicleStates[0].vehicleId = made->identity();
    auto building = std::make_unique<Building>();
    building->modelId = made->identity();
    building->x = 0.4f;
    building->z = 0.6f;
    building->scale = 0.1f;
    original.buildings.push_back(std::move(building));
    original.relinkBuildings();
    original.lapCount = 3;
    original.hasRecord = true;
    original.recordLapTime = 9.5f;
    const fs::path packed = base / "entry.png";
    ASSERT_TRUE(original.writePackedPicture(packed));
    const std::vector<std::uint8_t> originalPicture = original.picture.pixels;

    // Home, a second new track, and the packed picture loaded on its picture page.
    click(35, 507);
    frames(1, kFlightSeconds);
    app->createProject(NewProject::raceTrack);
    frames(1, kFlightSeconds);
    ASSERT_NE(&track(), &original);
    const std::size_t listed = app->projectLists.projects.size();
    const std::size_t folders = folderNames(base / "Projects").size();

    // A damaged copy (the stream's length beyond the picture) changes nothing.
    DecodeResult image = decodePng(packed.string(), false, false);
    ASSERT_TRUE(image.picture);
    DecodedPicture damaged = *image.picture;
    // Packed row 0 is the bottom row of the PNG: its bytes 7..10 are the stream's length.
    std::uint8_t* length =
        &damaged.pixels[static_cast<std::size_t>(damaged.height - 1) * damaged.width * 4 + 7];
    std::memset(length, 0x7f, 4);
    const fs::path broken = base / "broken.png";
    ASSERT_TRUE(savePng(broken.string(), damaged.pixels.data(), damaged.width, damaged.height));
    const std::vector<std::uint8_t> plainPicture = track().picture.pixels;
    EXPECT_FALSE(editor().picturePage.importPicture(broken.string()));
    EXPECT_EQ(app->projectLists.projects.size(), listed);
    EXPECT_EQ(folderNames(base / "Projects").size(), folders);
    EXPECT_EQ(track().picture.pixels, plainPicture);
    EXPECT_EQ(track().buildingCount(), 0);

    ASSERT_TRUE(editor().picturePage.importPicture(packed.string()));
    ASSERT_EQ(app->projectLists.projects.size(), listed + 1);
    EXPECT_EQ(folderNames(base / "Projects").size(), folders + 1);
    auto& copy = static_cast<G3DModelProject&>(*app->projectLists.projects.back());
    EXPECT_NE(copy.identity(), made->identity());
    EXPECT_EQ(copy.firstGroupTriangles(), 1);
    EXPECT_EQ(track().picture.pixels, originalPicture);
    ASSERT_EQ(track().buildingCount(), 1);
    EXPECT_EQ(track().buildings[0]->model, &copy);
    EXPECT_EQ(track().vehicleStates[0].vehicleId, copy.identity());
    EXPECT_EQ(track().recordLapTime, 9.5f);

    // The race finds the unpacked vehicle for player A.
    enterRace();
    EXPECT_EQ(vehicle(0).vehicleIndex, static_cast<int>(listed));
}
