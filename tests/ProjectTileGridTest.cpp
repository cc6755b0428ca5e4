/*
 * Checks how a project list becomes a grid of tiles and how points map back to tiles. rebuild
 * filters the list in order and sets columns and rows; tileRect and tileAt depend on those and on
 * gridRect, so both must be set first. One shape fills the rectangle to its edges, the other
 * leaves room for frames.
 */
#include "projects/ProjectTileGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ProjectTileGrid, GridSizeFollowsTheSquareRootRule) {
    // The expected columns are the rounded square root, with just enough rows: 12 tiles give 3.46,
    // so 3 by 4, and 13 give 3.61, so 4 by 4. Zero and negative counts still give one cell, never
    // a zero to divide by.
    const struct {
        int tiles, columns, rows;
    } cases[] = {{0, 1, 1},  {1, 1, 1},  {2, 1, 2},  {3, 2, 2},  {4, 2, 2},  {5, 2, 3},
                 {6, 2, 3},  {7, 3, 3},  {9, 3, 3},  {10, 3, 4}, {12, 3, 4}, {13, 4, 4},
                 {16, 4, 4}, {17, 4, 5}, {21, 5, 5}, {-3, 1, 1}};
    for (const auto& c : cases) {
        const ProjectTileGrid::Size size = ProjectTileGrid::sizeFor(c.tiles);
        EXPECT_EQ(size.columns, c.columns) << c.tiles << " tiles";
        EXPECT_EQ(size.rows, c.rows) << c.tiles << " tiles";
    }
}

TEST(ProjectTileGrid, RebuildKeepsListOrderAndLeavesOutOtherKinds) {
    std::vector<std::unique_ptr<GProject>> list;
    for (ProjectKind kind : {ProjectKind::Texture, ProjectKind::RaceTrack, ProjectKind::Sculpt,
                             ProjectKind::Vehicle, ProjectKind::RaceTrack}) {
        list.push_back(std::make_unique<GProject>(kind));
    }
    // The second argument decides whether the sculpt at index 2 gets a tile. The texture at index
    // 0 is left out either way, so tile numbers and list indices differ.
    ProjectTileGrid selector(ProjectTileGrid::Shape::EdgeToEdge, true);
    selector.rebuild(list);
    EXPECT_EQ(selector.tileProjectIndex, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(selector.tiles[0], list[1].get());
    EXPECT_EQ(selector.tileOf(list[4].get()), 3);
    EXPECT_EQ(selector.tileOf(list[0].get()), -1);
    EXPECT_EQ(selector.columns, 2);
    EXPECT_EQ(selector.rows, 2);

    ProjectTileGrid manage(ProjectTileGrid::Shape::Framed, false);
    manage.rebuild(list);
    EXPECT_EQ(manage.tileProjectIndex, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(manage.columns, 2);
    EXPECT_EQ(manage.rows, 2);

    // Rebuilding refills rather than appends.
    manage.rebuild(list);
    EXPECT_EQ(manage.count(), 3);
}

namespace {

// A grid of n projects over (100, 50, 403, 350): 303 wide, 300 high.
ProjectTileGrid gridOf(ProjectTileGrid::Shape shape, int n,
                       std::vector<std::unique_ptr<GProject>>& list) {
    for (int i = 0; i < n; ++i) {
        list.push_back(std::make_unique<GProject>(ProjectKind::RaceTrack));
    }
    // The grid holds plain pointers to projects the list owns, so the caller's list must outlive
    // the grid.
    ProjectTileGrid grid(shape, true);
    grid.gridRect = {100, 50, 403, 350};
    grid.rebuild(list);
    return grid;
}

} // namespace

TEST(ProjectTileGrid, SelectorTilesLeaveAGapBetweenColumnsAndTheLastReachesTheEdge) {
    std::vector<std::unique_ptr<GProject>> list;
    const ProjectTileGrid grid = gridOf(ProjectTileGrid::Shape::EdgeToEdge, 7, list);
    ASSERT_EQ(grid.columns, 3);
    ASSERT_EQ(grid.rows, 3);
    const ViewportRect first = grid.tileRect(0);
    const ViewportRect second = grid.tileRect(1);
    const ViewportRect third = grid.tileRect(2);
    // Columns start at 100 + 303 * i / 3: 100, 201 and 302. The first two give up one unit on the
    // right for the gap.
    EXPECT_EQ(first.left, 100);
    EXPECT_EQ(first.right, 100 + 303 / 3 - 1);
    EXPECT_EQ(second.left, 100 + 303 / 3);
    EXPECT_EQ(second.right, 100 + 303 * 2 / 3 - 1);
    EXPECT_EQ(third.right, 403);
    // Rows share the height: 300 / 3 = 100 each, without gaps.
    const ViewportRect last = grid.tileRect(6);
    EXPECT_EQ(last.left, 100);
    EXPECT_EQ(last.top, 250);
    EXPECT_EQ(last.bottom, 350);
    EXPECT_EQ(grid.tileRect(3).top, grid.tileRect(0).bottom);
}

TEST(ProjectTileGrid, SelectorTileAtFindsTilesAndMissesGapsAndEmptyCells) {
    std::vector<std::unique_ptr<GProject>> list;
    const ProjectTileGrid grid = gridOf(ProjectTileGrid::Shape::EdgeToEdge, 7, list);
    // Tile 0 spans 100 to 200 and 50 to 150 with right and bottom edges excluded, so (199, 149) is
    // its last hit.
    EXPECT_EQ(grid.tileAt(100, 50), 0);
    EXPECT_EQ(grid.tileAt(199, 149), 0);
    EXPECT_EQ(grid.tileAt(200, 149), -1); // the gap column of tile 0
    EXPECT_EQ(grid.tileAt(402, 50), 2);
    EXPECT_EQ(grid.tileAt(403, 50), -1);
    EXPECT_EQ(grid.tileAt(150, 300), 6);
    EXPECT_EQ(grid.tileAt(250, 300), -1); // no eighth project
    // The cursor's test counts the right and bottom edges too.
    EXPECT_EQ(grid.tileAt(200, 149, 0, true), 0);
}

TEST(ProjectTileGrid, FramedTilesKeepRoomForTheirFrames) {
    std::vector<std::unique_ptr<GProject>> list;
    const ProjectTileGrid grid = gridOf(ProjectTileGrid::Shape::Framed, 4, list);
    // w = 303 - 4 = 299, h = 300 - 3 = 297.
    const ViewportRect first = grid.tileRect(0);
    // Tiles start 6 units inside their cell and end 2 before the next. With 299 / 2 = 149, the
    // first ends at 247 and the next column starts at 255.
    EXPECT_EQ(first.left, 106);
    EXPECT_EQ(first.top, 56);
    EXPECT_EQ(first.right, 100 + 299 / 2 - 2);
    EXPECT_EQ(first.bottom, 50 + 297 / 2 - 2);
    const ViewportRect last = grid.tileRect(3);
    EXPECT_EQ(last.left, 100 + 299 / 2 + 6);
    EXPECT_EQ(last.right, 100 + 299 - 2);
    EXPECT_EQ(last.bottom, 50 + 297 - 2);
    // The frame grows the hit area by 3 for hovering.
    EXPECT_EQ(grid.tileAt(104, 54), -1);
    // Grown by 3, tile 0 starts at (103, 53) instead of (106, 56).
    EXPECT_EQ(grid.tileAt(104, 54, 3), 0);
}
