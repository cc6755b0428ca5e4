/*
 * Chooses which projects get a tile and turns tile numbers into rectangles and points back into
 * tile numbers. rebuild() fills two parallel vectors and derives columns and rows from their
 * length; tileRect() combines those with gridRect, and tileAt() tests the point against the same
 * rectangles, so drawing and hit testing agree. After the project list changes, rebuild() must run
 * before the tiles are used again, since they hold plain pointers and list positions.
 */
#include "projects/ProjectTileGrid.h"

#include <cmath>

namespace {
// Framed tiles: the grid loses 4 units of width and 3 of height, and each tile keeps 6 units
// to its top-left and 2 to its bottom-right for the frame around it.
constexpr int kFramedWidthLoss = 4;
constexpr int kFramedHeightLoss = 3;
constexpr int kFramedLeadingInset = 6;
constexpr int kFramedTrailingInset = 2;
} // namespace

ProjectTileGrid::Size ProjectTileGrid::sizeFor(int tileCount) {
    if (tileCount < 1) {
        return {1, 1};
    }
    // The root is truncated, then the two loops settle c so that c * c <= tileCount < (c + 1) * (c
    // + 1).
    int c = static_cast<int>(std::sqrt(static_cast<double>(tileCount)));
    // Guard the root against rounding for large counts.
    while (c * c > tileCount) {
        --c;
    }
    while ((c + 1) * (c + 1) <= tileCount) {
        ++c;
    }
    if (c * c == tileCount) {
        return {c, c};
    }
    // For 5 tiles c is 2 and 2 * 3 holds them, giving 2 columns and 3 rows. For 7 tiles 6 places
    // are too few, giving 3 by 3.
    return {c * (c + 1) < tileCount ? c + 1 : c, c + 1};
}

void ProjectTileGrid::rebuild(const std::vector<std::unique_ptr<GProject>>& list) {
    rebuild(list, [this](const GProject& project) {
        return project.kind == ProjectKind::RaceTrack || project.kind == ProjectKind::Vehicle ||
               (showsSculpts && project.kind == ProjectKind::Sculpt);
    });
}

void ProjectTileGrid::rebuild(const std::vector<std::unique_ptr<GProject>>& list,
                              const std::function<bool(const GProject&)>& shown) {
    tiles.clear();
    tileProjectIndex.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        GProject* project = list[i].get();
        if (shown(*project)) {
            tiles.push_back(project);
            // Pushed together with the pointer, so both vectors keep the same length and order.
            tileProjectIndex.push_back(static_cast<int>(i));
        }
    }
    const Size size = sizeFor(count());
    columns = size.columns;
    rows = size.rows;
}

ViewportRect ProjectTileGrid::tileRect(int index) const {
    const int k = index % columns;
    const int j = index / columns;
    const ViewportRect& g = gridRect;
    if (shape == Shape::Framed) {
        const int w = g.right - g.left - kFramedWidthLoss;
        const int h = g.bottom - g.top - kFramedHeightLoss;
        // Multiplying before dividing spreads the remainder over the columns. In a grid 100 wide
        // with 2 columns, w is 96 and the tiles span 6 to 46 and 54 to 94.
        return {g.left + w * k / columns + kFramedLeadingInset,
                g.top + h * j / rows + kFramedLeadingInset,
                g.left + w * (k + 1) / columns - kFramedTrailingInset,
                g.top + h * (j + 1) / rows - kFramedTrailingInset};
    }
    const int w = g.right - g.left;
    const int lastColumnGap = k == columns - 1 ? 0 : 1;
    // Rows all get the same truncated height, so a grid 100 high with 3 rows uses 33 each and
    // leaves one unit free at the bottom.
    const int h = static_cast<int>(static_cast<float>(g.bottom - g.top) / rows);
    return {g.left + w * k / columns, g.top + j * h, g.left + w * (k + 1) / columns - lastColumnGap,
            g.top + (j + 1) * h};
}

int ProjectTileGrid::tileAt(float x, float y, int grow, bool inclusiveEdges) const {
    const int edge = inclusiveEdges ? 1 : 0;
    int found = -1;
    for (int i = 0; i < count(); ++i) {
        const ViewportRect r = tileRect(i);
        if (x >= r.left - grow && x < r.right + grow + edge && y >= r.top - grow &&
            y < r.bottom + grow + edge) {
            // The search goes on after a hit because grown rectangles can overlap; the later tile
            // wins.
            found = i;
        }
    }
    return found;
}

int ProjectTileGrid::tileOf(const GProject* project) const {
    for (int i = 0; i < count(); ++i) {
        if (tiles[i] == project) {
            return i;
        }
    }
    return -1;
}
