/*
 * Checks how a panel frame is loaded from atlas pieces and laid out as quads. The tests load the
 * pieces from a small atlas in a temporary folder, draw a panel, and read the queued quads back
 * from the quad batch instead of looking at pixels. That batch is shared, so the fixture empties
 * it before and after each test; the expected counts and indices depend on this.
 */
#include "ui/PanelPieces.h"

#include "platform/BaseFolder.h"
#include "support/BatchQuads.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

namespace {

// Corners 4 or 5 wide and 3 or 6 high, edges 1 thick along their length, a 1 x 1 centre.
constexpr const char* kPieces = "frameTopLeft 0 0 3 2\n"
                                "frameTop 6 0 6 2\n"
                                "frameTopRight 8 0 12 2\n"
                                "frameLeft 14 0 17 0\n"
                                "frameRight 20 0 24 0\n"
                                "frameBottomLeft 0 8 3 13\n"
                                "frameBottom 6 8 6 13\n"
                                "frameBottomRight 8 8 12 13\n"
                                "frameCentre 20 20 20 20\n";

// Right and bottom are exclusive, unlike in kPieces: frameTopLeft spans 0 to 3 there and is drawn
// from 10 to 14, 4 wide.
struct Rect {
    int left, top, right, bottom;
};

class PanelPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        // Must come before load(), which passes the atlas's name but no folder.
        setBaseFolder(base.path());
        writeTestAtlas(base.path(), "PanelTest_RGBA", 32, 32, kPieces);
        quadBatch().empty();
    }
    void TearDown() override { quadBatch().empty(); }

    PanelPieces load(bool withCentre) {
        return loadPanelPieces("PanelTest_RGBA", "frameTopLeft", "frameTop", "frameTopRight",
                               "frameLeft", "frameRight", "frameBottomLeft", "frameBottom",
                               "frameBottomRight", withCentre ? "frameCentre" : "");
    }

    // The destination rectangles of the quads in the batch, and checks that quad i samples
    // the piece it should.
    std::vector<Rect> drawnRectangles(const std::vector<const GIcon*>& pieces) {
        std::vector<Rect> rectangles;
        for (int i = 0; i < batchQuadCount(); ++i) {
            const BatchQuad quad = batchQuad(i);
            rectangles.push_back({static_cast<int>(quad.left), static_cast<int>(quad.top),
                                  static_cast<int>(quad.right), static_cast<int>(quad.bottom)});
            // The atlas is 32 pixels each way, so a left of 8 gives 2 * 8 / 64 = 0.25. Listed
            // pieces must not be null; quads past the end of the list go unchecked.
            if (static_cast<std::size_t>(i) < pieces.size()) {
                EXPECT_FLOAT_EQ(quad.u0, 2.0f * pieces[i]->left / 64) << "quad " << i;
                EXPECT_FLOAT_EQ(quad.v1, 2.0f * pieces[i]->bottom / 64) << "quad " << i;
            }
        }
        return rectangles;
    }

    TempFolder base;
};

// Vector comparison finds this by argument-dependent lookup, so it must stay in Rect's namespace.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

} // namespace

TEST_F(PanelPiecesTest, NinePiecesFillTheRectangleInOrder) {
    const PanelPieces pieces = load(true);
    ASSERT_NE(pieces.centre, nullptr);
    EXPECT_EQ(pieces.overhang, 0);
    drawPanel(pieces, 10, 20, 110, 80);
    // Corners keep their size and edges stretch between them: 10 + 4 = 14 and 110 - 5 = 105
    // across, 20 + 3 = 23 and 80 - 6 = 74 down.
    const std::vector<Rect> expected = {
        {10, 20, 14, 23},   // top-left
        {105, 20, 110, 23}, // top-right
        {14, 20, 105, 23},  // top
        {10, 23, 14, 74},   // left
        {105, 23, 110, 74}, // right
        {10, 74, 14, 80},   // bottom-left
        {105, 74, 110, 80}, // bottom-right
        {14, 74, 105, 80},  // bottom
        {14, 23, 105, 74},  // centre
    };
    EXPECT_EQ(
        drawnRectangles({pieces.topLeft, pieces.topRight, pieces.top, pieces.left, pieces.right,
                         pieces.bottomLeft, pieces.bottomRight, pieces.bottom, pieces.centre}),
        expected);
    for (int i = 0; i < batchQuadCount(); ++i) {
        EXPECT_EQ(batchQuad(i).alpha, 255);
        EXPECT_EQ(batchQuad(i).red, 255);
    }
}

TEST_F(PanelPiecesTest, WithoutCentreTheInsideIsLeftAlone) {
    const PanelPieces pieces = load(false);
    EXPECT_EQ(pieces.centre, nullptr);
    drawPanel(pieces, 10, 20, 110, 80);
    EXPECT_EQ(batchQuadCount(), 8);
}

TEST_F(PanelPiecesTest, NarrowRectangleDrawsTheTopMirroredBetweenTheCorners) {
    drawPanel(load(false), 10, 20, 16, 80);
    const std::vector<Rect> rectangles = drawnRectangles({});
    ASSERT_EQ(rectangles.size(), 8u);
    // Index 2 is the top edge. The corners need 4 + 5 = 9 but the panel is 6 wide, so the edge
    // runs backwards, from 10 + 4 = 14 to 16 - 5 = 11.
    EXPECT_EQ(rectangles[2], (Rect{14, 20, 11, 23}));
}

TEST_F(PanelPiecesTest, TintedFrameCarriesItsColourAndTransparency) {
    // The fourth number is transparency, not opacity: 255 becomes alpha 0, yet all nine quads are
    // still queued.
    drawPanelTinted(load(true), 0, 0, 50, 50, {10, 20, 30, 255});
    ASSERT_EQ(batchQuadCount(), 9);
    for (int i = 0; i < batchQuadCount(); ++i) {
        const BatchQuad quad = batchQuad(i);
        EXPECT_EQ(quad.red, 10);
        EXPECT_EQ(quad.blue, 30);
        EXPECT_EQ(quad.alpha, 0);
    }
}

TEST_F(PanelPiecesTest, MissingPiecesAreLeftOut) {
    const PanelPieces pieces =
        loadPanelPieces("PanelTest_RGBA", "frameTopLeft", "noTop", "frameTopRight", "frameLeft",
                        "frameRight", "frameBottomLeft", "frameBottom", "frameBottomRight", "");
    EXPECT_EQ(pieces.top, nullptr);
    drawPanel(pieces, 10, 20, 110, 80);
    // The atlas has no "noTop", so that pointer is null and drawPanel skips it: 8 - 1 = 7.
    EXPECT_EQ(batchQuadCount(), 7);
}
