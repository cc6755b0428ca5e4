// The landscape's coarser levels of detail: the index list of one block at every step and side
// spacing covers the block exactly once, and the blocks a view chooses steps for meet without
// cracks, inside a copy and across the borders of a repeating landscape's copies.

#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"
#include "track/CoarseBlockErrors.h"
#include "track/GHeightGrid.h"
#include "track/GMapProject.h"
#include "track/GridBlockIndices.h"
#include "track/VisibleCopies.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kBlock = VisibleCopies::kBlockCells;

// A vertex of the grid, or of a neighbouring copy's grid, as column and row.
struct GridPoint {
    int j = 0;
    int i = 0;
    auto operator<=>(const GridPoint&) const = default;
};

using Edge = std::pair<GridPoint, GridPoint>; // lower point first

GridPoint pointOf(const GHeightGrid& grid, std::uint16_t index) {
    return {index % grid.vertsX, index / grid.vertsX};
}

// Twice the signed area of triangle (a, b, c); the grid's own triangles are negative.
long long twiceArea(GridPoint a, GridPoint b, GridPoint c) {
    return static_cast<long long>(b.j - a.j) * (c.i - a.i) -
           static_cast<long long>(b.i - a.i) * (c.j - a.j);
}

Edge edgeOf(GridPoint a, GridPoint b) {
    return a < b ? Edge{a, b} : Edge{b, a};
}

// A flat grid of the real size.
class BlockIndicesTest : public ::testing::Test {
protected:
    void SetUp() override { grid.setup(nullptr, 0, 0, 1024, 1024, -0.25f, 0.3f); }

    GHeightGrid grid{false};
};

} // namespace

TEST_F(BlockIndicesTest, EveryStepAndSideSpacingCoversTheBlockOnceWithTheGridsWinding) {
    constexpr int kBj = 3;
    constexpr int kBi = 2;
    const GridPoint origin{kBj * kBlock, kBi * kBlock};
    // Points in sixteenths of a cell; the samples lie off the block's sides and vertices.
    constexpr int kSub = 16;
    constexpr int kSampleSpacing = 4;
    std::vector<std::uint16_t> indices;
    int combinations = 0;
    for (const int step : {1, 2, 4, 8}) {
        std::vector<int> spacings;
        for (int s = 1; s <= step; s *= 2) {
            spacings.push_back(s);
        }
        for (const int north : spacings) {
            for (const int south : spacings) {
                for (const int west : spacings) {
                    for (const int east : spacings) {
                        SCOPED_TRACE(testing::Message() << "step " << step << " sides " << north
                                                        << south << west << east);
                        ++combinations;
                        indices.clear();
                        appendBlockIndices(grid, kBj, kBi, {step, north, south, west, east},
                                           indices);
                        ASSERT_EQ(indices.size() % 3, 0u);
                        ASSERT_LE(indices.size(), static_cast<std::size_t>(kBlock * kBlock * 6));
                        std::vector<GridPoint> corners;
                        long long area = 0;
                        for (const std::uint16_t index : indices) {
                            const GridPoint p = pointOf(grid, index);
                            ASSERT_TRUE(p.j >= origin.j && p.j <= origin.j + kBlock &&
                                        p.i >= origin.i && p.i <= origin.i + kBlock)
                                << p.j << ", " << p.i;
                            corners.push_back({(p.j - origin.j) * kSub, (p.i - origin.i) * kSub});
                        }
                        for (std::size_t t = 0; t < corners.size(); t += 3) {
                            const long long a =
                                twiceArea(corners[t], corners[t + 1], corners[t + 2]);
                            ASSERT_LT(a, 0) << "triangle " << t / 3;
                            area -= a;
                        }
                        EXPECT_EQ(area, 2LL * kBlock * kBlock * kSub * kSub);
                        // Each sample point lies inside exactly one triangle.
                        for (int y = 3; y < kBlock * kSub; y += kSampleSpacing) {
                            for (int x = 1; x < kBlock * kSub; x += kSampleSpacing) {
                                const GridPoint sample{x, y};
                                int inside = 0;
                                for (std::size_t t = 0; t < corners.size(); t += 3) {
                                    const GridPoint& a = corners[t];
                                    const GridPoint& b = corners[t + 1];
                                    const GridPoint& c = corners[t + 2];
                                    // A point on an edge inside the block belongs to one of
                                    // the two triangles along it, by the edge's direction.
                                    const auto onSide = [](long long w, GridPoint from,
                                                           GridPoint to) {
                                        return w < 0 ||
                                               (w == 0 && (to.i < from.i ||
                                                           (to.i == from.i && to.j > from.j)));
                                    };
                                    if (onSide(twiceArea(a, b, sample), a, b) &&
                                        onSide(twiceArea(b, c, sample), b, c) &&
                                        onSide(twiceArea(c, a, sample), c, a)) {
                                        ++inside;
                                    }
                                }
                                ASSERT_EQ(inside, 1) << "at " << x << ", " << y << " sixteenths";
                            }
                        }
                        // Each side is cut at exactly its spacing's vertices.
                        struct Side {
                            int spacing;
                            bool alongJ; // the side runs along the columns
                            int line;    // its row or column, in cells from the block's corner
                        };
                        for (const Side& side : {Side{north, true, 0}, Side{south, true, kBlock},
                                                 Side{west, false, 0}, Side{east, false, kBlock}}) {
                            std::set<std::pair<int, int>> cuts;
                            for (std::size_t t = 0; t < corners.size(); t += 3) {
                                for (int k = 0; k < 3; ++k) {
                                    const GridPoint& a = corners[t + k];
                                    const GridPoint& b = corners[t + (k + 1) % 3];
                                    const int lineA = side.alongJ ? a.i : a.j;
                                    const int lineB = side.alongJ ? b.i : b.j;
                                    if (lineA == side.line * kSub && lineB == side.line * kSub) {
                                        const int from = side.alongJ ? a.j : a.i;
                                        const int to = side.alongJ ? b.j : b.i;
                                        cuts.insert(
                                            {std::min(from, to) / kSub, std::max(from, to) / kSub});
                                    }
                                }
                            }
                            std::set<std::pair<int, int>> expected;
                            for (int k = 0; k < kBlock; k += side.spacing) {
                                expected.insert({k, k + side.spacing});
                            }
                            EXPECT_EQ(cuts, expected);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(combinations, 1 + 16 + 81 + 256);
}

TEST_F(BlockIndicesTest, StepOneIsTheGridsOwnTriangles) {
    std::vector<std::uint16_t> indices;
    appendBlockIndices(grid, 7, 5, {}, indices);
    std::vector<std::uint16_t> own;
    for (int i = 5 * kBlock; i < 6 * kBlock; ++i) {
        const auto first = grid.indices.begin() + (i * grid.cellsX + 7 * kBlock) * 6;
        own.insert(own.end(), first, first + kBlock * 6);
    }
    EXPECT_EQ(indices, own);
}

namespace {

// The largest height difference at the block's grid vertices between the grid and the
// triangles `indices` draws it with.
float drawnError(const GHeightGrid& grid, int bj, int bi,
                 const std::vector<std::uint16_t>& indices) {
    const auto height = [&](GridPoint p) {
        return grid.positions[static_cast<std::size_t>(p.j + p.i * grid.vertsX) * 3 + 1];
    };
    float worst = 0.0f;
    for (int i = bi * kBlock; i <= (bi + 1) * kBlock; ++i) {
        for (int j = bj * kBlock; j <= (bj + 1) * kBlock; ++j) {
            const GridPoint v{j, i};
            bool found = false;
            for (std::size_t t = 0; t < indices.size() && !found; t += 3) {
                const GridPoint a = pointOf(grid, indices[t]);
                const GridPoint b = pointOf(grid, indices[t + 1]);
                const GridPoint c = pointOf(grid, indices[t + 2]);
                const long long whole = twiceArea(a, b, c);
                const long long wa = twiceArea(v, b, c);
                const long long wb = twiceArea(a, v, c);
                const long long wc = twiceArea(a, b, v);
                // The grid's winding makes every weight of a point inside <= 0.
                if (wa > 0 || wb > 0 || wc > 0) {
                    continue;
                }
                const float drawn =
                    (static_cast<float>(wa) * height(a) + static_cast<float>(wb) * height(b) +
                     static_cast<float>(wc) * height(c)) /
                    static_cast<float>(whole);
                worst = std::max(worst, std::fabs(drawn - height(v)));
                found = true;
            }
            EXPECT_TRUE(found) << j << ", " << i;
        }
    }
    return worst;
}

} // namespace

TEST_F(BlockIndicesTest, CoarseErrorsBoundEveryWayABlockCanBeDrawnAndNoMore) {
    // Uneven ground: a ridge, a bump and ripples.
    for (int i = 0; i < grid.vertsY; ++i) {
        for (int j = 0; j < grid.vertsX; ++j) {
            const float x = static_cast<float>(j) / 64.0f;
            const float z = static_cast<float>(i) / 64.0f;
            grid.setVertexHeight(j, i,
                                 0.1f * std::sin(9.0f * x + 4.0f * z) +
                                     0.05f * std::cos(23.0f * z * x) +
                                     0.02f * ((j * 7 + i * 3) % 5));
        }
    }
    CoarseBlockErrors errors;
    errors.update(grid);
    std::vector<std::uint16_t> indices;
    for (const GridPoint block : {GridPoint{2, 5}, GridPoint{7, 0}}) {
        for (const int step : {2, 4, 8}) {
            SCOPED_TRACE(testing::Message()
                         << "block " << block.j << "," << block.i << " step " << step);
            const float bound = errors.error(block.j, block.i, step);
            float worst = 0.0f;
            for (int north = 1; north <= step; north *= 2) {
                for (int south = 1; south <= step; south *= 2) {
                    for (int west = 1; west <= step; west *= 2) {
                        for (int east = 1; east <= step; east *= 2) {
                            indices.clear();
                            appendBlockIndices(grid, block.j, block.i,
                                               {step, north, south, west, east}, indices);
                            worst = std::max(worst, drawnError(grid, block.j, block.i, indices));
                        }
                    }
                }
            }
            EXPECT_GT(worst, 0.0f);
            EXPECT_NEAR(bound, worst, 1.0e-5f);
        }
    }
    EXPECT_EQ(errors.error(2, 5, 1), 0.0f);
    EXPECT_TRUE(std::isinf(errors.error(2, 5, 3)));
    EXPECT_TRUE(std::isinf(errors.error(8, 0, 2)));
}

TEST_F(BlockIndicesTest, CoarseErrorsAreZeroOnASlopeAndFollowAChangedHeight) {
    for (int i = 0; i < grid.vertsY; ++i) {
        for (int j = 0; j < grid.vertsX; ++j) {
            grid.setVertexHeight(j, i,
                                 0.002f * static_cast<float>(j) - 0.003f * static_cast<float>(i));
        }
    }
    CoarseBlockErrors errors;
    errors.update(grid);
    for (const int step : {2, 4, 8}) {
        for (int bi = 0; bi < 8; ++bi) {
            for (int bj = 0; bj < 8; ++bj) {
                ASSERT_NEAR(errors.error(bj, bi, step), 0.0f, 1.0e-5f) << bj << ", " << bi;
            }
        }
    }
    // Vertex (3, 5) of block (3, 2) is dropped at every coarse step (at step 2 the plain split
    // skips the middle of its cell).
    const int j = 3 * kBlock + 3;
    const int i = 2 * kBlock + 5;
    grid.setVertexHeight(j, i, grid.vertexHeight(j, i) + 0.1f);
    errors.update(grid);
    for (const int step : {2, 4, 8}) {
        EXPECT_NEAR(errors.error(3, 2, step), 0.1f, 1.0e-5f) << step;
        EXPECT_NEAR(errors.error(2, 2, step), 0.0f, 1.0e-5f) << step;
    }
}

namespace {

class LandscapeDetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        useRuntimeAtlases();
        track = makeTrack({60, 130, 60});
        // Ripples over the whole landscape, repeating seamlessly: no block is flat.
        for (GHeightGrid* heights : {&track->heightsRepeating, &track->heightsSingle}) {
            ripple(*heights);
        }
    }
    static void ripple(GHeightGrid& heights) {
        constexpr float kTurn = 6.2831853f;
        for (int i = 0; i < heights.vertsY; ++i) {
            for (int j = 0; j < heights.vertsX; ++j) {
                const float x = static_cast<float>(j) / static_cast<float>(heights.cellsX);
                const float z = static_cast<float>(i) / static_cast<float>(heights.cellsY);
                heights.positions[static_cast<std::size_t>(j + i * heights.vertsX) * 3 + 1] =
                    0.03f * std::sin(kTurn * 3.0f * x) * std::cos(kTurn * 2.0f * z) +
                    0.01f * std::sin(kTurn * 7.0f * (x + z));
            }
        }
    }
    void TearDown() override { setFullViewport(); }

    // The view of `mode` in a rectangle of the logical screen.
    void look(TrackViewMode mode, bool repeating, const ViewportRect& rect) {
        track->repeatingTile = repeating;
        track->activeHeights().wrap = repeating;
        track->viewMode = mode;
        TrackCamera& camera = track->camera;
        camera.updateCamera(0.0f);
        camera.setProjection(rect.left, rect.top, rect.right, rect.bottom);
        camera.setView(0, 0, track->vehicleStates[0]);
    }

    std::unique_ptr<GMapProject> track;
};

// The steps a view chose and the edges of every block's triangles, over its copies.
struct DrawnCopies {
    std::map<GridPoint, int> steps; // by block, counted in blocks over the copies
    std::map<Edge, int> edges;      // how many triangles use each edge
    GridPoint low;                  // the vertices' corners over the copies
    GridPoint high;
};

DrawnCopies drawnCopies(const VisibleCopies& visible, const GHeightGrid& grid, int range) {
    DrawnCopies drawn;
    drawn.low = {-range * grid.cellsX, -range * grid.cellsY};
    drawn.high = {(range + 1) * grid.cellsX, (range + 1) * grid.cellsY};
    const int blocksX = grid.cellsX / kBlock;
    const int blocksZ = grid.cellsY / kBlock;
    std::vector<std::uint16_t> indices;
    for (int oz = -range; oz <= range; ++oz) {
        for (int ox = -range; ox <= range; ++ox) {
            for (int bi = 0; bi < blocksZ; ++bi) {
                for (int bj = 0; bj < blocksX; ++bj) {
                    const BlockDetail detail = visible.blockDetail(ox, oz, bj, bi);
                    drawn.steps[{ox * blocksX + bj, oz * blocksZ + bi}] = detail.step;
                    indices.clear();
                    appendBlockIndices(grid, bj, bi, detail, indices);
                    for (std::size_t t = 0; t < indices.size(); t += 3) {
                        GridPoint corner[3];
                        for (int k = 0; k < 3; ++k) {
                            const GridPoint p = pointOf(grid, indices[t + k]);
                            corner[k] = {p.j + ox * grid.cellsX, p.i + oz * grid.cellsY};
                        }
                        for (int k = 0; k < 3; ++k) {
                            ++drawn.edges[edgeOf(corner[k], corner[(k + 1) % 3])];
                        }
                    }
                }
            }
        }
    }
    return drawn;
}

// Every edge inside the copies is shared by two triangles and every edge on their outline is
// used once: a side cut at vertices the other side lacks would leave edges used once inside.
void expectNoCracks(const DrawnCopies& drawn) {
    int outline = 0;
    for (const auto& [edge, uses] : drawn.edges) {
        const auto onOutline = [&](const GridPoint& p, bool alongJ) {
            return alongJ ? (p.i == drawn.low.i || p.i == drawn.high.i)
                          : (p.j == drawn.low.j || p.j == drawn.high.j);
        };
        const bool border = (edge.first.i == edge.second.i && onOutline(edge.first, true)) ||
                            (edge.first.j == edge.second.j && onOutline(edge.first, false));
        outline += border ? uses : 0;
        ASSERT_EQ(uses, border ? 1 : 2) << "edge " << edge.first.j << "," << edge.first.i << " - "
                                        << edge.second.j << "," << edge.second.i;
    }
    EXPECT_GT(outline, 0);
}

// The copy a block counted over the copies lies in.
int copyOf(int block, int blocksPerCopy) {
    return block >= 0 ? block / blocksPerCopy : -1 - (-1 - block) / blocksPerCopy;
}

// How many pairs of side-by-side blocks differ in step, and how many of those lie in different
// copies.
std::pair<int, int> differingNeighbours(const DrawnCopies& drawn, const GHeightGrid& grid) {
    const int blocksX = grid.cellsX / kBlock;
    const int blocksZ = grid.cellsY / kBlock;
    int differing = 0;
    int acrossCopies = 0;
    for (const auto& [block, step] : drawn.steps) {
        for (const GridPoint next :
             {GridPoint{block.j + 1, block.i}, GridPoint{block.j, block.i + 1}}) {
            const auto found = drawn.steps.find(next);
            if (found == drawn.steps.end() || found->second == step) {
                continue;
            }
            ++differing;
            const bool sameCopy = copyOf(block.j, blocksX) == copyOf(next.j, blocksX) &&
                                  copyOf(block.i, blocksZ) == copyOf(next.i, blocksZ);
            acrossCopies += sameCopy ? 0 : 1;
        }
    }
    return {differing, acrossCopies};
}

} // namespace

TEST_F(LandscapeDetailTest, BlocksOfDifferentStepsMeetWithoutCracksAcrossCopyBorders) {
    // A repeating landscape seen by the editor's fly camera and by a home-screen tile, at scales
    // from a big view to a small tile.
    struct Case {
        const char* name;
        TrackViewMode mode;
        bool fullBaseTile;
    };
    for (const Case& c :
         {Case{"editor", TrackViewMode::fly, true}, Case{"tile", TrackViewMode::preview, false}}) {
        SCOPED_TRACE(c.name);
        look(c.mode, true, {200, 20, 450, 170});
        CoarseBlockErrors errors;
        errors.update(track->activeHeights());
        std::set<int> steps;
        int differing = 0;
        int acrossCopies = 0;
        for (const float focalPixels : {60.0f, 200.0f, 600.0f}) {
            // By the size of the cells alone, and with the coarse surfaces' height differences.
            for (const CoarseBlockErrors* bounds :
                 {static_cast<const CoarseBlockErrors*>(nullptr),
                  static_cast<const CoarseBlockErrors*>(&errors)}) {
                SCOPED_TRACE(testing::Message() << focalPixels << (bounds ? " heights" : " cells"));
                const VisibleCopies visible(track->camera, track->activeHeights(),
                                            {focalPixels, c.fullBaseTile, bounds});
                const DrawnCopies drawn = drawnCopies(visible, track->activeHeights(), 1);
                expectNoCracks(drawn);
                const int blocks = track->activeHeights().cellsX / kBlock;
                for (const auto& [block, step] : drawn.steps) {
                    steps.insert(step);
                    const bool base =
                        block.j >= 0 && block.j < blocks && block.i >= 0 && block.i < blocks;
                    if (c.fullBaseTile && base) {
                        ASSERT_EQ(step, 1) << block.j << ", " << block.i;
                    }
                }
                const auto [pairs, acrossPairs] =
                    differingNeighbours(drawn, track->activeHeights());
                differing += pairs;
                acrossCopies += acrossPairs;
            }
        }
        // The views above chose every step, side by side, across copy borders too.
        EXPECT_EQ(steps, (std::set<int>{1, 2, 4, 8}));
        EXPECT_GT(differing, 0);
        EXPECT_GT(acrossCopies, 0);
    }
}

TEST_F(LandscapeDetailTest, ASingleLandscapeEndsAtItsOwnBorderAndNoDetailMeansEveryCell) {
    look(TrackViewMode::preview, false, {200, 20, 450, 170});
    const TrackCamera& camera = track->camera;
    constexpr float kSmallTileFocalPixels = 100.0f;
    const VisibleCopies coarse(camera, track->activeHeights(), {kSmallTileFocalPixels, false});
    const DrawnCopies drawn = drawnCopies(coarse, track->activeHeights(), 0);
    expectNoCracks(drawn);
    EXPECT_TRUE(std::any_of(drawn.steps.begin(), drawn.steps.end(),
                            [](const auto& entry) { return entry.second > 1; }));

    const DrawnCopies every =
        drawnCopies(VisibleCopies(camera, track->activeHeights()), track->activeHeights(), 0);
    EXPECT_TRUE(std::all_of(every.steps.begin(), every.steps.end(),
                            [](const auto& entry) { return entry.second == 1; }));
    // Rows, columns and diagonals of the full 64 x 64-cell grid.
    EXPECT_EQ(every.edges.size(), 65u * 64u * 2u + 64u * 64u);
}
