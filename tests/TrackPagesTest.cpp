// The track editor's height, road and route pages in-process, driven through the application's
// own pointer routing: the tab bar that reaches them, the brushes and their bounds, texture
// paint and its palette, the route's placing order and drags, and saves after every gesture.

#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "projects/GTextureProject.h"
#include "projects/ProjectLists.h"
#include "support/GLTestContext.h"
#include "support/PictureFixtures.h"
#include "support/ProjectFixtures.h"
#include "support/RenderFixtures.h"
#include "support/SaveMessages.h"
#include "support/TempBaseFolder.h"
#include "support/TrackEditorDriver.h"
#include "track/LandscapeBrush.h"
#include "track/TexturePalette.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/Rectangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Tab = GMapEditorWidget::Tab;

// Whole pixels, as the pointer calls take them; `screenOf` fills it by cutting off the fraction.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// Binary mode keeps the bytes exactly as stored, with no newline conversion. A file that cannot be
// opened gives an empty string instead of a failure, so two missing files would compare as equal.
std::string fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The lowest and the highest vertex height of a grid.
struct HeightRange {
    float lowest = 0.0f;
    float highest = 0.0f;
};
// Starts from vertex (0, 0), so the grid needs at least one vertex. `vertexHeight` takes the
// column first and the row second, hence (j, i).
HeightRange heightRange(const GHeightGrid& grid) {
    HeightRange range{grid.vertexHeight(0, 0), grid.vertexHeight(0, 0)};
    for (int i = 0; i < grid.vertsY; ++i) {
        for (int j = 0; j < grid.vertsX; ++j) {
            range.lowest = std::min(range.lowest, grid.vertexHeight(j, i));
            range.highest = std::max(range.highest, grid.vertexHeight(j, i));
        }
    }
    return range;
}

// The sum of the absolute channel differences of two RGBA pixels of pictures `width` wide.
int pixelDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                    int width, int x, int y) {
    // Four bytes a pixel, row after row: in a picture 256 wide, pixel (128, 2) starts at (2 * 256
    // + 128) * 4 = 2560. Nothing checks the bounds, so both pictures must have this width and
    // contain the pixel.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    int difference = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        // The bytes are promoted to int before the subtraction, so a darker second pixel gives a
        // negative number for `abs` and not a wrapped one. The sum runs from 0 to 4 * 255 = 1020.
        difference += std::abs(a[at + c] - b[at + c]);
    }
    return difference;
}

class TrackPagesTest : public ::testing::Test, public TrackEditorDriver {
protected:
    // A new track with the page of `tab` on show and drawn once.
    void openOn(int tab) {
        // A failed ASSERT in here only returns from this helper; the calling test still runs on.
        // Each call makes another new track, which tests looping over cases rely on for a fresh
        // start.
        ASSERT_TRUE(openNewTrack());
        pressTab(tab);
        frames(1);
        ASSERT_EQ(editor().currentPage, editor().pages[static_cast<std::size_t>(tab)]);
    }
    GHeightEditorWidget& heights() { return editor().heightPage; }
    GRoadEditorWidget& road() { return editor().roadPage; }
    GRouteEditorWidget& route() { return editor().routePage; }
    // Asks the track for its folder on every call, so after a second `openOn` the same name leads
    // to the files of the newer track.
    fs::path file(const char* name) { return track().currentFolder() / name; }
    // The track as its files hold it now.
    std::unique_ptr<GMapProject> saved() {
        // Loads into a project of its own, so what a test compares comes from the disk and not
        // from the editor's memory. A failed load is reported, but the object is still returned
        // and the caller need not check for null.
        auto loaded = std::make_unique<GMapProject>();
        EXPECT_TRUE(loaded->loadStream(file("metaData.mdt"), true));
        return loaded;
    }
    // Where the landscape point (x, z) shows in the view of the page on show.
    ScreenPoint screenOf(float x, float z) {
        GMapProject& t = track();
        // The camera is set first, so that the projection uses the view as it is now. The point's
        // height comes from the active grid, which keeps it on the surface even after a stroke has
        // shaped the land.
        t.camera.setView(0, 0, t.vehicleStates[0]);
        float sx = 0.0f;
        float sy = 0.0f;
        EXPECT_TRUE(t.camera.projectToScreen({x, t.activeHeights().heightAt(x, z), z}, sx, sy));
        // Cutting to whole pixels moves the point slightly, 412.9 becoming 412. That is why tests
        // that place something here compare positions with a tolerance of 0.01.
        return {static_cast<int>(sx), static_cast<int>(sy)};
    }
    // Where a press lands to place a route entry at (x, z): placing aims above the pointer.
    ScreenPoint placeAt(float x, float z) {
        const ScreenPoint p = screenOf(x, z);
        // Adds the same offset that the page allows for between pointer and target, so that the
        // entry itself ends up at (x, z).
        return {p.x + GRouteEditorWidget::kPlaceOffsetX, p.y + GRouteEditorWidget::kPlaceOffsetY};
    }
    // Holds the pointer down at `at` through `frameCount` frames, then lets go.
    void stroke(ScreenPoint at, int frameCount) {
        // The frame after the release lets the page run once more before the caller looks at the
        // track or its files.
        press(at.x, at.y);
        frames(frameCount);
        release(at.x, at.y);
        frames(1);
    }
    // Declaring this overload hides the driver's `click(int, int)` within the class, so calls with
    // plain coordinates have to name `TrackEditorDriver::click` in full.
    void click(ScreenPoint at) { TrackEditorDriver::click(at.x, at.y); }
    void clickMiddle(const GWidget& widget) {
        TrackEditorDriver::click((widget.left + widget.right) / 2,
                                 (widget.top + widget.bottom) / 2);
    }
    void useRepeatingTile() {
        // Switches the track over in memory. The mask's own wrap flag has to change along with the
        // track's, or strokes on the mask would still stop at its edge.
        track().repeatingTile = true;
        track().roadMask.wrap = true;
        frames(1);
    }
    // Copies of the shipped grass texture under the given folder names, in Projects/.
    void addTextures(std::initializer_list<const char*> names) {
        // `fs::copy` creates the last folder of its target but not the parents, so Projects/ must
        // exist first. Each name may be used once: copying over files that are already there
        // throws. Tests call this before `openOn`, so the textures are on disk when the page
        // opens.
        fs::create_directories(base / "Projects");
        for (const char* name : names) {
            fs::copy(fs::path(QUILLORY_RUNTIME_DIR) / "Projects" / "grass_texture",
                     base / "Projects" / name, fs::copy_options::recursive);
        }
    }
};

} // namespace

TEST_F(TrackPagesTest, TheBarHoldsEveryPageInOrderAndEndsSixUnitsFromTheRightEdge) {
    ASSERT_TRUE(openNewTrack());
    GMapEditorWidget& e = editor();
    const char* order[] = {"mapIcon", "landHeightIcon", "networkIcon", "maskIcon",
                           "route",   "addCraftIcon",   "eyeIcon",     "competitionIcon"};
    ASSERT_EQ(e.tabBar.items.size(), std::size(order));
    // The position in `order` is also the tab's number, so an icon out of place means that a tab
    // opens the wrong page.
    for (std::size_t tab = 0; tab < std::size(order); ++tab) {
        EXPECT_EQ(e.tabBar.items[tab], findIcon("Marrowby2_RGBA", order[tab])) << order[tab];
    }
    EXPECT_EQ(e.tabBar.right, 960 - 6);

    // Every page but the race's and the vehicles' (entered by a camera flight, with tests of
    // their own) is shown at once.
    struct Case {
        int tab;
        GWidget* page;
    };
    const Case cases[] = {{Tab::heightTab, &e.heightPage},
                          {Tab::roadTab, &e.roadPage},
                          {Tab::routeTab, &e.routePage},
                          {Tab::buildingTab, &e.buildingPage},
                          {Tab::competitionTab, &e.competitionPage},
                          {Tab::pictureTab, &e.picturePage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        pressTab(c.tab);
        EXPECT_EQ(e.currentPage, c.page);
        // Comparing the whole vector checks three things at once: one mark for each tab, the
        // pressed tab marked, and the marks of earlier tabs cleared.
        std::vector<int> marks(Tab::tabCount, 0);
        marks[static_cast<std::size_t>(c.tab)] = 1;
        EXPECT_EQ(e.tabBar.marks, marks);
        // The competition page turns the track under its preview camera, the others fly it.
        EXPECT_EQ(e.project->viewMode,
                  c.tab == Tab::competitionTab ? TrackViewMode::preview : TrackViewMode::fly);
    }
}

// An opening flight must end in the rectangle of the page on show and a closing one must start
// from it; a mismatch would make the track jump when the flight hands over to the page.
TEST_F(TrackPagesTest, TheCameraFliesToAndFromTheViewOfEachPage) {
    ASSERT_TRUE(openNewTrack());
    GMapEditorWidget& e = editor();
    const ViewportRect tile{100, 100, 200, 180};
    const GTrackPageWidget* pages[] = {&e.heightPage, &e.roadPage, &e.routePage, &e.buildingPage};
    const int tabs[] = {Tab::heightTab, Tab::roadTab, Tab::routeTab, Tab::buildingTab};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(tabs[k]);
        pressTab(tabs[k]);
        EXPECT_EQ(e.trackViewRect(), pages[k]->trackViewRect());
        // Opening runs from the tile to the page, so the page's rectangle is the flight's target.
        // Closing runs the other way, and the same rectangle is its origin.
        e.startFlight(track(), tile, TransitionKind::open);
        EXPECT_EQ(track().camera.toRect, pages[k]->trackViewRect());
        e.startFlight(track(), tile, TransitionKind::close);
        EXPECT_EQ(track().camera.fromRect, pages[k]->trackViewRect());
        // No frames run in this loop, so the flight is ended by hand before the next tab is
        // pressed.
        e.endFlight(track(), TransitionKind::open);
    }
    // The height page shows the track beside its panel.
    EXPECT_EQ(e.heightPage.trackViewRect().right, e.heightPage.panelRect.left);
}

TEST_F(TrackPagesTest, HoldingUpOrDownTwoSecondsStopsAtTheBoundAndSavesOnRelease) {
    struct Case {
        int toolItem; // on the tool bar
        float bound;
    };
    for (const Case c : {Case{0, GMapProject::kHeightsMax}, Case{2, GMapProject::kHeightsMin}}) {
        SCOPED_TRACE(c.toolItem);
        // A new track for each case, so that the second stroke starts from flat ground and not
        // from the hill of the first.
        openOn(Tab::heightTab);
        const GThumbnailBarWidget& tools = heights().toolBar;
        const ViewportRect item = tools.itemRect(c.toolItem);
        TrackEditorDriver::click((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        // Read after the tool is chosen, so the comparison during the stroke covers the stroke
        // alone.
        const std::string before = fileBytes(file("metaData.mdt"));
        const ViewportRect view = heights().trackViewRect();
        const ScreenPoint middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
        // 150 frames make 3 s at 0.02 s each. Without a limit the centre would move by 3 * 0.15 =
        // 0.45, well past the bound reached after 2 s, so the height must be held there in every
        // further frame.
        press(middle.x, middle.y);
        // 0.15 a second at the centre: 2 s reach the bound, 1 s more pushes against it.
        frames(150);
        EXPECT_EQ(fileBytes(file("metaData.mdt")), before) << "saved only on release";
        release(middle.x, middle.y);
        frames(1);
        const GHeightGrid& grid = track().heightsSingle;
        // The sign of the bound tells which end of the range the tool was pushing: the highest
        // vertex for a positive bound, the lowest for a negative one.
        const float reached = c.bound > 0 ? heightRange(grid).highest : heightRange(grid).lowest;
        EXPECT_FLOAT_EQ(reached, c.bound);
        EXPECT_LE(heightRange(grid).highest, GMapProject::kHeightsMax);
        EXPECT_GE(heightRange(grid).lowest, GMapProject::kHeightsMin);
        // An exact comparison of floats: the saved file has to give back every height without any
        // rounding.
        EXPECT_EQ(saved()->heightsSingle.positions, grid.positions);
    }
}

TEST_F(TrackPagesTest, FlattenLowersAPeakAndRaisesItsFootButLeavesFlatGround) {
    openOn(Tab::heightTab);
    heights().tool = GHeightEditorWidget::Tool::flatten;
    GHeightGrid& grid = track().heightsSingle;
    const std::vector<float> flat = grid.positions;
    // Even ground is already at the level that flatten works towards, so not one vertex may
    // change, not even by a rounding error.
    stroke(screenOf(0.5f, 0.5f), 5);
    EXPECT_EQ(grid.positions, flat);

    // Here a negative amount raises: -0.1 at the centre with a reach of 0.2 gives a peak of about
    // +0.1, as the assertion on `peak` confirms.
    grid.raise(0.5f, 0.5f, 0.2f, -0.1f, false);
    frames(1);
    // The grid has 64 steps a side, so vertex 32 lies at 0.5 and vertex 47 at 0.734. The foot is
    // thus 0.234 from the peak and still at zero after the raise.
    const float peak = grid.vertexHeight(32, 32);
    const float foot = grid.vertexHeight(32 + 15, 32); // 0.23 from the peak, beyond its reach
    // These two check the setup; without a real peak and an untouched foot, the comparisons after
    // the stroke would prove nothing.
    ASSERT_NEAR(peak, 0.1f, 1e-5f);
    ASSERT_EQ(foot, 0.0f);
    // On the slope facing the camera, just short of the top.
    stroke(screenOf(0.5f, 0.52f), 1);
    // One frame is enough, as only the direction counts: the top sinks and the foot, about 0.235
    // from the stroke, rises towards a level between them.
    EXPECT_LT(grid.vertexHeight(32, 32), peak);
    EXPECT_GT(grid.vertexHeight(32 + 15, 32), foot);
}

TEST_F(TrackPagesTest, StrokesOffTheLandscapeDoNothing) {
    for (const int tab : {Tab::heightTab, Tab::roadTab}) {
        SCOPED_TRACE(tab);
        openOn(tab);
        const ViewportRect view = editor().trackViewRect();
        // The single landscape stands in the middle of the view: its top-left corner is sky.
        const ScreenPoint sky{view.left + 20, view.top + 70};
        // Makes sure that the pointer really misses the land; otherwise the test could fail for
        // the wrong reason.
        ASSERT_FALSE(LandscapeBrush::pointUnder(track(), static_cast<float>(sky.x),
                                                static_cast<float>(sky.y)));
        // Both grids and the file are compared on both pages: a stroke that hits nothing must
        // change neither the shape nor the mask, and must not cause a save.
        const std::string before = fileBytes(file("metaData.mdt"));
        const std::vector<float> shape = track().heightsSingle.positions;
        const std::vector<float> mask = track().roadMask.positions;
        stroke(sky, 10);
        EXPECT_EQ(track().heightsSingle.positions, shape);
        EXPECT_EQ(track().roadMask.positions, mask);
        EXPECT_EQ(fileBytes(file("metaData.mdt")), before);
    }
}

TEST_F(TrackPagesTest, AStrokeAtTheEdgeOfARepeatingLandscapeShapesTheOppositeEdge) {
    openOn(Tab::heightTab);
    useRepeatingTile();
    const GHeightGrid& grid = track().heightsRepeating;
    // The fly camera looks on towards the copy beyond z = 1: the stroke lands at (0.02, 0.5).
    stroke(screenOf(0.02f, 1.5f), 10);
    // Vertex 60 lies at 60 / 64 = 0.9375. Going across the edge it is only 0.0825 from the stroke
    // at x = 0.02, but 0.9175 the other way.
    EXPECT_GT(grid.vertexHeight(60, 32), 0.0f) << "x = 0.94, on the other side of the edge";
    // The single and the repeating landscape hold separate heights, and a stroke on one must leave
    // the other alone.
    EXPECT_EQ(track().heightsSingle.vertexHeight(60, 32), 0.0f);
    // Columns 0 and 64 are the same line where two copies meet. If they differed, the land would
    // show a step along the seam.
    for (int i = 0; i <= 64; ++i) {
        EXPECT_EQ(grid.vertexHeight(64, i), grid.vertexHeight(0, i)) << "row " << i;
    }
}

TEST(TexturePalette, ACellForEveryReadableTextureInTheHomeGridsShape) {
    ensureGLContext();
    TempBaseFolder base;
    struct Case {
        int textures;
        int columns;
        int rows;
    };
    // 1 x 1 below one; b x b for a square count; else b + 1 rows of b columns, or of b + 1
    // columns when b (b + 1) falls short.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 2, 2},
                          {5, 2, 3}, {6, 2, 3}, {7, 3, 3}, {10, 3, 4}};
    // Kept across the cases: each one adds only the folders it lacks, so the texture counts in the
    // table must not go down.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textures);
        for (; made < c.textures; ++made) {
            copySampleProject(base.path(), "grass_texture");
            // The rename frees the name for the next copy. Counting from 10 keeps every number at
            // two digits, so sorting by name gives the order in which they were made.
            fs::rename(base.projects() / "grass_texture",
                       base.projects() / ("t" + std::to_string(10 + made) + "_texture"));
        }
        ProjectLists lists;
        scanProjectFolders(lists, true);
        TexturePalette palette;
        palette.gather(lists);
        palette.layout({100, 200, 339, 500});
        EXPECT_EQ(palette.count(), c.textures);
        // For 7 textures b is 2, and since 2 * 3 = 6 falls short, there are 3 columns and 3 rows.
        // For 10, b is 3 and 3 * 4 = 12 is enough: 3 columns and 4 rows.
        EXPECT_EQ(palette.grid.columns, c.columns);
        EXPECT_EQ(palette.grid.rows, c.rows);
        // An empty palette still has a grid of 1 x 1, but a press inside it must find no texture.
        // The checks below need at least one cell.
        if (c.textures == 0) {
            EXPECT_EQ(palette.cellAt(150, 250), -1);
            continue;
        }
        // Columns split the width, each but the last one unit short; rows share the height.
        const ViewportRect first = palette.cellRect(0);
        EXPECT_EQ(first.left, 100);
        EXPECT_EQ(first.top, 200);
        // Whole-number division of the height of 300: with 4 rows the first one ends at 200 + 75 =
        // 275.
        EXPECT_EQ(first.bottom, 200 + 300 / c.rows);
        // The last column runs to the palette's edge and takes up what the division leaves over.
        EXPECT_EQ(palette.cellRect(c.columns - 1).right, 339);
        if (c.columns > 1) {
            // The width is 239: three columns are 239 / 3 = 79 apart, so the first ends at 178,
            // and two are 119 apart, so it ends at 218.
            EXPECT_EQ(first.right, 100 + 239 / c.columns - 1);
        }
        // A press below the last cell finds the last cell; outside the palette, none.
        EXPECT_EQ(palette.cellAt(338, 499), c.textures - 1);
        // With 7 textures in 3 x 3 cells, the corner pressed above falls in the empty ninth cell
        // and still answers 6. Here x = 99 is one unit left of the palette, and the answer is -1.
        EXPECT_EQ(palette.cellAt(99, 250), -1);
        const ViewportRect last = palette.cellRect(c.textures - 1);
        EXPECT_EQ(palette.cellAt((last.left + last.right) / 2, (last.top + last.bottom) / 2),
                  c.textures - 1);
    }
}

TEST(TexturePalette, LeavesOutTexturesWhosePictureCannotBeReadAndCountsTexturesOnly) {
    ensureGLContext();
    TempBaseFolder base;
    copySampleProject(base.path(), "grass_texture");
    copySampleProject(base.path(), "sand_texture");
    copySampleProject(base.path(), "water_texture");
    copySampleProject(base.path(), "2016-03-12_00001");
    // Replaces the picture with 200 equal bytes, which are no PNG. The folder is still there to be
    // scanned, so it is the palette that has to leave it out.
    writeFile(base.projects() / "sand_texture" / "landscape.png", Bytes(200, 7));
    ProjectLists lists;
    scanProjectFolders(lists, true);
    TexturePalette palette;
    palette.gather(lists);
    ASSERT_EQ(palette.count(), 2);
    for (int cell = 0; cell < 2; ++cell) {
        const GProject& project =
            *lists.projects[static_cast<std::size_t>(palette.projectIndex(cell))];
        // Compares addresses, not contents: the palette hands out the very project held in
        // `lists`, which must therefore outlive it.
        EXPECT_EQ(&project, &palette.texture(cell));
        EXPECT_EQ(project.kind, ProjectKind::Texture);
    }
    EXPECT_LT(palette.projectIndex(0), palette.projectIndex(1)) << "in the list's order";
}

TEST_F(TrackPagesTest, PaintGoesOntoTheCardDuringTheStrokeAndIntoTheFilesWhenItEnds) {
    addTextures({"a_texture", "b_texture"});
    openOn(Tab::heightTab);
    ASSERT_TRUE(heights().canPaint());
    ASSERT_EQ(heights().palette.count(), 2);
    const ViewportRect second = heights().palette.cellRect(1);
    TrackEditorDriver::click((second.left + second.right) / 2, (second.top + second.bottom) / 2);
    EXPECT_EQ(heights().tool, GHeightEditorWidget::Tool::paint);
    // `paintTexture` holds an index into the project list, not the number of the cell; the two
    // differ as soon as other projects come earlier in the list.
    EXPECT_EQ(heights().paintTexture, heights().palette.projectIndex(1));

    GLTexture& picture = track().picture;
    const std::vector<std::uint8_t> before = picture.pixels;
    const std::string pictureFile = fileBytes(file("landscape.png"));
    const std::string thumbnailFile = fileBytes(file("landscapeThumbnail.png"));
    const std::vector<float> shape = track().heightsSingle.positions;
    // Nothing but the pointer is involved from here on, so the copies taken above show the state
    // just before the stroke.
    const ScreenPoint at = screenOf(0.5f, 0.5f);
    press(at.x, at.y);
    frames(10);
    // While the stroke goes on only the card's picture changes.
    EXPECT_EQ(picture.pixels, before);
    EXPECT_EQ(fileBytes(file("landscape.png")), pictureFile);
    // `card` borrows the GL name of the track's picture, so reading back fills its own pixels from
    // the graphics card and leaves `picture.pixels` untouched for the comparison.
    GLTexture card;
    adoptPixels(card, picture.width, picture.height, picture.pixels);
    card.name = picture.name;
    ASSERT_TRUE(readBackPixels(card));
    // Gives the borrowed name back, so that only `picture` still refers to the GL texture when
    // `card` goes out of scope.
    card.name = 0;
    const int w = picture.width;
    const int h = picture.height;
    EXPECT_GT(pixelDifference(card.pixels, before, w, w / 2, h / 2), 30);
    release(at.x, at.y);
    frames(1);

    // Let go, the picture is taken back once and both files follow it.
    EXPECT_EQ(picture.pixels, card.pixels);
    // Rules out that the two agree merely because the read back pixels were never painted.
    EXPECT_GT(pixelDifference(picture.pixels, before, w, w / 2, h / 2), 30);
    EXPECT_EQ(pixelDifference(picture.pixels, before, w, w / 10, h / 10), 0) << "far away";
    const DecodeResult written = decodePng(file("landscape.png").string(), false, false);
    ASSERT_TRUE(written.picture);
    // PNG loses nothing, so the decoded file must match the picture in memory byte for byte.
    EXPECT_EQ(written.picture->pixels, picture.pixels);
    EXPECT_NE(fileBytes(file("landscapeThumbnail.png")), thumbnailFile);
    EXPECT_EQ(track().heightsSingle.positions, shape);
}

TEST_F(TrackPagesTest, PaintAtTheEdgeOfARepeatingLandscapeReachesTheOppositeEdge) {
    addTextures({"a_texture"});
    openOn(Tab::heightTab);
    useRepeatingTile();
    heights().choosePaint(0);
    const std::vector<std::uint8_t> before = track().picture.pixels;
    stroke(screenOf(0.99f, 1.5f), 10);
    // Multiplying before dividing keeps the columns right in whole numbers: at a width of 256, w *
    // 3 / 100 is 7, that is x = 0.03 and within the 0.08. The column at x = 0.3 is out of reach
    // from either side.
    const int w = track().picture.width;
    const int h = track().picture.height;
    // The disc is 0.09 across: from x = 0.99 it reaches 0.08 on the copy beside.
    EXPECT_GT(pixelDifference(track().picture.pixels, before, w, w * 3 / 100, h / 2), 30);
    EXPECT_EQ(pixelDifference(track().picture.pixels, before, w, w * 3 / 10, h / 2), 0);
}

TEST_F(TrackPagesTest, PaintKeepsTheMipmapLevelsUnderItsDiscsUpToDate) {
    addTextures({"a_texture"});
    openOn(Tab::heightTab);
    useRepeatingTile();
    heights().choosePaint(0);
    // At the edge, so that discs on two copies of the landscape paint the picture.
    const ScreenPoint at = screenOf(0.99f, 1.5f);
    press(at.x, at.y);
    frames(5);
    // Measured with the pointer still down: the smaller levels have to keep up during the stroke,
    // since a distant view of the track draws from them.
    EXPECT_LE(mipmapLag(track().picture), 0.0);
    release(at.x, at.y);
    frames(1);
}

TEST_F(TrackPagesTest, AFailedSaveKeepsTheStrokeOnScreenIsToldOnceAndLeavesTheFilesWhole) {
    addTextures({"a_texture"});
    openOn(Tab::heightTab);
    const std::string metaData = fileBytes(file("metaData.mdt"));
    const std::string picture = fileBytes(file("landscape.png"));
    const std::vector<std::uint8_t> pixels = track().picture.pixels;
    const ScreenPoint at = screenOf(0.5f, 0.5f);
    const std::size_t told = saveFailuresToldWhile([&] {
        // With a budget of zero bytes every atomic write fails. The setting lasts beyond this
        // call, so it is taken back before the lambda ends; otherwise later saves would fail too.
        setAtomicWriteByteBudgetForTesting(0);
        stroke(at, 20);
        heights().choosePaint(0);
        stroke(at, 10);
        setAtomicWriteByteBudgetForTesting(std::nullopt);
    });
    // Both the shaping and the painting stroke fail to save, yet the user gets a single message.
    EXPECT_EQ(told, 1u);
    EXPECT_EQ(fileBytes(file("metaData.mdt")), metaData);
    EXPECT_EQ(fileBytes(file("landscape.png")), picture);
    // 0.4 s of "up" at 0.15 a second.
    EXPECT_NEAR(heightRange(track().heightsSingle).highest, 0.06f, 0.005f) << "the hill stays";
    // 20 frames of 0.02 s at 0.15 a second make the 0.06 above. One frame adds 0.003, so the
    // tolerance of 0.005 allows for one frame more or less.
    EXPECT_NE(track().picture.pixels, pixels) << "and so does the paint";
}

TEST_F(TrackPagesTest, TwoFramesOffRoadTakeTheCentreBelowZeroAndTheMaskStaysInItsBounds) {
    openOn(Tab::roadTab);
    EXPECT_EQ(road().tool, GRoadEditorWidget::Tool::offRoad);
    GHeightGrid& mask = track().roadMask;
    const ScreenPoint at = screenOf(0.5f, 0.5f);
    // The brush acts where the whole pixel meets the land, which is not quite (0.5, 0.5). Finding
    // that point the same way lets the expected value be worked out exactly.
    const std::optional<Vec3> point =
        LandscapeBrush::pointUnder(track(), static_cast<float>(at.x), static_cast<float>(at.y));
    ASSERT_TRUE(point);
    // The press paints once and the frame after it once more.
    press(at.x, at.y);
    frames(1);
    // The frame after the release must not add a third step, as the expected value counts two.
    release(at.x, at.y);
    frames(1);
    // The nearest vertex to the brush's centre: x = 0.497 gives 31.8 and so vertex 32. Its
    // distance from the centre then decides how much of each step it receives.
    const int j = static_cast<int>(std::lround(point->x * 64.0f));
    const int i = static_cast<int>(std::lround(point->z * 64.0f));
    const float d = std::hypot(point->x - j / 64.0f, point->z - i / 64.0f);
    // The mask starts at 0.005, just above zero, and each of the two steps takes off `kMaskStep`
    // times the brush's weight at distance d.
    const float expected =
        0.005f - 2.0f * GRoadEditorWidget::kMaskStep * brushWeight(d, road().brush.radius);
    EXPECT_NEAR(mask.vertexHeight(j, i), expected, 1e-6f);
    EXPECT_LT(mask.vertexHeight(j, i), 0.0f) << "off road";

    // Goes on at the same spot until the lower bound holds the mask; the road tool then takes the
    // same ground up to the upper bound.
    stroke(at, 10);
    EXPECT_FLOAT_EQ(heightRange(mask).lowest, GMapProject::kMaskMin);
    clickMiddle(road().roadButton);
    EXPECT_EQ(road().tool, GRoadEditorWidget::Tool::road);
    stroke(at, 10);
    EXPECT_FLOAT_EQ(heightRange(mask).highest, GMapProject::kMaskMax);
    EXPECT_GE(heightRange(mask).lowest, GMapProject::kMaskMin);
}

TEST_F(TrackPagesTest, AFinishedRoadStrokeClearsTheRecordAndSavesTheTrack) {
    openOn(Tab::roadTab);
    track().hasRecord = true;
    track().recordLapTime = 12.0f;
    // Puts the record into the file first, so that its absence there afterwards can only come from
    // the save at the end of the stroke.
    ASSERT_TRUE(track().save());
    stroke(screenOf(0.3f, 0.6f), 3);
    EXPECT_FALSE(track().hasRecord);
    const std::unique_ptr<GMapProject> file = saved();
    EXPECT_FALSE(file->hasRecord);
    EXPECT_LT(file->roadMask.heightAt(0.3f, 0.6f), 0.0f);
}

TEST_F(TrackPagesTest, TheWashAndTheHatchingFollowTheBrushDuringTheStroke) {
    openOn(Tab::roadTab);
    const ScreenPoint at = screenOf(0.5f, 0.5f);
    // A point 0.02 to the side of the press but still under the brush. Its colour is read before
    // the press and again while the pointer is held.
    const ScreenPoint beside = screenOf(0.52f, 0.5f);
    const Rgba before = readLogicalPixel(beside.x, beside.y);
    press(at.x, at.y);
    frames(4);
    const Rgba during = readLogicalPixel(beside.x, beside.y);
    EXPECT_TRUE(road().brush.stroking());
    EXPECT_GT(std::abs(during.r - before.r) + std::abs(during.g - before.g) +
                  std::abs(during.b - before.b),
              30);
    release(at.x, at.y);
    frames(1);
}

TEST_F(TrackPagesTest, PlacingInOrderPicksTheNextEntryStillToPlace) {
    openOn(Tab::routeTab);
    GMapProject& t = track();
    EXPECT_EQ(t.selectedRoutePoint, 0);
    // The steps build on one another: what is selected after each depends on which entries the
    // earlier ones have placed.
    struct Step {
        int entry;    // picked on its label first, unless -1
        float x, z;   // where it is placed
        int selected; // afterwards
    };
    const Step steps[] = {
        {-1, 0.3f, 0.3f, 1},  // the start, picked on a new track
        {-1, 0.5f, 0.3f, 2},  // checkpoint 1
        {10, 0.7f, 0.7f, -1}, // the finish: the start after it is placed already
        {9, 0.5f, 0.7f, -1},  // checkpoint 9: the finish after it is placed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        if (step.entry >= 0) {
            clickMiddle(route().routeButtons[static_cast<std::size_t>(step.entry)]);
            ASSERT_EQ(t.selectedRoutePoint, step.entry);
        }
        // Taken before the click, because placing an entry moves the selection on.
        const int entry = t.selectedRoutePoint;
        click(placeAt(step.x, step.z));
        const RoutePoint& placed = t.route[static_cast<std::size_t>(entry)];
        EXPECT_TRUE(placed.active);
        EXPECT_NEAR(placed.x, step.x, 0.01f);
        EXPECT_NEAR(placed.z, step.z, 0.01f);
        EXPECT_EQ(t.selectedRoutePoint, step.selected);
        EXPECT_EQ(route().routeButtons[static_cast<std::size_t>(entry)].placed, true);
    }
    // With the start still to place, placing the finish picks the start.
    t.route[0].active = false;
    // After the finish the order goes round to entry 0. With the start cleared as well, placing
    // the finish must select 0 instead of -1.
    t.route[10].active = false;
    clickMiddle(route().routeButtons[10]);
    click(placeAt(0.7f, 0.6f));
    EXPECT_EQ(t.selectedRoutePoint, 0);
    const std::unique_ptr<GMapProject> file = saved();
    // The start is left out, as it was cleared above and not placed again.
    for (const int entry : {1, 9, 10}) {
        EXPECT_TRUE(file->route[static_cast<std::size_t>(entry)].active) << entry;
    }
}

TEST_F(TrackPagesTest, ClickingTheLandscapeWithAPlacedEntryPickedDoesNothing) {
    openOn(Tab::routeTab);
    GMapProject& t = track();
    // A new track has the start selected, so this click places it and moves on to entry 1. The
    // button then selects the placed start again.
    click(placeAt(0.4f, 0.4f));
    clickMiddle(route().routeButtons[0]);
    ASSERT_EQ(t.selectedRoutePoint, 0);
    const std::vector<RoutePoint> before = t.route;
    // `this->` is needed, because the new variable `file` already hides the method within its own
    // initialiser.
    const std::string file = fileBytes(this->file("metaData.mdt"));
    click(placeAt(0.7f, 0.2f));
    EXPECT_EQ(t.selectedRoutePoint, 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(t.route[i].active, before[i].active) << i;
        EXPECT_EQ(t.route[i].x, before[i].x) << i;
        EXPECT_EQ(t.route[i].z, before[i].z) << i;
    }
    EXPECT_EQ(fileBytes(this->file("metaData.mdt")), file);
}

TEST_F(TrackPagesTest, RingsStopAtTheirLimitsAndAResizeSavesButKeepsTheRecord) {
    openOn(Tab::routeTab);
    GMapProject& t = track();
    t.route[0] = {0.5f, 0.5f, 0.1f, true, true, false};
    t.hasRecord = true;
    t.recordLapTime = 9.0f;
    ASSERT_TRUE(t.save());
    frames(1);
    // The ring is centred on x = 0.5 with a radius of 0.1, so 0.6 lies right on its rim and the
    // press takes hold of the size, not the position.
    const ScreenPoint rim = screenOf(0.6f, 0.5f);
    press(rim.x, rim.y);
    ASSERT_TRUE(route().resizing.held);
    // About 0.68 from the centre, far more than the largest radius allowed.
    const ScreenPoint far = screenOf(0.02f, 0.02f);
    moveTo(far.x, far.y);
    frames(1);
    EXPECT_FLOAT_EQ(t.route[0].radius, GRouteEditorWidget::kMaxRadius);
    // Only 0.005 from the centre, below the smallest radius, so the ring must stop shrinking
    // before it vanishes.
    const ScreenPoint centre = screenOf(0.505f, 0.5f);
    moveTo(centre.x, centre.y);
    frames(1);
    EXPECT_FLOAT_EQ(t.route[0].radius, GRouteEditorWidget::kMinRadius);
    release(centre.x, centre.y);
    frames(1);
    EXPECT_TRUE(t.hasRecord);
    EXPECT_FLOAT_EQ(t.route[0].x, 0.5f) << "a resize does not move the entry";
    const std::unique_ptr<GMapProject> file = saved();
    // The new radius in the file shows that the resize was saved, and the record beside it that
    // this save did not clear it.
    EXPECT_FLOAT_EQ(file->route[0].radius, GRouteEditorWidget::kMinRadius);
    EXPECT_TRUE(file->hasRecord);
}

TEST_F(TrackPagesTest, MovingAnEntryByItsLabelClearsTheRecord) {
    openOn(Tab::routeTab);
    GMapProject& t = track();
    t.route[1] = {0.4f, 0.5f, 0.1f, true, false, false};
    t.hasRecord = true;
    // With nothing selected, the press on the label has to select the entry as well as take hold
    // of it.
    t.setSelectedRoutePoint(-1);
    frames(1);
    const ScreenPoint label = screenOf(0.4f, 0.5f);
    press(label.x, label.y);
    ASSERT_TRUE(route().moving.held);
    EXPECT_EQ(t.selectedRoutePoint, 1);
    // A dragged entry is held with the same offset as one being placed, so `placeAt` gives the
    // spot to let go.
    const ScreenPoint to = placeAt(0.6f, 0.3f);
    moveTo(to.x, to.y);
    frames(1);
    release(to.x, to.y);
    frames(1);
    EXPECT_NEAR(t.route[1].x, 0.6f, 0.01f);
    EXPECT_NEAR(t.route[1].z, 0.3f, 0.01f);
    EXPECT_FALSE(t.hasRecord);
    EXPECT_FALSE(saved()->hasRecord);
    EXPECT_EQ(t.selectedRoutePoint, 2) << "the next entry, still to place";
}

TEST_F(TrackPagesTest, ALabelOnANeighbouringCopyMovesTheEntryOnEveryCopy) {
    openOn(Tab::routeTab);
    useRepeatingTile();
    GMapProject& t = track();
    t.route[3] = {0.1f, 0.3f, 0.1f, true, false, false};
    frames(1);
    // The fly camera looks away from the entry itself, towards its copies beyond z = 1.
    const ScreenPoint itself = screenOf(0.1f, 0.3f);
    // Confirms that the entry's own label is out of sight, so the press below can only reach a
    // copy.
    ASSERT_FALSE(
        rectContains(route().viewRect, static_cast<float>(itself.x), static_cast<float>(itself.y)));
    const ScreenPoint copy = screenOf(0.1f, 1.3f);
    // The pick gives the entry's index whichever copy was hit, so there is one entry to move and
    // the copies follow it.
    const RoutePick pick = t.pickRoutePoint(static_cast<float>(copy.x), static_cast<float>(copy.y));
    EXPECT_TRUE(pick.labelHit);
    EXPECT_EQ(pick.index, 3);
    press(copy.x, copy.y);
    const ScreenPoint to = placeAt(0.8f, 1.4f);
    moveTo(to.x, to.y);
    frames(1);
    release(to.x, to.y);
    frames(1);
    // Let go at z = 1.4 on the neighbouring copy, the entry is stored at 0.4, back within the
    // range of 0 to 1.
    EXPECT_NEAR(t.route[3].x, 0.8f, 0.01f);
    EXPECT_NEAR(t.route[3].z, 0.4f, 0.01f);
}
