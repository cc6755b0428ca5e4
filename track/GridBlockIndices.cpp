#include "track/GridBlockIndices.h"

#include "track/GHeightGrid.h"
#include "track/VisibleCopies.h"

#include <algorithm>

namespace {

// One coarse cell: its corner cells (j0, i0) and (j0 + step, i0 + step), and the vertex spacing
// of each side.
struct CoarseCell {
    int j0 = 0;
    int i0 = 0;
    int step = 1;
    int north = 1;
    int south = 1;
    int west = 1;
    int east = 1;
};

class IndexWriter {
public:
    IndexWriter(const GHeightGrid& grid, std::vector<std::uint16_t>& out)
        : vertsX(grid.vertsX), out(out) {}

    void triangle(int j0, int i0, int j1, int i1, int j2, int i2) {
        out.push_back(vertex(j0, i0));
        out.push_back(vertex(j1, i1));
        out.push_back(vertex(j2, i2));
    }

private:
    std::uint16_t vertex(int j, int i) const { return static_cast<std::uint16_t>(j + i * vertsX); }

    int vertsX;
    std::vector<std::uint16_t>& out;
};

void appendCell(IndexWriter& writer, const CoarseCell& c) {
    const int j1 = c.j0 + c.step;
    const int i1 = c.i0 + c.step;
    if (c.north == c.step && c.south == c.step && c.west == c.step && c.east == c.step) {
        // Split along the same diagonal as the grid's own cells.
        writer.triangle(c.j0, c.i0, c.j0, i1, j1, c.i0);
        writer.triangle(c.j0, i1, j1, i1, j1, c.i0);
        return;
    }
    // A fan from the centre around the cell's outline, in the grid's winding: down the west
    // side, along the south side, up the east side and back along the north side.
    const int cj = c.j0 + c.step / 2;
    const int ci = c.i0 + c.step / 2;
    int j = c.j0;
    int i = c.i0;
    const auto walk = [&](int dj, int di, int spacing) {
        for (int travelled = 0; travelled < c.step; travelled += spacing) {
            const int nj = j + dj * spacing;
            const int ni = i + di * spacing;
            writer.triangle(cj, ci, j, i, nj, ni);
            j = nj;
            i = ni;
        }
    };
    walk(0, 1, c.west);
    walk(1, 0, c.south);
    walk(0, -1, c.east);
    walk(-1, 0, c.north);
}

} // namespace

void appendBlockIndices(const GHeightGrid& grid, int bj, int bi, const BlockDetail& detail,
                        std::vector<std::uint16_t>& out) {
    constexpr int kSide = VisibleCopies::kBlockCells;
    const int firstJ = bj * kSide;
    const int firstI = bi * kSide;
    const int lastJ = std::min(firstJ + kSide, static_cast<int>(grid.cellsX));
    const int lastI = std::min(firstI + kSide, static_cast<int>(grid.cellsY));
    // A step that does not tile the block (one cut short by the grid's edge), or a side's
    // spacing that does not divide its step, falls back to full detail rather than reach
    // past the grid.
    int step = std::clamp(detail.step, 1, kSide);
    if ((lastJ - firstJ) % step != 0 || (lastI - firstI) % step != 0) {
        step = 1;
    }
    const auto spacing = [step](int side) {
        return (side >= 1 && side <= step && step % side == 0) ? side : 1;
    };
    IndexWriter writer(grid, out);
    for (int i0 = firstI; i0 < lastI; i0 += step) {
        for (int j0 = firstJ; j0 < lastJ; j0 += step) {
            CoarseCell cell{j0, i0, step, step, step, step, step};
            // Only the block's outer sides follow a finer neighbour.
            if (i0 == firstI) {
                cell.north = spacing(detail.northStep);
            }
            if (i0 + step == lastI) {
                cell.south = spacing(detail.southStep);
            }
            if (j0 == firstJ) {
                cell.west = spacing(detail.westStep);
            }
            if (j0 + step == lastJ) {
                cell.east = spacing(detail.eastStep);
            }
            appendCell(writer, cell);
        }
    }
}
