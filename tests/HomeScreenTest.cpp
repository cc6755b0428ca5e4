/*
 * Runs the application in-process and works its home screen as a user would, with clicks, drags
 * and a set number of frames, then compares widgets, project lists, folders and pixels with the
 * expected result. A test first makes its project folders under the base folder and then calls
 * start, which lists them. Pages change by sliding, and projects fly between their tiles or
 * buttons and the editors, so tests let frames pass before they look at the outcome. Click
 * positions are in logical units and hold for one screen size.
 */
#include "app/GApplication.h"
#include "app/Settings.h"
#include "platform/BaseFolder.h"
#include "sculpt/GSculptProject.h"
#include "support/AppDriver.h"
#include "support/GLTestContext.h"
#include "support/ProjectFixtures.h"
#include "support/TempFolder.h"
#include "track/GMapEditorWidget.h"
#include "track/GMapProject.h"
#include "ui/Cursor.h"
#include "ui/GIcon.h"
#include "ui/PointerModel.h"
#include "ui/ScreenMetrics.h"
#include "ui/UiSkin.h"
#include "vehicle/G3DModelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Logical places on the 960 x 540 screen.
constexpr int kHomeX = 35, kHomeY = 507;
constexpr int kManageTabX = 880, kRecycleTabX = 929, kTabY = 509;
// This point lies in the first row of the button column, which spans x 12 to 192 and y 66 to 134.
// The fixed click positions in these tests have to move along with any change of the layout.
constexpr int kNewTrackX = 102, kNewTrackY = 117;

// The recorder is a free function that cannot reach the fixture, so its list lives outside too.
// SetUp empties it, or one test would see the documents of another.
std::vector<std::string> openedDocuments;
bool recordDocument(const std::string& target) {
    openedDocuments.push_back(target);
    return true;
}

// The application in-process, recording the documents it would open.
struct HomeScreenFixture : ::testing::Test, AppDriver {
    // The application is not started here, because the folders a test makes have to be on disk
    // before start lists them.
    void SetUp() override { openedDocuments.clear(); }

    void start() {
        // The inherited start creates app, so the recorder can be set only after it.
        AppDriver::start();
        app->documentOpener = &recordDocument;
    }
    GHomeScreenWidget& home() { return app->homeScreen; }
    GHomeScreenProjectSelectorWidget& selector() { return app->homeScreen.projectSelector; }
    GHomeScreenDeleteAndCopyWidget& manage() { return app->homeScreen.deleteAndCopy; }
    // Slides take at most a second: 50 frames and a few more.
    void finishSlide() { frames(55); }
    // A failed ASSERT inside a helper leaves the helper but not the test that called it, so after
    // a failed change of page the test carries on from the wrong page.
    void goToManagePage() {
        click(kManageTabX, kTabY);
        finishSlide();
        ASSERT_EQ(home().currentPage, &manage());
    }
    void goToRecycleBin() {
        click(kRecycleTabX, kTabY);
        finishSlide();
        ASSERT_EQ(home().currentPage, &home().recycleBin);
    }
    static ViewportRect centreOf(const ViewportRect& r) {
        // The result is a rectangle without area, its left equal to its right and its top to its
        // bottom. Tests use it both as a click point and as the spot from which a new project
        // grows.
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        return {x, y, x, y};
    }
    // The names keep the order of the list, which can differ from the sorted order of the folders
    // once a project has been restored.
    Names listed(const std::vector<std::unique_ptr<GProject>>& list) const {
        Names names;
        for (const auto& project : list) {
            names.push_back(project->folderName());
        }
        return names;
    }
};

} // namespace

TEST_F(HomeScreenFixture, LayoutKeepsTheMinimumHalvesAndPlacesHomeButtonAndLogo) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle"});
    start();
    // A missing logo gives a width of 0 and fails the next check instead of dereferencing a null
    // pointer.
    const int logoWidth = app->logoIcon != nullptr ? app->logoIcon->width() : 0;
    ASSERT_GT(logoWidth, 0);
    const struct {
        int width, height; // window pixels
        int w, h;          // logical size laid out
    } cases[] = {{1920, 1080, 960, 540},
                 {400, 300, 260, 260},
                 {1001, 777, 500, 388},
                 {520, 2000, 260, 1000}};
    // The logical size is half the window's, rounded down and at least 260 each way. A window of
    // 400 x 300 halves to 200 x 150 and is raised to 260 x 260, while 1001 x 777 becomes 500 x
    // 388.
    for (const auto& c : cases) {
        app->layout(0, 0, c.width, c.height);
        EXPECT_EQ(app->right, c.w) << c.width;
        EXPECT_EQ(app->bottom, c.h) << c.height;
        EXPECT_EQ(app->screenRect.top, GApplication::kTopBarHeight);
        EXPECT_EQ(app->screenRect.right, c.w);
        EXPECT_EQ(app->screenRect.bottom, c.h);
        EXPECT_EQ(home().right, c.w);
        EXPECT_EQ(home().top, 54);
        EXPECT_EQ(app->homeButton.left, 8);
        EXPECT_EQ(app->homeButton.right, 62);
        // The home button is placed from the bottom edge and the logo from the top. At the
        // smallest height of 260 the button spans 200 to 254.
        EXPECT_EQ(app->homeButton.top, c.h - 60);
        EXPECT_EQ(app->homeButton.bottom, c.h - 6);
        EXPECT_EQ(app->logoButton.left, 19);
        EXPECT_EQ(app->logoButton.top, 3);
        EXPECT_EQ(app->logoButton.right, 19 + logoWidth);
        EXPECT_EQ(app->logoButton.bottom, 60);
        // Every size draws, however small the grid becomes.
        frames(1);
        EXPECT_EQ(home().currentPage, &selector());
    }
}

TEST_F(HomeScreenFixture, HomePageAreasFollowTheScreen) {
    start();
    // Screen (0, 54, 960, 540): page frame, tab bar and its wider press strip.
    EXPECT_EQ(home().pageRect.left, 6);
    EXPECT_EQ(home().pageRect.top, 60);
    EXPECT_EQ(home().pageRect.right, 954);
    EXPECT_EQ(home().pageRect.bottom, 480);
    EXPECT_EQ(home().tabBar.left, 856);
    EXPECT_EQ(home().tabBar.bottom, 539);
    EXPECT_EQ(home().tabStrip.left, 806);
    EXPECT_EQ(home().tabStrip.right, 960);
    // The selector: page less 2 at the bottom, inset by 6, 6, 6 and 4, a 180-unit column.
    EXPECT_EQ(selector().innerRect.left, 12);
    EXPECT_EQ(selector().innerRect.bottom, 474);
    EXPECT_EQ(selector().grid.gridRect.left, 192);
    EXPECT_EQ(selector().grid.gridRect.right, 948);
    // Six buttons share the column's 408 units evenly, each filling its row.
    const GIconButtonWidget* column[] = {
        &selector().newRaceTrackButton,       &selector().newModelButton,
        &selector().newTemplateVehicleButton, &selector().newSculptButton,
        &selector().userGuideButton,          &selector().websiteButton};
    // Each row is 68 units high and ends where the next begins; the third, for example, runs from
    // 202 to 270.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(column[i]->top, 66 + 408 * i / 6);
        EXPECT_EQ(column[i]->bottom, 66 + 408 * (i + 1) / 6);
        EXPECT_EQ(column[i]->left, 12);
        EXPECT_EQ(column[i]->right, 192);
        EXPECT_TRUE(column[i]->visible);
    }
}

TEST_F(HomeScreenFixture, ButtonIconsTallerThanTheirRowsAreDrawnSmallerInProportion) {
    start();
    // The 164 x 92 pictures in 180 x 68 rows: drawn 121 x 68, centred, in the row's middle.
    GIconButtonWidget& button = selector().newTemplateVehicleButton;
    ASSERT_EQ(button.icons[0]->width(), 164);
    ASSERT_EQ(button.icons[0]->height(), 92);
    // On a black window, a pixel whose channels add up to more than 60 was painted by the button.
    // The picture's height of 92 has to shrink to 68, so its width becomes 164 * 68 / 92, about
    // 121, and it covers x 42 to about 163.
    clearWindow(0, 0, 0);
    quadBatch().empty();
    setFullViewport();
    button.draw(0.0f);
    flushBatch();
    const int middle = (button.left + button.right) / 2;
    const int drawnLeft = middle - 121 / 2;
    const auto drawn = [](const Rgba& p) { return p.r + p.g + p.b > 60; };
    EXPECT_TRUE(drawn(readLogicalPixel(middle, button.top + 3)));
    EXPECT_TRUE(drawn(readLogicalPixel(middle, button.bottom - 3)));
    EXPECT_TRUE(drawn(readLogicalPixel(drawnLeft + 3, (button.top + button.bottom) / 2)));
    // The points just outside the picture on either side must stay black, so a picture stretched
    // over the full 180 units would fail here.
    EXPECT_FALSE(drawn(readLogicalPixel(drawnLeft - 3, (button.top + button.bottom) / 2)));
    EXPECT_FALSE(drawn(readLogicalPixel(drawnLeft + 124, (button.top + button.bottom) / 2)));
}

TEST_F(HomeScreenFixture, TheSculptButtonMakesASculptureAndFliesIntoItsEditor) {
    start();
    const GIconButtonWidget& sculpt = selector().newSculptButton;
    EXPECT_EQ(sculpt.iconColours[0].transparency, 0);
    click((sculpt.left + sculpt.right) / 2, (sculpt.top + sculpt.bottom) / 2);
    frames(2);
    ASSERT_EQ(app->projectLists.projects.size(), 1u);
    EXPECT_EQ(app->projectLists.projects[0]->kind, ProjectKind::Sculpt);
    EXPECT_TRUE(selector().transitionActive);
    const Names folders = folderNames(base / "Projects");
    ASSERT_EQ(folders.size(), 1u);
    // A sculpture's folder has the same ending as a vehicle's, so the name alone does not prove
    // its kind; the test looks for the relief file as well.
    EXPECT_TRUE(folders[0].ends_with("_vehicle")) << folders[0];
    EXPECT_TRUE(fs::exists(base / "Projects" / folders[0] / GSculptProject::kReliefFile));
    frames(40);
    EXPECT_EQ(app->currentScreen, &app->sculptEditor);
    EXPECT_EQ(app->sculptEditor.shownTab(), GSculptEditorWidget::pictureTab);
}

TEST_F(HomeScreenFixture, ProjectFoldersBecomeTilesInListingOrder) {
    makeFolders(base / "Projects", {"2017-03-04_00002_vehicle", "2017-03-04_00001", ".hidden",
                                    "2017-01-01_00001_texture", "2018-06-01_00001"});
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // start lists the folder.
    std::ofstream(base / "Projects" / "2017-03-04_00009") << "a file, not a folder";
    start();
    EXPECT_EQ(listed(app->projectLists.projects),
              (Names{"2017-01-01_00001_texture", "2017-03-04_00001", "2017-03-04_00002_vehicle",
                     "2018-06-01_00001"}));
    const ProjectTileGrid& grid = selector().grid;
    ASSERT_EQ(grid.count(), 3);
    // The texture project is in the list but has no tile, so tile and list indices differ: tile 0
    // is project 1. Going from a tile to its project takes this table.
    EXPECT_EQ(grid.tileProjectIndex, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(grid.tiles[1]->kind, ProjectKind::Vehicle);
    EXPECT_EQ(grid.columns, 2);
    EXPECT_EQ(grid.rows, 2);
    // The vehicle's identity comes from its name.
    EXPECT_EQ(grid.tiles[1]->identity(), (ProjectIdentity{2017, 3, 4, 2}));
}

TEST_F(HomeScreenFixture, GridSizeFollowsTheNumberOfProjects) {
    // With no projects there is still one place, and five projects need a third row, which leaves
    // one of the six places empty.
    const struct {
        int projects, columns, rows;
    } cases[] = {{0, 1, 1}, {2, 1, 2}, {4, 2, 2}, {5, 2, 3}};
    for (const auto& c : cases) {
        // Each case gets a base folder of its own. The application is reset at the end of the loop
        // body, before this folder object is destroyed, so it does not outlive the folder it works
        // in.
        TempFolder folder;
        setBaseFolder(folder.path());
        linkRuntimeIcons(folder.path());
        for (int i = 1; i <= c.projects; ++i) {
            makeFolders(folder / "Projects", {"2017-03-04_0000" + std::to_string(i)});
        }
        start();
        EXPECT_EQ(selector().grid.count(), c.projects);
        EXPECT_EQ(selector().grid.columns, c.columns) << c.projects;
        EXPECT_EQ(selector().grid.rows, c.rows) << c.projects;
        app.reset();
    }
}

TEST_F(HomeScreenFixture, HomeButtonOnTheSelectorChangesNothing) {
    start();
    click(kHomeX, kHomeY);
    EXPECT_EQ(app->currentScreen, &home());
    EXPECT_EQ(home().currentPage, &selector());
    EXPECT_FALSE(selector().slide.running);
    EXPECT_FALSE(selector().transitionActive);
}

TEST_F(HomeScreenFixture, HomeButtonSlidesTheSelectorBackFromEitherPage) {
    start();
    goToManagePage();
    // The press alone brings the selector back, without waiting for the release. The selector is
    // the current page from the start of the slide, but its grid is back at x 192 only when the
    // slide has ended.
    press(kHomeX, kHomeY);
    EXPECT_EQ(home().currentPage, &selector());
    EXPECT_TRUE(selector().sliding(SelectorSlide::fromManage));
    EXPECT_FLOAT_EQ(selector().slide.duration, 0.6f);
    release(kHomeX, kHomeY);
    finishSlide();
    EXPECT_FALSE(selector().slide.running);
    EXPECT_EQ(selector().grid.gridRect.left, 192);

    goToRecycleBin();
    press(kHomeX, kHomeY);
    EXPECT_EQ(home().currentPage, &selector());
    EXPECT_TRUE(selector().sliding(SelectorSlide::fromRecycleBin));
    // At 0.02 seconds a frame, 0.6 seconds are 30 frames and a full second is 50, so both slides
    // fit into finishSlide.
    EXPECT_FLOAT_EQ(selector().slide.duration, 1.0f);
}

TEST_F(HomeScreenFixture, SlidingToTheManagePageMovesTheGridAndTheButtonsWithIt) {
    start();
    click(kManageTabX, kTabY);
    EXPECT_TRUE(selector().sliding(SelectorSlide::toManage));
    // Ten frames catch the slide between its start at x 192 and its target at x 13. The buttons'
    // right edge has to stay on the grid's left edge, or a gap or an overlap would show while they
    // move.
    frames(10);
    const ViewportRect g = selector().grid.gridRect;
    EXPECT_LT(g.left, 192);
    EXPECT_GT(g.left, 13);
    EXPECT_EQ(selector().newRaceTrackButton.right, g.left);
    finishSlide();
    EXPECT_EQ(home().currentPage, &manage());
    // It ends where the manage page's grid lies.
    EXPECT_EQ(manage().grid.gridRect.left, 13);
    EXPECT_EQ(manage().grid.gridRect.bottom, 474 - 48);
}

TEST_F(HomeScreenFixture, TabPressesOnTheCurrentPageChangeNothing) {
    start();
    goToManagePage();
    click(kManageTabX, kTabY);
    EXPECT_EQ(home().currentPage, &manage());
    EXPECT_FALSE(manage().slide.running);
    EXPECT_FALSE(selector().slide.running);

    click(kRecycleTabX, kTabY);
    // Between the manage page and the bin it is the manage page that carries the slide, in both
    // directions, so the state to look at is its own and not the selector's.
    EXPECT_TRUE(manage().sliding(ManageSlide::toRecycleBin));
    finishSlide();
    ASSERT_EQ(home().currentPage, &home().recycleBin);
    click(kRecycleTabX, kTabY);
    EXPECT_EQ(home().currentPage, &home().recycleBin);
    EXPECT_FALSE(manage().slide.running);

    // From the bin, tab 0 brings the manage page at once and slides it in; the selector
    // takes no part.
    press(kManageTabX, kTabY);
    EXPECT_EQ(home().currentPage, &manage());
    EXPECT_TRUE(manage().sliding(ManageSlide::fromRecycleBin));
    EXPECT_FALSE(selector().slide.running);
    // The page has already changed at the press, yet the press counts as held until the button is
    // released.
    EXPECT_TRUE(home().tabPress.held);
    release(kManageTabX, kTabY);
    EXPECT_FALSE(home().tabPress.held);
}

TEST_F(HomeScreenFixture, DraggingMarksARangeAndMovingBackRestoresEarlierMarks) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002", "2017-03-04_00003",
                                    "2017-03-04_00004", "2017-03-04_00005", "2017-03-04_00006"});
    start();
    goToManagePage();
    GHomeScreenDeleteAndCopyWidget& page = manage();
    ASSERT_EQ(page.grid.count(), 6);
    auto centre = [&](int tile) { return centreOf(page.grid.tileRect(tile)); };

    // Tile 3 is marked first by a plain press.
    click(centre(3).left, centre(3).top);
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0, 0, 1, 0, 0}));

    // From tile 5 back to tile 2: the first press marks 5, and 2..5 take that value.
    press(centre(5).left, centre(5).top);
    frames(1);
    moveTo(centre(2).left, centre(2).top);
    frames(1);
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0, 1, 1, 1, 1}));
    // Back to tile 4: tiles 2 and 3 get their values from before the drag.
    moveTo(centre(4).left, centre(4).top);
    frames(1);
    // Tile 3 keeps the mark from the earlier click while tile 2 falls back to 0. The page
    // therefore has to remember the marks from before the drag; clearing the tiles the drag leaves
    // would lose tile 3.
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    release(centre(4).left, centre(4).top);
    frames(1);
    // After the release moving the mouse marks nothing.
    moveTo(centre(0).left, centre(0).top);
    frames(1);
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0, 0, 1, 1, 1}));

    // A drag that starts by unmarking carries the unmarking.
    press(centre(4).left, centre(4).top);
    moveTo(centre(3).left, centre(3).top);
    frames(1);
    release(centre(3).left, centre(3).top);
    // Tile 4 was marked, so the press clears it and the range from 3 to 4 takes that 0. Tile 5
    // lies outside the range and keeps its mark.
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

TEST_F(HomeScreenFixture, DeletingMovesMarkedFoldersToTheBinAndTheListsMatchTheDisk) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle",
                                    "2017-03-04_00003", "2017-03-04_00004"});
    start();
    goToManagePage();
    GHomeScreenDeleteAndCopyWidget& page = manage();
    const ViewportRect band = page.buttonBand;

    // With nothing marked the animation runs and nothing changes.
    click((band.left + band.right) / 2, (band.top + band.bottom) / 2);
    EXPECT_TRUE(page.deletion.running);
    frames(40);
    EXPECT_FALSE(page.deletion.running);
    EXPECT_EQ(app->projectLists.projects.size(), 4u);

    // The marks are set directly, with one entry per tile, so the second and third projects will
    // be deleted.
    page.marked = {0, 1, 1, 0};
    click((band.left + band.right) / 2, (band.top + band.bottom) / 2);
    // Presses on tiles do nothing while the tiles fly.
    click(centreOf(page.grid.tileRect(0)).left, centreOf(page.grid.tileRect(0)).top);
    frames(40);
    // Two tiles remain, so the marks shrink to two entries and start again at 0. Old marks kept
    // here would belong to the wrong projects.
    EXPECT_EQ(page.marked, (std::vector<int>{0, 0}));
    EXPECT_EQ(listed(app->projectLists.projects), (Names{"2017-03-04_00001", "2017-03-04_00004"}));
    EXPECT_EQ(folderNames(base / "Projects"), (Names{"2017-03-04_00001", "2017-03-04_00004"}));
    EXPECT_EQ(folderNames(base / "RecycleBin"),
              (Names{"2017-03-04_00002_vehicle", "2017-03-04_00003"}));

    // The bin lists them when it is first shown, once each; a restored one goes to the end.
    goToRecycleBin();
    GHomeScreenRecycleBinWidget& bin = home().recycleBin;
    EXPECT_EQ(listed(app->projectLists.recycledProjects),
              (Names{"2017-03-04_00002_vehicle", "2017-03-04_00003"}));
    // Tile 1 of the bin is 2017-03-04_00003. Once restored it stands behind 00004 in the list,
    // although its name sorts first; listing the folders at a start would put it back in order.
    click(centreOf(bin.grid.tileRect(1)).left, centreOf(bin.grid.tileRect(1)).top);
    EXPECT_TRUE(bin.restoring.running);
    frames(40);
    EXPECT_EQ(listed(app->projectLists.projects),
              (Names{"2017-03-04_00001", "2017-03-04_00004", "2017-03-04_00003"}));
    EXPECT_TRUE(app->projectLists.projects.back()->inProjects);
    // The selector is not on screen now, so the test rebuilds its tiles itself. Tiles are plain
    // pointers to projects that the list owns, so they have to be rebuilt after the list changes
    // and before they are used.
    selector().rebuildTiles();
    EXPECT_EQ(selector().grid.tiles.back(), app->projectLists.projects.back().get());

    const GIconButtonWidget& empty = bin.deleteAllButton;
    click((empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2);
    EXPECT_TRUE(bin.emptying.running);
    frames(40);
    EXPECT_TRUE(app->projectLists.recycledProjects.empty());
    EXPECT_TRUE(folderNames(base / "RecycleBin").empty());
}

TEST_F(HomeScreenFixture, ANewTrackFliesIntoItsEditorAndBackIntoItsTile) {
    makeFolders(base / "Projects", {"2017-03-04_00001_vehicle"});
    start();
    click(kNewTrackX, kNewTrackY);
    const auto& projects = app->projectLists.projects;
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(app->currentProjectIndex, 1);
    ASSERT_EQ(projects[1]->kind, ProjectKind::RaceTrack);
    // A static_cast checks nothing at run time, which is why the kind is asserted first.
    auto* track = static_cast<GMapProject*>(projects[1].get());
    GMapEditorWidget& editor = app->trackEditor;

    // It grows out of the button into the picture page's view, on the home screen.
    EXPECT_EQ(app->currentScreen, &home());
    ASSERT_TRUE(selector().transitionActive);
    EXPECT_EQ(selector().transitionKind, TransitionKind::create);
    EXPECT_EQ(track->viewMode, TrackViewMode::transition);
    const GIconButtonWidget& button = selector().newRaceTrackButton;
    // A new project has no earlier tile to grow from, so its flight starts at the centre of the
    // button that made it.
    EXPECT_EQ(track->camera.fromRect,
              centreOf({button.left, button.top, button.right, button.bottom}));
    EXPECT_EQ(track->camera.toRect, editor.picturePage.trackViewRect());
    // These 35 frames are 0.7 seconds, enough for the flight to end and the editor to take over.
    frames(35);
    EXPECT_FALSE(selector().transitionActive);
    EXPECT_EQ(app->currentScreen, &editor);
    EXPECT_EQ(editor.project, track);
    EXPECT_EQ(editor.currentPage, &editor.picturePage);
    // Once the editor is open the project must exist on disk, with its metadata and both pictures,
    // without any separate save.
    const fs::path folder = projects[1]->projectsPath;
    EXPECT_TRUE(fs::is_regular_file(folder / "metaData.mdt"));
    EXPECT_TRUE(fs::is_regular_file(folder / "landscapeThumbnail.png"));
    EXPECT_TRUE(fs::is_regular_file(folder / "landscape.png"));

    // Home: the view shrinks back into the track's tile, and the tile previews again.
    click(kHomeX, kHomeY);
    EXPECT_EQ(app->currentScreen, &home());
    ASSERT_TRUE(selector().transitionActive);
    EXPECT_EQ(selector().transitionKind, TransitionKind::close);
    EXPECT_EQ(track->camera.fromRect, editor.picturePage.trackViewRect());
    // The way back ends at the track's whole tile and not at the button it came from, so the grid
    // must already hold a tile for the new track.
    EXPECT_EQ(track->camera.toRect, selector().tileRect(selector().grid.tileOf(track)));
    frames(35);
    EXPECT_FALSE(selector().transitionActive);
    EXPECT_EQ(app->currentScreen, &home());
    EXPECT_EQ(track->viewMode, TrackViewMode::preview);
}

TEST_F(HomeScreenFixture, PressingATrackTileOpensItWhereTheEditorShowsIt) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle"});
    start();
    auto* track = static_cast<GMapProject*>(app->projectLists.projects[0].get());
    GMapEditorWidget& editor = app->trackEditor;
    const ViewportRect tile = centreOf(selector().tileRect(0));
    // Opening begins with the press, while the button is still down. A new track flies to the view
    // of the picture page, but an existing one flies to the view the editor itself reports.
    press(tile.left, tile.top);
    ASSERT_TRUE(selector().transitionActive);
    EXPECT_EQ(selector().transitionKind, TransitionKind::open);
    EXPECT_EQ(track->camera.fromRect, selector().tileRect(0));
    EXPECT_EQ(track->camera.toRect, editor.trackViewRect());
    // The tab strip takes no press while the project moves.
    press(kRecycleTabX, kTabY);
    EXPECT_FALSE(selector().slide.running);
    release(tile.left, tile.top);
    frames(35);
    EXPECT_FALSE(selector().transitionActive);
    EXPECT_EQ(app->currentScreen, &editor);
    EXPECT_EQ(editor.project, track);
    EXPECT_TRUE(track->pictureLoaded);
    EXPECT_EQ(currentCursor, &uiSkin().cursorArrow);
    frames(1);
    EXPECT_EQ(track->viewMode, TrackViewMode::fly);

    // Indices outside the list open nothing.
    click(kHomeX, kHomeY);
    frames(35);
    app->openProject(5);
    app->openProject(-1);
    EXPECT_EQ(app->currentScreen, &home());
}

TEST_F(HomeScreenFixture, PressesWhileThePageSlidesAwayOpenAndMakeNothingLater) {
    makeFolders(base / "Projects", {"2017-03-04_00001"});
    start();
    // The tile, the new-track button and the recycle-bin tab, pressed while the selector
    // slides towards the manage page.
    const ViewportRect tile = centreOf(selector().tileRect(0));
    click(kManageTabX, kTabY);
    frames(5);
    ASSERT_TRUE(selector().sliding(SelectorSlide::toManage));
    click(tile.left, tile.top);
    click(kNewTrackX, kNewTrackY);
    click(kRecycleTabX, kTabY);
    EXPECT_FALSE(selector().transitionActive);
    EXPECT_TRUE(selector().sliding(SelectorSlide::toManage));
    finishSlide();
    EXPECT_EQ(home().currentPage, &manage());
    EXPECT_EQ(app->projectLists.projects.size(), 1u);

    // Back on the selector, nothing that was pressed comes to life.
    click(kHomeX, kHomeY);
    // The slide home takes 30 of these 45 frames. The rest give a press that had been stored
    // during the first slide time to show itself.
    frames(45);
    EXPECT_EQ(app->currentScreen, &home());
    EXPECT_EQ(home().currentPage, &selector());
    EXPECT_FALSE(selector().transitionActive);
    EXPECT_EQ(app->projectLists.projects.size(), 1u);
}

TEST_F(HomeScreenFixture, TilesPreviewLiveAndTurnFasterUnderTheMouse) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle"});
    start();
    // The folder names sort the track before the vehicle, and both kinds have tiles, so index 0
    // means the track and index 1 the vehicle in the list and in the grid alike.
    auto* track = static_cast<GMapProject*>(app->projectLists.projects[0].get());
    auto* vehicle = static_cast<G3DModelProject*>(app->projectLists.projects[1].get());
    const ViewportRect trackTile = centreOf(selector().tileRect(0));
    moveTo(trackTile.left, trackTile.top);
    // The first frame lets the tiles react to the mouse; the angles are then read, and the second
    // frame is the one measured.
    frames(1);
    const float trackAngle = track->camera.turntableAngle;
    // This angle jumps back at a full turn, so the difference below goes through remainder. Going
    // from 6.28 to 0.0168 gives -6.2632, which becomes 0.02, the turn made at 1 radian per second
    // in a frame of 0.02 seconds.
    const float vehicleAngle = vehicle->turntableAngle;
    frames(1);
    EXPECT_EQ(track->viewMode, TrackViewMode::preview);
    EXPECT_EQ(vehicle->cameraMode, ModelCameraMode::turntable);
    // Under the mouse the track turns 0.004 a frame and stands a little nearer; the vehicle
    // turns at its resting 1 radian per second.
    EXPECT_NEAR(track->camera.turntableAngle - trackAngle, 0.004f, 1e-6f);
    EXPECT_FLOAT_EQ(track->camera.turntableDistance, 2.49f);
    // The turntable angle wraps at a full turn.
    EXPECT_NEAR(
        std::remainder(vehicle->turntableAngle - vehicleAngle, 2.0f * std::numbers::pi_v<float>),
        0.02f, 1e-5f);
    const ViewportRect vehicleTile = centreOf(selector().tileRect(1));
    moveTo(vehicleTile.left, vehicleTile.top);
    frames(1);
    // The track's step is an angle per frame, 0.002 here against 0.004 under the mouse, while the
    // vehicle's speed is an angle per second. The two numbers cannot be compared directly.
    EXPECT_FLOAT_EQ(track->camera.turntableStep, 0.002f);
    EXPECT_FLOAT_EQ(track->camera.driftSpeed, 0.2f);
    EXPECT_FLOAT_EQ(vehicle->turntableSpeed, 1.8f);
    EXPECT_FLOAT_EQ(vehicle->turntableRadius, 2.6f);
}

TEST_F(HomeScreenFixture, TheForefingerShowsOverTracksButNotOverVehicles) {
    makeFolders(base / "Projects", {"2017-03-04_00001", "2017-03-04_00002_vehicle"});
    start();
    const ViewportRect track = centreOf(selector().tileRect(0));
    const ViewportRect vehicle = centreOf(selector().tileRect(1));
    moveTo(track.left, track.top);
    frames(1);
    EXPECT_EQ(currentCursor, &uiSkin().cursorForefinger);
    moveTo(vehicle.left, vehicle.top);
    frames(1);
    EXPECT_EQ(currentCursor, &uiSkin().cursorArrow);
    // A vehicle under the mouse turns faster.
    auto* model = static_cast<G3DModelProject*>(app->projectLists.projects[1].get());
    EXPECT_FLOAT_EQ(model->turntableSpeed, 1.8f);
    // Once the mouse leaves the vehicle, a single frame has to bring it back to its resting speed.
    moveTo(track.left, track.top);
    frames(1);
    EXPECT_FLOAT_EQ(model->turntableSpeed, 1.0f);
}

TEST_F(HomeScreenFixture, GuideAndWebsiteButtonsOpenTheirDocuments) {
    start();
    // These points are the middles of the fifth and sixth rows, y 338 to 406 and 406 to 474. Both
    // entries are compared in order, so exchanged buttons or a document opened twice would fail.
    click(102, 372);
    click(102, 440);
    EXPECT_EQ(openedDocuments,
              (Names{(base.path() / kUserGuideDocument).string(), kMakerWebsiteAddress}));
}

TEST_F(HomeScreenFixture, VehiclesUsedAsBuildingsAreMarkedInUseOnTheManagePage) {
    makeFolders(base / "Projects",
                {"2017-03-04_00001", "2017-03-04_00002_vehicle", "2017-03-04_00003_vehicle"});
    start();
    auto& projects = app->projectLists.projects;
    auto* track = static_cast<GMapProject*>(projects[0].get());
    auto* used = static_cast<G3DModelProject*>(projects[1].get());
    auto* unused = static_cast<G3DModelProject*>(projects[2].get());
    auto building = std::make_unique<Building>();
    // A building refers to its vehicle by identity and not by pointer. Adding one does not update
    // the vehicle at once: inUse is still false after the push and true when the manage page has
    // been opened.
    building->modelId = used->identity();
    track->buildings.push_back(std::move(building));
    EXPECT_FALSE(used->inUse);
    goToManagePage();
    EXPECT_TRUE(used->inUse);
    EXPECT_FALSE(unused->inUse);
}

TEST_F(HomeScreenFixture, TilesAreWhiteWhereTheirPreviewDrawsNothingAndTheGapsKeepTheBackground) {
    // Three projects take two rows of two columns; the fourth place stays empty.
    makeFolders(base / "Projects",
                {"2017-03-04_00001", "2017-03-04_00002_vehicle", "2017-03-04_00003"});
    start();
    frames(1);
    // Background and tile white differ by only 8 steps a channel, so the pixels are compared
    // exactly and not with a tolerance.
    const auto isBackground = [](const Rgba& p) { return p.r == 247 && p.g == 247 && p.b == 247; };
    const auto isWhite = [](const Rgba& p) { return p.r == 255 && p.g == 255 && p.b == 255; };
    const ViewportRect first = selector().tileRect(0);
    const ViewportRect vehicle = selector().tileRect(1);
    const ViewportRect third = selector().tileRect(2);
    // tileRect also answers for a place without a project, here the fourth of the two by two grid.
    const ViewportRect empty = selector().tileRect(3);
    // These checks settle the arrangement first, with tiles 0 and 1 above and 2 and 3 below. In
    // another arrangement the pixels read further down would lie in different places and prove
    // nothing.
    ASSERT_EQ(vehicle.top, first.top);
    ASSERT_EQ(empty.top, third.top);
    ASSERT_GT(third.top, first.top);
    // Away from the page's sunk frame, above a track's landscape and beside a vehicle, each
    // preview shows only its own white.
    constexpr int kInset = 15;
    EXPECT_TRUE(isWhite(readLogicalPixel((third.left + third.right) / 2, third.top + kInset)));
    EXPECT_TRUE(isWhite(readLogicalPixel(vehicle.right - kInset, vehicle.bottom - kInset)));
    // The line above a preview, the gap between the columns and the empty place.
    EXPECT_TRUE(isBackground(readLogicalPixel((third.left + third.right) / 2, third.top)));
    // The pixel at a tile's right edge no longer belongs to its preview, so it already shows the
    // gap between the columns.
    EXPECT_TRUE(isBackground(readLogicalPixel(first.right, (first.top + first.bottom) / 2)));
    EXPECT_TRUE(isBackground(
        readLogicalPixel((empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2)));
}
