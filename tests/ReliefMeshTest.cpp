#include "sculpt/ReliefMesh.h"
#include "sculpt/GSculptProject.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>

namespace {

using Segment = std::array<float, 6>;

class ReliefMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mesh = std::make_unique<ReliefMesh>(); }
    static void TearDownTestSuite() { mesh.reset(); }

    void SetUp() override {
        ensureGLContext();
        mesh->markAllChanged();
    }

    // A 64 x 32 picture: its left half coloured in dark with red 10 and a pure red cell at
    // (3, 0), its right half white paper; heights sized to it.
    void colourIn(int width = 64, int height = 32) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4, 255);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                std::uint8_t* p = &rgba[static_cast<std::size_t>(x + width * y) * 4];
                p[0] = 10;
                p[1] = 120;
                p[2] = 40;
            }
        }
        rgba[3 * 4 + 1] = 0; // (3, 0): red 255, green 0
        rgba[3 * 4 + 2] = 0;
        rgba[3 * 4] = 255;
        sculpture.picture.upload(width, height, 4, rgba.data(), false, true, false, false);
        sculpture.resetModel();
    }

    float z(int tile, int l, int k) const {
        return mesh->positions(tile)[3 * ReliefMesh::vertexSlot(l, k) + 2];
    }

    // The height the vertex in `slot` is drawn at: 0 on the cut-out's edge.
    static float drawnZ(int tile, int slot) {
        return mesh->onEdge(tile, slot) ? 0.0f : mesh->positions(tile)[3 * slot + 2];
    }

    // A 2048 x 2048 picture coloured in black, its green growing from left to right, with
    // round holes of white paper at (x, y, radius) in texels.
    void colourInWithHoles(std::initializer_list<std::array<int, 3>> holes) {
        constexpr int kSide = 2048;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* p = &rgba[static_cast<std::size_t>(x + kSide * y) * 4];
                p[1] = static_cast<std::uint8_t>(x / 8);
                p[3] = 255;
                for (const std::array<int, 3>& hole : holes) {
                    const int dx = x - hole[0];
                    const int dy = y - hole[1];
                    if (dx * dx + dy * dy < hole[2] * hole[2]) {
                        std::fill_n(p, 4, 255);
                    }
                }
            }
        }
        sculpture.picture.upload(kSide, kSide, 4, rgba.data(), false, true, false, false);
        sculpture.resetModel();
    }

    // A view close over the relief, looking across it: the near tiles fill much of the screen,
    // the far ones little, so that they are drawn at different detail.
    static Matrix4 acrossTheRelief() {
        Matrix4 view = identityMatrix();
        lookAt(view, {0.5f, -0.02f, -0.05f}, {0.5f, 0.3f, 0.0f}, {0, 0, -1});
        return multiply(perspective(60.0f, 16.0f / 9.0f, 0.01f, 10.0f), view);
    }

    // The relief alone, drawn from `eye` towards the middle of the picture on white, as the
    // window's pixels.
    static std::vector<std::uint8_t> drawFrom(Vec3 eye) {
        Matrix4 view = identityMatrix();
        lookAt(view, eye, {0.5f, 0.5f, 0.0f}, {0, 1, 0});
        const Matrix4 projection = perspective(40.0f, 16.0f / 9.0f, 0.05f, 10.0f);
        mesh->chooseDetail(multiply(projection, view), 1920, 1080);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, 1920, 1080);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixf(projection.data());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(view.data());
        mesh->draw();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        int width = 0;
        int height = 0;
        return readWindowPixels(width, height);
    }

    // The edges of the tile's triangles that lie on its side where the vertex column (or row)
    // is `line`, as the drawn positions of their ends, lower end first.
    static std::set<Segment> sideSegments(int tile, bool columns, int line) {
        std::set<Segment> segments;
        const float* positions = mesh->positions(tile);
        const std::uint16_t* indices = mesh->indices(tile);
        const auto onLine = [&](int slot) {
            const int v = ReliefMesh::vertexInSlot(slot);
            return (columns ? v % ReliefMesh::kTileSide : v / ReliefMesh::kTileSide) == line;
        };
        for (int t = 0; t < mesh->triangles(tile); ++t) {
            for (int e = 0; e < 3; ++e) {
                int a = indices[3 * t + e];
                int b = indices[3 * t + (e + 1) % 3];
                if (!onLine(a) || !onLine(b)) {
                    continue;
                }
                if (a > b) {
                    std::swap(a, b);
                }
                segments.insert({positions[3 * a], positions[3 * a + 1], drawnZ(tile, a),
                                 positions[3 * b], positions[3 * b + 1], drawnZ(tile, b)});
            }
        }
        return segments;
    }

    static std::unique_ptr<ReliefMesh> mesh; // one, as the program has: it is large
    GSculptProject sculpture;
};

std::unique_ptr<ReliefMesh> ReliefMeshTest::mesh;

constexpr int kFull = 2 * 16 * 16;

} // namespace

TEST_F(ReliefMeshTest, TheThresholdCutsOutTheColouredPartByItsRedOnly) {
    colourIn();
    // The 64 x 32 grid spreads over the whole relief: a cell column covers 32 vertex columns and
    // a cell row 64 vertex rows. Tile (5, 127) lies wholly over the pure red cell (3, 0) of the
    // top row; tile (4, 127) beside it over dark cells; tile (100, 0) over the white half.
    const int dark = 0;
    const int paper = 100;
    const int red = 5 + ReliefMesh::kTiles * 127;
    const int besideRed = 4 + ReliefMesh::kTiles * 127;
    struct Case {
        float threshold;
        int darkTriangles;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.05f, kFull}, Case{1.0f, kFull}}) {
        sculpture.silhouetteThreshold = c.threshold;
        mesh->build(sculpture);
        EXPECT_EQ(mesh->triangles(dark), c.darkTriangles) << c.threshold;
        EXPECT_EQ(mesh->triangles(besideRed), c.darkTriangles) << c.threshold;
        EXPECT_EQ(mesh->triangles(paper), 0) << c.threshold;
        EXPECT_EQ(mesh->triangles(red), 0) << c.threshold;
    }
    sculpture.silhouetteThreshold = 0.03f; // 7: red 10 is now paper
    mesh->build(sculpture);
    EXPECT_EQ(mesh->totalTriangles(), 0);
}

TEST_F(ReliefMeshTest, ThePaddingOfAPictureIsNeverCutOut) {
    // A photo's sides are padded with transparent black up to powers of two: its red is 0, yet
    // it is no part of the drawing at any threshold. Here the right half is padding.
    colourIn();
    std::vector<std::uint8_t> rgba(64 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>(x + 64 * y) * 4];
            p[0] = 10;
            p[3] = 255;
        }
    }
    sculpture.picture.upload(64, 32, 4, rgba.data(), false, true, false, false);
    sculpture.silhouetteThreshold = 1.0f;
    mesh->build(sculpture);
    EXPECT_EQ(mesh->triangles(0), kFull);
    int overPadding = 0;
    for (int tile = 0; tile < ReliefMesh::kTileCount; ++tile) {
        if (tile % ReliefMesh::kTiles >= ReliefMesh::kTiles / 2) {
            overPadding += mesh->triangles(tile);
        }
    }
    EXPECT_EQ(overPadding, 0);
}

TEST_F(ReliefMeshTest, ABrushRaisesTheReliefWhereItActsWhateverTheGridSize) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{64, 32}, Case{256, 256}, Case{2048, 1024}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        colourIn(c.width, c.height);
        sculpture.silhouetteThreshold = 1.0f;
        // At u = 0.3 across and v = 0.7 down the grid: model point (0.3, 0.3).
        sculpture.applyTool(SculptTool::down, 0.3f * 2048.0f, 0.7f * 2048.0f, 0.08f);
        mesh->build(sculpture);
        float highest = 0.0f;
        float atX = -1.0f;
        float atY = -1.0f;
        for (int tile = 0; tile < ReliefMesh::kTileCount; ++tile) {
            const float* p = mesh->positions(tile);
            for (int v = 0; v < ReliefMesh::kTileVertices; ++v) {
                if (p[3 * v + 2] > highest) {
                    highest = p[3 * v + 2];
                    atX = p[3 * v];
                    atY = p[3 * v + 1];
                }
            }
        }
        EXPECT_GT(highest, 0.0f);
        EXPECT_NEAR(atX, 0.3f, 1.0f / static_cast<float>(c.width));
        EXPECT_NEAR(atY, 0.3f, 1.0f / static_cast<float>(c.height));
    }
}

TEST_F(ReliefMeshTest, APictureLargerThanTheGridShowsOnlyTheGridsCells) {
    colourIn();
    sculpture.heights[63 + 64 * 0] = -0.25f; // the top-right cell
    sculpture.heights[0 + 64 * 31] = 0.5f;   // the bottom-left cell
    sculpture.picture.upload(256, 256, 4, nullptr, false, true, false, false);
    mesh->build(sculpture);
    EXPECT_EQ(z(0, 0, 0), 0.5f);
    EXPECT_EQ(z(ReliefMesh::kTileCount - 1, 16, 16), -0.25f);
}

TEST_F(ReliefMeshTest, AScanOfAnotherSizeThanTheGridShowsWhole) {
    colourIn(); // the 64 x 32 grid
    struct Case {
        int width, height; // the scan, dark on its left half
        int darkTile, paperTile;
    };
    // The scan spreads over the whole relief: its left half over tile columns 0..63.
    const Case cases[] = {
        {256, 256, 10 + ReliefMesh::kTiles * 60, 90 + ReliefMesh::kTiles * 60},
        {4096, 2048, 10 + ReliefMesh::kTiles * 5, 90 + ReliefMesh::kTiles * 120},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 255);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width / 2; ++x) {
                std::uint8_t* p = &rgba[static_cast<std::size_t>(x + c.width * y) * 4];
                p[0] = 20;
                p[1] = 60;
                p[2] = 30;
            }
        }
        sculpture.picture.upload(c.width, c.height, 4, rgba.data(), false, true, false, false);
        sculpture.silhouetteThreshold = 1.0f;
        mesh->build(sculpture);
        EXPECT_EQ(mesh->triangles(c.darkTile), kFull) << c.width;
        EXPECT_EQ(mesh->triangles(c.paperTile), 0) << c.width;
    }
}

TEST_F(ReliefMeshTest, ABrushRefillsOnlyTheTilesOverTheCellsItChanged) {
    sculpture.picture.upload(2048, 2048, 4, nullptr, false, true, false, false);
    sculpture.resetModel();
    mesh->build(sculpture);
    EXPECT_EQ(mesh->tilesRefilled(), ReliefMesh::kTileCount);
    mesh->build(sculpture);
    EXPECT_EQ(mesh->tilesRefilled(), 0);

    // A brush of radius 0.01 at the middle covers about 41 x 41 cells: 4 x 4 tiles, or 5 where
    // its square touches a tile's shared edge.
    sculpture.applyTool(SculptTool::down, 1024.0f, 1024.0f, 0.01f);
    mesh->build(sculpture);
    EXPECT_GE(mesh->tilesRefilled(), 9);
    EXPECT_LE(mesh->tilesRefilled(), 25);
    // The brush's centre, cell (1024, 1024), is grid vertex (1024, 2048 - 1024).
    const int middle = 64 + ReliefMesh::kTiles * 64;
    EXPECT_GT(z(middle, 0, 0), 0.0f);
    EXPECT_EQ(z(middle, 0, 0), sculpture.heights[1024 + 2048 * 1024]);
}

TEST_F(ReliefMeshTest, TilesOfDifferentDetailShareTheirEdgesExactly) {
    // Opaque black, and as large as the grid, so that the heights vary along every edge.
    std::vector<std::uint8_t> black(static_cast<std::size_t>(2048) * 2048 * 4, 0);
    for (std::size_t i = 3; i < black.size(); i += 4) {
        black[i] = 255;
    }
    sculpture.picture.upload(2048, 2048, 4, black.data(), false, true, false, false);
    sculpture.resetModel();
    for (std::size_t i = 0; i < sculpture.heights.size(); ++i) {
        sculpture.heights[i] = 0.2f * static_cast<float>((i * 7919) % 13) / 13.0f;
    }
    mesh->build(sculpture);
    mesh->chooseDetail(acrossTheRelief(), 1920, 1080);

    std::set<int> stepsSeen;
    int boundaries = 0;
    for (int i = 0; i < ReliefMesh::kTiles; ++i) {
        for (int j = 0; j < ReliefMesh::kTiles; ++j) {
            const int tile = j + ReliefMesh::kTiles * i;
            stepsSeen.insert(mesh->step(tile));
            // A tile uses only the first vertices, those of its own lattice.
            const int lattice = ReliefMesh::kTileCells / mesh->step(tile) + 1;
            const std::uint16_t* used = mesh->indices(tile);
            const std::uint16_t* end = used + 3 * mesh->triangles(tile);
            if (used != end) {
                ASSERT_LT(*std::max_element(used, end), lattice * lattice) << "tile " << tile;
            }
            const int right = tile + 1;
            const int above = tile + ReliefMesh::kTiles;
            if (j + 1 < ReliefMesh::kTiles && mesh->step(tile) != mesh->step(right)) {
                ++boundaries;
                ASSERT_EQ(sideSegments(tile, true, 16), sideSegments(right, true, 0))
                    << "tiles " << tile << " and " << right;
            }
            if (i + 1 < ReliefMesh::kTiles && mesh->step(tile) != mesh->step(above)) {
                ++boundaries;
                ASSERT_EQ(sideSegments(tile, false, 16), sideSegments(above, false, 0))
                    << "tiles " << tile << " and " << above;
            }
        }
    }
    EXPECT_GE(stepsSeen.size(), 3u);
    EXPECT_GT(boundaries, 0);
    EXPECT_FALSE(sideSegments(0, true, 16).empty());
    // About one triangle per four pixels, with at least two per tile.
    EXPECT_LE(mesh->totalTriangles(), 1920 * 1080 / 4 + 2 * ReliefMesh::kTileCount);
}

TEST_F(ReliefMeshTest, TheHalvesMeetAlongTheCutOutsEdgeAtEveryDetail) {
    // Raised everywhere, with holes in the cut-out, and seen at several details at once: every
    // edge of the drawn surface must lie at z = 0, where the mirrored half meets it, or the eye
    // would see into the relief between them.
    colourInWithHoles({{300, 300, 120}, {1024, 1400, 200}, {1700, 600, 37}, {1100, 200, 9}});
    std::fill(sculpture.heights.begin(), sculpture.heights.end(), -0.3f);
    mesh->build(sculpture);
    mesh->chooseDetail(acrossTheRelief(), 1920, 1080);

    std::set<int> stepsSeen;
    int edgesChecked = 0;
    for (int tile = 0; tile < ReliefMesh::kTileCount; ++tile) {
        stepsSeen.insert(mesh->step(tile));
        // An edge of the surface is a side of one triangle only; those along the tile's own
        // sides are shared with the tiles beyond.
        std::map<std::pair<int, int>, int> uses;
        const std::uint16_t* indices = mesh->indices(tile);
        for (int t = 0; t < mesh->triangles(tile); ++t) {
            for (int e = 0; e < 3; ++e) {
                const int a = indices[3 * t + e];
                const int b = indices[3 * t + (e + 1) % 3];
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
        }
        const auto onSide = [](int slot, int line, bool columns) {
            const int v = ReliefMesh::vertexInSlot(slot);
            return (columns ? v % ReliefMesh::kTileSide : v / ReliefMesh::kTileSide) == line;
        };
        for (const auto& [edge, count] : uses) {
            bool alongSide = false;
            for (const int line : {0, ReliefMesh::kTileCells}) {
                for (const bool columns : {true, false}) {
                    alongSide = alongSide || (onSide(edge.first, line, columns) &&
                                              onSide(edge.second, line, columns));
                }
            }
            if (count == 1 && !alongSide) {
                ++edgesChecked;
                ASSERT_EQ(drawnZ(tile, edge.first), 0.0f) << "tile " << tile;
                ASSERT_EQ(drawnZ(tile, edge.second), 0.0f) << "tile " << tile;
            }
        }
        // Neighbours draw the vertices of their shared sides at the same heights, whatever
        // their details (only the cut-out decides which of the side's segments each draws).
        const int j = tile % ReliefMesh::kTiles;
        const int i = tile / ReliefMesh::kTiles;
        const auto sameHeights = [](const std::set<Segment>& a, const std::set<Segment>& b) {
            std::map<std::pair<float, float>, float> heights;
            for (const Segment& s : a) {
                heights[{s[0], s[1]}] = s[2];
                heights[{s[3], s[4]}] = s[5];
            }
            for (const Segment& s : b) {
                for (const int end : {0, 3}) {
                    const auto found = heights.find({s[end], s[end + 1]});
                    if (found != heights.end() && found->second != s[end + 2]) {
                        return false;
                    }
                }
            }
            return true;
        };
        if (j + 1 < ReliefMesh::kTiles) {
            ASSERT_TRUE(sameHeights(sideSegments(tile, true, 16), sideSegments(tile + 1, true, 0)))
                << tile;
        }
        if (i + 1 < ReliefMesh::kTiles) {
            ASSERT_TRUE(sameHeights(sideSegments(tile, false, 16),
                                    sideSegments(tile + ReliefMesh::kTiles, false, 0)))
                << tile;
        }
    }
    EXPECT_GE(stepsSeen.size(), 3u);
    EXPECT_GT(edgesChecked, 100);
    // Away from the holes the surface keeps its height: tile (64, 64) lies in the black between
    // them.
    const int between = 64 + ReliefMesh::kTiles * 64;
    ASSERT_GT(mesh->triangles(between), 0);
    for (int slot = 0; slot < ReliefMesh::kTileVertices; ++slot) {
        EXPECT_FALSE(mesh->onEdge(between, slot)) << slot;
    }
}

TEST_F(ReliefMeshTest, SeenEdgeOnARaisedConeShowsItsNearSlope) {
    // A cone raised towards -z in the middle of a picture whose green grows from left to right,
    // seen exactly edge-on from the left: the near slope hides the far one. A relief culled
    // from the wrong side would show the far slope's inside instead, which is greener.
    colourInWithHoles({});
    for (int r = 0; r < sculpture.heightsHeight; ++r) {
        for (int c = 0; c < sculpture.heightsWidth; ++c) {
            const float d = std::hypot(static_cast<float>(c - 1024), static_cast<float>(r - 1024));
            sculpture.heights[static_cast<std::size_t>(c + sculpture.heightsWidth * r)] =
                -0.3f * std::max(0.0f, 1.0f - d / 400.0f);
        }
    }
    mesh->build(sculpture);
    const std::vector<std::uint8_t> pixels = drawFrom({-1.5f, 0.5f, 0.0f});
    long green = 0;
    long drawn = 0;
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        if (pixels[p] != 255 || pixels[p + 2] != 255) {
            green += pixels[p + 1];
            ++drawn;
        }
    }
    ASSERT_GT(drawn, 1000);
    // The near slope spans x 0.3..0.5, where the green is below 128.
    EXPECT_LT(green / drawn, 128);
}

TEST_F(ReliefMeshTest, AStrokeDrawsAsAFullRebuildWouldDrawIt) {
    // A brush moves only heights: they are written into the arrays draw() keeps, also along the
    // edge of a hole, where they are held at z = 0.
    colourInWithHoles({{1024, 1024, 150}});
    mesh->build(sculpture);
    const Vec3 eye{0.9f, -0.3f, -1.4f};
    const std::vector<std::uint8_t> before = drawFrom(eye);
    for (int dab = 0; dab < 20; ++dab) {
        sculpture.applyTool(SculptTool::up, 1024.0f, 1024.0f, 0.2f);
    }
    mesh->build(sculpture);
    const std::vector<std::uint8_t> stroked = drawFrom(eye);
    EXPECT_FALSE(stroked == before);
    mesh->markAllChanged();
    mesh->build(sculpture);
    EXPECT_TRUE(drawFrom(eye) == stroked);
}
