/*
 * Checks a height grid of 65 by 65 vertices by setting heights, painting strokes and casting rays,
 * then comparing stored vertices, samples and hit points with values worked out by hand. Tests
 * start from the fixture's flat grid, whose heights may run from -0.25 to 0.3 and which does not
 * wrap until a test sets wrap. Picking is also compared with a slow search through the triangles
 * one by one, and a last test writes the grid to a stream and reads it back.
 */
#include "gfx/GLTexture.h"
#include "projects/ProjectStream.h"
#include "support/GLTestContext.h"
#include "track/GHeightGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class HeightGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        // The rectangle is left, top, right and bottom in picture pixels, followed by the lowest
        // and highest height. The grid starts at 0, not at the lower limit.
        grid.setup(&picture, 0, 0, 1024, 1024, -0.25f, 0.3f);
    }

    // True when the last column and row equal the first ones everywhere.
    static bool seamsMatch(const GHeightGrid& g) {
        for (int k = 0; k <= GHeightGrid::kCells; ++k) {
            if (height(g, GHeightGrid::kCells, k) != height(g, 0, k) ||
                height(g, k, GHeightGrid::kCells) != height(g, k, 0)) {
                return false;
            }
        }
        return true;
    }

    static float height(const GHeightGrid& g, int j, int i) {
        // Vertices lie row by row with three floats each, and + 1 selects the height. Vertex (32,
        // 32) is number 32 + 32 * 65 = 2112, so its height is at 6337. This reads the stored value
        // without any sampling.
        return g.positions[static_cast<std::size_t>(j + i * g.vertsX) * 3 + 1];
    }

    GLTexture picture;
    GHeightGrid grid{false};
};

} // namespace

TEST_F(HeightGridTest, SetupGivesAFlat65By65GridOverTheSourceRectangle) {
    // 64 cells a side give 65 * 65 = 4225 vertices and 64 * 64 * 2 = 8192 triangles, with three
    // indices each.
    EXPECT_EQ(grid.vertexCount, 4225);
    EXPECT_EQ(grid.triangleCount, 8192);
    EXPECT_EQ(grid.indices.size(), 24576u);
    EXPECT_EQ(grid.heightAt(0.5f, 0.5f), 0.0f);
    // Cell (0, 0) is split along the diagonal from vertex (1, 0) to vertex (0, 1).
    EXPECT_EQ(grid.indices[0], 0);
    EXPECT_EQ(grid.indices[1], 65);
    EXPECT_EQ(grid.indices[2], 1);
    EXPECT_EQ(grid.indices[3], 65);
    EXPECT_EQ(grid.indices[4], 66);
    EXPECT_EQ(grid.indices[5], 1);

    GHeightGrid part(false);
    part.setup(&picture, 256, 0, 768, 512, -0.25f, 0.3f);
    // The borders are divided by the picture's size of 1024, so 256 becomes 0.25 and 768 becomes
    // 0.75.
    EXPECT_FLOAT_EQ(part.uvRect[0], 0.25f);
    EXPECT_FLOAT_EQ(part.uvRect[2], 0.75f);
    EXPECT_FLOAT_EQ(part.uvRect[3], 0.5f);
    EXPECT_FLOAT_EQ(part.texCoords[(64 + 64 * 65) * 2], 0.75f);
    EXPECT_FLOAT_EQ(part.texCoords[(32 + 32 * 65) * 2 + 1], 0.25f);
}

TEST_F(HeightGridTest, AColourRampGridStartsHalfwayUpItsRamp) {
    GHeightGrid mask(true);
    mask.setup(&picture, 1, 128, 383, 511, -0.01f, 0.01f);
    EXPECT_FLOAT_EQ(mask.heightAt(0.5f, 0.5f), 0.005f);
    EXPECT_FLOAT_EQ(mask.texCoords[0], 255.0f / 256.0f);
    // 0.005 is three quarters of the way from -0.01 to 0.01.
    EXPECT_FLOAT_EQ(mask.texCoords[1], 57.0f / 128.0f + 0.75f * 125.0f / 512.0f);
    // A positive amount lowers the ground and a negative one raises it. Here 1.0 far exceeds the
    // range of 0.02, so the centre stops at the lower limit, and its texture coordinate must
    // follow to the start of the ramp.
    mask.raise(0.5f, 0.5f, 0.1f, 1.0f, true);
    EXPECT_FLOAT_EQ(mask.heightAt(0.5f, 0.5f), -0.01f);
    EXPECT_FLOAT_EQ(mask.texCoords[(32 + 32 * 65) * 2 + 1], 57.0f / 128.0f);
}

TEST_F(HeightGridTest, PlanarSampleIsExactOnTheDrawnTriangles) {
    // These corners do not lie in one plane, so the test can tell two flat triangles from bilinear
    // blending: a quarter of the way into the cell the triangle gives 0.175, blending about 0.153.
    grid.setVertexHeight(10, 20, 0.1f);
    grid.setVertexHeight(11, 20, 0.2f);
    grid.setVertexHeight(10, 21, 0.3f);
    grid.setVertexHeight(11, 21, 0.05f);
    const float x = 10.0f / 64.0f;
    const float z = 20.0f / 64.0f;
    EXPECT_FLOAT_EQ(grid.heightAt(x, z), 0.1f);
    EXPECT_FLOAT_EQ(grid.heightAt(x + 0.25f / 64, z + 0.25f / 64),
                    0.1f + 0.25f * 0.1f + 0.25f * 0.2f);
    // In the second triangle the far corner is the reference.
    EXPECT_FLOAT_EQ(grid.heightAt(x + 0.75f / 64, z + 0.75f / 64),
                    0.05f + 0.25f * (0.3f - 0.05f) + 0.25f * (0.2f - 0.05f));
    // Without wrap, vertices outside the square count as 0.
    grid.setVertexHeight(64, 64, 0.2f);
    EXPECT_FLOAT_EQ(grid.heightAt(1.0f, 1.0f), 0.2f);
    // Half a cell past the edge is midway between 0.2 and the assumed 0, hence 0.1.
    EXPECT_FLOAT_EQ(grid.heightAt(1.0f + 0.5f / 64, 1.0f), 0.1f);
}

TEST_F(HeightGridTest, SmoothSampleFollowsAPlaneAndAlwaysWraps) {
    // The point (0.3, 0.6) is column 19.2 and row 38.4, so both samples should give 0.0192 +
    // 0.0768 = 0.096.
    for (int i = 0; i <= 64; ++i) {
        for (int j = 0; j <= 64; ++j) {
            grid.setVertexHeight(j, i, 0.001f * j + 0.002f * i);
        }
    }
    // Catmull-Rom reproduces a linear surface inside the grid.
    EXPECT_NEAR(grid.smoothHeightAt(0.3f, 0.6f), grid.heightAt(0.3f, 0.6f), 1e-5f);
    // At the edge the neighbours come from the other side even without wrap.
    grid.setVertexHeight(63, 10, 1.0f);
    // The point lies a quarter of the way into cell 0. Its left neighbour is column 63, because
    // columns 0 and 64 are the same seam. Catmull-Rom weighs that neighbour by about -0.07 here,
    // so the spike of 1.0 pulls the smooth sample down while the planar one ignores it.
    const float x = 0.25f / 64.0f;
    const float z = 10.0f / 64.0f;
    EXPECT_LT(grid.smoothHeightAt(x, z), grid.heightAt(x, z) - 0.01f);
}

TEST_F(HeightGridTest, RaisingAcrossTheWrappingEdgeChangesTheOppositeSide) {
    grid.wrap = true;
    // The centre is at column 63.68 and the radius covers 3.2 columns, so the stroke reaches
    // 66.88. Column 65 past the edge is column 1 on the opposite side.
    grid.raise(0.995f, 0.5f, 0.05f, -0.2f, false);
    EXPECT_GT(height(grid, 1, 32), 0.0f) << "column 1 lies past the right edge";
    EXPECT_GT(height(grid, 63, 32), 0.0f);
    EXPECT_TRUE(seamsMatch(grid));
    grid.raise(0.0f, 0.0f, 0.05f, -0.2f, false);
    EXPECT_GT(height(grid, 64, 64), 0.0f);
    EXPECT_TRUE(seamsMatch(grid));
    EXPECT_FLOAT_EQ(grid.heightAt(1.25f, 0.5f), grid.heightAt(0.25f, 0.5f));
}

TEST_F(HeightGridTest, WithoutWrapACornerStrokeStaysInsideAndWithinBounds) {
    // Two strokes of 0.2 would already pass the limit of 0.3; the others show that the height
    // stays there.
    for (int stroke = 0; stroke < 20; ++stroke) {
        grid.raise(0.0f, 0.0f, 0.1f, -0.2f, false);
    }
    EXPECT_FLOAT_EQ(height(grid, 0, 0), 0.3f);
    EXPECT_EQ(height(grid, 64, 0), 0.0f);
    EXPECT_EQ(height(grid, 0, 64), 0.0f);
    for (int stroke = 0; stroke < 40; ++stroke) {
        grid.raise(0.5f, 0.5f, 0.2f, 0.3f, false);
    }
    EXPECT_FLOAT_EQ(height(grid, 32, 32), -0.25f);
    for (std::size_t v = 0; v < grid.positions.size() / 3; ++v) {
        ASSERT_GE(grid.positions[v * 3 + 1], -0.25f);
        ASSERT_LE(grid.positions[v * 3 + 1], 0.3f);
    }
    // Full strength at the centre, none at the rim.
    GHeightGrid fresh(false);
    // Wider limits keep clamping from hiding the shape of the stroke. The radius is four columns,
    // so column 36 lies on the rim and column 34 halfway.
    fresh.setup(&picture, 0, 0, 1024, 1024, -1.0f, 1.0f);
    fresh.raise(0.5f, 0.5f, 4.0f / 64.0f, -0.1f, false);
    EXPECT_FLOAT_EQ(height(fresh, 32, 32), 0.1f);
    EXPECT_EQ(height(fresh, 36, 32), 0.0f);
    EXPECT_GT(height(fresh, 34, 32), 0.0f);
}

TEST_F(HeightGridTest, SmoothingLeavesAFlatAreaAndPullsABumpDown) {
    grid.smooth(0.5f, 0.5f, 0.1f, 1.0f);
    for (std::size_t v = 0; v < grid.positions.size() / 3; ++v) {
        ASSERT_EQ(grid.positions[v * 3 + 1], 0.0f);
    }
    grid.setVertexHeight(32, 32, 0.2f);
    grid.smooth(0.5f, 0.5f, 0.1f, 1.0f);
    EXPECT_LT(height(grid, 32, 32), 0.2f);
    EXPECT_GT(height(grid, 33, 32), 0.0f);
}

TEST_F(HeightGridTest, PickFindsTheNearestHitAndTheNeighbouringCopies) {
    const GridPick straight = grid.pick({0.3f, 1.0f, 0.7f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(straight.hit);
    EXPECT_NEAR(straight.rawPoint.x, 0.3f, 1e-6f);
    EXPECT_NEAR(straight.rawPoint.y, 0.0f, 1e-6f);
    EXPECT_FALSE(grid.pick({0.3f, 1.0f, 0.7f}, {0.0f, 1.0f, 0.0f}).hit) << "behind the origin";
    EXPECT_FALSE(grid.pick({1.5f, 1.0f, 0.5f}, {0.0f, -1.0f, 0.0f}).hit)
        << "no copies without wrap";

    grid.wrap = true;
    // rawPoint stays where the ray struck, while wrappedPoint is shifted by whole units into the
    // square: x -0.7 becomes 0.3 and z -0.2 becomes 0.8.
    for (float x : {-0.7f, 1.25f, 1.9f}) {
        const GridPick copy = grid.pick({x, 1.0f, -0.2f}, {0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(copy.hit) << x;
        EXPECT_NEAR(copy.rawPoint.x, x, 1e-5f);
        EXPECT_GE(copy.wrappedPoint.x, 0.0f);
        EXPECT_LT(copy.wrappedPoint.x, 1.0f);
        EXPECT_GE(copy.wrappedPoint.z, 0.0f);
        EXPECT_LT(copy.wrappedPoint.z, 1.0f);
        EXPECT_NEAR(copy.wrappedPoint.z, 0.8f, 1e-5f);
    }
    // A hill in front is hit before the ground behind it.
    grid.wrap = false;
    grid.raise(0.5f, 0.5f, 0.1f, -0.3f, false);
    // The peak reaches 0.3, so a level ray at 0.2 crosses both slopes, and the near crossing lies
    // before x = 0.5.
    const GridPick hill = grid.pick({0.0f, 0.2f, 0.5f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hill.hit);
    EXPECT_LT(hill.rawPoint.x, 0.5f);
}

namespace {

// The nearest hit over every triangle of every copy, tried one by one, split as pick splits them.
GridPick pickEveryTriangle(const GHeightGrid& g, Vec3 origin, Vec3 direction) {
    // Only hit and rawPoint are filled in, and nearest has no meaning until hit is set.
    GridPick result;
    float nearest = 0.0f;
    const int reach = g.wrap ? 1 : 0;
    const auto corner = [&](int j, int i, int ox, int oz) {
        const float* p = &g.positions[static_cast<std::size_t>(j + i * g.vertsX) * 3];
        return Vec3{p[0] + static_cast<float>(ox), p[1], p[2] + static_cast<float>(oz)};
    };
    for (int oz = -reach; oz <= reach; ++oz) {
        for (int ox = -reach; ox <= reach; ++ox) {
            for (int i = 0; i < g.cellsY; ++i) {
                for (int j = 0; j < g.cellsX; ++j) {
                    const Vec3 p00 = corner(j, i, ox, oz);
                    const Vec3 p11 = corner(j + 1, i + 1, ox, oz);
                    // Both triangles share the diagonal from (j, i) to (j + 1, i + 1). The hit
                    // points are later compared exactly, so another order of corners could change
                    // the last digits and fail the test.
                    for (const Vec3& first : {corner(j + 1, i, ox, oz), corner(j, i + 1, ox, oz)}) {
                        float t = 0.0f;
                        float u = 0.0f;
                        float v = 0.0f;
                        if (rayTriangle(origin, direction, first, p00, p11, t, u, v) && t > 0.0f &&
                            (!result.hit || t < nearest)) {
                            result.hit = true;
                            nearest = t;
                        }
                    }
                }
            }
        }
    }
    if (result.hit) {
        result.rawPoint = origin + direction * nearest;
    }
    return result;
}

} // namespace

TEST_F(HeightGridTest, PickOnRoughGroundFindsWhatTryingEveryTriangleFinds) {
    // Rough ground: a height for every vertex from a fixed pseudo-random sequence, so that rays
    // graze peaks and pass through valleys between blocks of cells.
    std::uint32_t state = 12345u;
    const auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, so each run gets the same sequence. Dropping the
        // low 8 bits leaves 24, which a float holds exactly, and the result runs from 0 to just
        // below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i <= GHeightGrid::kCells; ++i) {
        for (int j = 0; j <= GHeightGrid::kCells; ++j) {
            grid.setVertexHeight(j, i, -0.25f + 0.55f * next());
        }
    }
    for (const bool wraps : {false, true}) {
        grid.wrap = wraps;
        int hits = 0;
        for (int ray = 0; ray < 300; ++ray) {
            // Braces evaluate their parts from left to right, so the draws go to x, y and z in a
            // fixed order.
            const Vec3 origin{-0.5f + 2.0f * next(), -0.3f + 1.2f * next(), -0.5f + 2.0f * next()};
            // Steep, grazing, level and upward rays, and some along an axis.
            Vec3 direction{next() - 0.5f, -next() + 0.2f, next() - 0.5f};
            // The direction's three draws are made even when an axis replaces them, so later rays
            // do not depend on this choice.
            if (ray % 10 == 0) {
                direction = {0.0f, -1.0f, 0.0f};
            } else if (ray % 10 == 1) {
                direction = {1.0f, 0.0f, 0.0f};
            } else if (ray % 10 == 2) {
                direction = {0.0f, 0.0f, -1.0f};
            }
            const GridPick expected = pickEveryTriangle(grid, origin, direction);
            const GridPick found = grid.pick(origin, direction);
            ASSERT_EQ(found.hit, expected.hit) << "wrap " << wraps << ", ray " << ray;
            if (expected.hit) {
                ++hits;
                EXPECT_EQ(found.rawPoint.x, expected.rawPoint.x) << ray;
                EXPECT_EQ(found.rawPoint.y, expected.rawPoint.y) << ray;
                EXPECT_EQ(found.rawPoint.z, expected.rawPoint.z) << ray;
            }
        }
        // Both outcomes are tried many times.
        EXPECT_GT(hits, 50) << wraps;
        EXPECT_LT(hits, 280) << wraps;
    }
}

TEST_F(HeightGridTest, ReadGivesBackWhatWriteStored) {
    grid.wrap = true;
    grid.raise(0.2f, 0.8f, 0.15f, -0.1f, false);
    // This is changed after setup, so the copy has to derive its uvRect from the rectangle it
    // reads.
    grid.sourceRect[2] = 900;
    ProjectStream stream;
    // The same calls run twice, first to count the bytes and then to store them, so both passes
    // must make them in the same order.
    stream.beginCounting();
    stream.writeHeader();
    grid.write(stream);
    stream.beginWriting();
    stream.writeHeader();
    grid.write(stream);
    // This is 11 bytes of header, 41 of the grid's own values and one 4-byte height per vertex,
    // 16952 in total.
    EXPECT_EQ(stream.buffer().size(), 11u + 41 + 4225 * 4);

    GHeightGrid copy(false);
    // The copy never went through setup, so read has to build its vertices and indices. The
    // texture is set first because texture coordinates depend on its size.
    copy.texture = &picture;
    ProjectStream reader;
    ASSERT_TRUE(reader.open(stream.buffer().data(), stream.buffer().size()));
    ASSERT_TRUE(copy.read(reader));
    EXPECT_EQ(copy.positions, grid.positions);
    EXPECT_TRUE(copy.wrap);
    EXPECT_EQ(copy.minHeight, grid.minHeight);
    EXPECT_EQ(copy.maxHeight, grid.maxHeight);
    EXPECT_EQ(copy.sourceRect[2], 900);
    EXPECT_FLOAT_EQ(copy.uvRect[2], 900.0f / 1024.0f);
    EXPECT_EQ(copy.indices, grid.indices);

    // A grid of another size is refused and the grid keeps its heights.
    std::vector<std::uint8_t> bytes = stream.buffer();
    bytes[11 + 8] = 33;
    ProjectStream bad;
    ASSERT_TRUE(bad.open(bytes.data(), bytes.size()));
    EXPECT_FALSE(copy.read(bad));
    EXPECT_EQ(copy.positions, grid.positions);
}
