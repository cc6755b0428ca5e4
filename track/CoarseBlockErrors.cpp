#include "track/CoarseBlockErrors.h"

#include "track/GHeightGrid.h"
#include "track/VisibleCopies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr int kBlock = VisibleCopies::kBlockCells;
constexpr float kUnknown = std::numeric_limits<float>::infinity();

// The heights of one coarse cell of `step` cells, by vertex from its first corner.
struct CellHeights {
    const std::vector<float>& heights; // row by row
    int vertsX;
    int j0;
    int i0;
    int step;

    float at(int a, int b) const {
        return heights[static_cast<std::size_t>(j0 + a) +
                       static_cast<std::size_t>(i0 + b) * static_cast<std::size_t>(vertsX)];
    }
};

// The plain split of a coarse cell, along the same diagonal as the grid's own cells.
float plainHeight(const CellHeights& c, int a, int b) {
    const int s = c.step;
    const float u = static_cast<float>(a) / static_cast<float>(s);
    const float v = static_cast<float>(b) / static_cast<float>(s);
    if (u + v <= 1.0f) {
        return c.at(0, 0) + u * (c.at(s, 0) - c.at(0, 0)) + v * (c.at(0, s) - c.at(0, 0));
    }
    return c.at(s, s) + (1.0f - u) * (c.at(0, s) - c.at(s, s)) +
           (1.0f - v) * (c.at(s, 0) - c.at(s, s));
}

// The fan's triangles along one side of a cell. Each side is handled in a frame of its own in
// which it lies along y = 0 with x running along it; the cell's centre is at (s / 2, s / 2).
enum class Side { north, south, west, east };

std::pair<int, int> cellVertex(Side side, int s, int x, int y) {
    switch (side) {
    case Side::north:
        return {x, y};
    case Side::south:
        return {x, s - y};
    case Side::west:
        return {y, x};
    case Side::east:
        return {s - y, x};
    }
    return {x, y};
}

std::pair<int, int> sideFrame(Side side, int s, int a, int b) {
    switch (side) {
    case Side::north:
        return {a, b};
    case Side::south:
        return {a, s - b};
    case Side::west:
        return {b, a};
    case Side::east:
        return {b, s - a};
    }
    return {a, b};
}

// The fan's height at (x, y) of the side's frame, with the side's vertices `spacing` apart;
// (x, y) lies in the side's quarter of the cell, short of the centre.
float fanHeight(const CellHeights& c, Side side, int spacing, int x, int y) {
    const int s = c.step;
    const int half = s / 2;
    const auto height = [&](int fx, int fy) {
        const auto [a, b] = cellVertex(side, s, fx, fy);
        return c.at(a, b);
    };
    // The triangle (centre, side vertex k, side vertex k + 1) the ray from the centre through
    // the point leaves by.
    const float crossing = static_cast<float>(half) + static_cast<float>(x - half) *
                                                          static_cast<float>(half) /
                                                          static_cast<float>(half - y);
    const int k = std::clamp(static_cast<int>(std::floor(crossing / static_cast<float>(spacing))),
                             0, s / spacing - 1);
    const int first = k * spacing;
    const float centreWeight = static_cast<float>(y) / static_cast<float>(half);
    const float lastWeight = (static_cast<float>(x) - centreWeight * static_cast<float>(half) -
                              (1.0f - centreWeight) * static_cast<float>(first)) /
                             static_cast<float>(spacing);
    const float firstWeight = 1.0f - centreWeight - lastWeight;
    return centreWeight * height(half, half) + firstWeight * height(first, 0) +
           lastWeight * height(first + spacing, 0);
}

// The sides of a coarse cell that lie on its block's border, by bit (1 << Side).
using BorderSides = unsigned;

// The largest height difference over the cell's vertices between the grid and any cut the cell
// can be drawn with: the plain split, or, when a border side follows a finer neighbour, a fan
// with that side's vertices 1, 2, ... cells apart and the inner sides' a whole step apart.
float cellError(const CellHeights& c, BorderSides border) {
    const int s = c.step;
    const int half = s / 2;
    // A border side a whole step apart makes a fan only beside another border side.
    const bool twoBorders = (border & (border - 1)) != 0;
    float worst = 0.0f;
    for (int b = 0; b <= s; ++b) {
        for (int a = 0; a <= s; ++a) {
            const float h = c.at(a, b);
            worst = std::max(worst, std::fabs(h - plainHeight(c, a, b)));
            if (border == 0) {
                continue;
            }
            for (const Side side : {Side::north, Side::south, Side::west, Side::east}) {
                const auto [x, y] = sideFrame(side, s, a, b);
                if (y >= half || std::abs(x - half) > half - y) {
                    continue;
                }
                const bool onBorder = (border & (1u << static_cast<unsigned>(side))) != 0;
                const int finest = onBorder ? 1 : s;
                const int coarsest = (onBorder && !twoBorders) ? s / 2 : s;
                for (int spacing = finest; spacing <= coarsest; spacing *= 2) {
                    worst = std::max(worst, std::fabs(h - fanHeight(c, side, spacing, x, y)));
                }
            }
        }
    }
    return worst;
}

int stepIndex(int step) {
    switch (step) {
    case 2:
        return 0;
    case 4:
        return 1;
    case 8:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void CoarseBlockErrors::update(const GHeightGrid& grid) {
    const std::size_t vertexCount =
        static_cast<std::size_t>(std::max(0, grid.vertsX)) * std::max(0, grid.vertsY);
    const bool complete = grid.positions.size() >= vertexCount * 3 && grid.cellsX > 0 &&
                          grid.cellsY > 0 && grid.vertsX == grid.cellsX + 1 &&
                          grid.vertsY == grid.cellsY + 1;
    if (!complete) {
        heightsSeen.clear();
        errors.clear();
        vertsX = vertsY = blocksX = blocksZ = 0;
        return;
    }
    bool same = vertsX == grid.vertsX && vertsY == grid.vertsY && heightsSeen.size() == vertexCount;
    heightsSeen.resize(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const float h = grid.positions[v * 3 + 1];
        same = same && heightsSeen[v] == h;
        heightsSeen[v] = h;
    }
    if (same) {
        return;
    }
    vertsX = grid.vertsX;
    vertsY = grid.vertsY;
    blocksX = (grid.cellsX + kBlock - 1) / kBlock;
    blocksZ = (grid.cellsY + kBlock - 1) / kBlock;
    errors.assign(static_cast<std::size_t>(blocksX) * static_cast<std::size_t>(blocksZ), {});
    for (int bi = 0; bi < blocksZ; ++bi) {
        for (int bj = 0; bj < blocksX; ++bj) {
            const int columns = std::min(kBlock, grid.cellsX - bj * kBlock);
            const int rows = std::min(kBlock, grid.cellsY - bi * kBlock);
            std::array<float, kSteps>& blockErrors =
                errors[static_cast<std::size_t>(bi * blocksX + bj)];
            for (int step = 2; step <= kBlock; step *= 2) {
                float& worst = blockErrors[static_cast<std::size_t>(stepIndex(step))];
                if (grid.cellsX % step != 0 || grid.cellsY % step != 0) {
                    worst = kUnknown;
                    continue;
                }
                worst = 0.0f;
                for (int i0 = 0; i0 < rows; i0 += step) {
                    for (int j0 = 0; j0 < columns; j0 += step) {
                        const CellHeights cell{heightsSeen, vertsX, bj * kBlock + j0,
                                               bi * kBlock + i0, step};
                        BorderSides border = 0;
                        const auto mark = [&border](bool onBorder, Side side) {
                            border |= onBorder ? 1u << static_cast<unsigned>(side) : 0u;
                        };
                        mark(i0 == 0, Side::north);
                        mark(i0 + step == rows, Side::south);
                        mark(j0 == 0, Side::west);
                        mark(j0 + step == columns, Side::east);
                        worst = std::max(worst, cellError(cell, border));
                    }
                }
            }
        }
    }
}

float CoarseBlockErrors::error(int bj, int bi, int step) const {
    if (step == 1) {
        return 0.0f;
    }
    const int index = stepIndex(step);
    if (index < 0 || bj < 0 || bi < 0 || bj >= blocksX || bi >= blocksZ) {
        return kUnknown;
    }
    return errors[static_cast<std::size_t>(bi * blocksX + bj)][static_cast<std::size_t>(index)];
}
