// Clips nest: drawing inside a clip shows only inside it (and inside every outer clip), and the
// end of an inner clip gives the outer one back, not the whole window.

#include "ui/ViewportClip.h"
#include "support/GLTestContext.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour kRed{255, 0, 0, 0};
constexpr Colour kBlue{0, 0, 255, 0};

class ViewportClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        quadBatch().empty();
        quadBatch().mode = BatchMode::Sharp2D;
        bindTexture(nullptr);
        setFullViewport();
        clearWindow(0, 0, 0);
    }
};

// A rectangle over the whole screen: what shows of it is what the clip lets through.
void coverTheScreen(Colour colour) {
    drawRectangle(0, 0, 960, 540, colour);
}

bool shows(int x, int y, Colour colour) {
    const Rgba pixel = readLogicalPixel(x, y);
    return pixel.r == colour.red && pixel.g == colour.green && pixel.b == colour.blue;
}

} // namespace

TEST_F(ViewportClipTest, ANestedClipRestoresTheOuterOneAndTheOuterOneTheWholeScreen) {
    {
        const ViewportClip outer(100, 100, 300, 300);
        {
            const ViewportClip inner(150, 150, 200, 200);
            coverTheScreen(kRed);
        }
        EXPECT_EQ(quadBatch().viewport, (ViewportRect{100, 100, 300, 300}));
        // A band across the screen after the inner clip: it shows across the outer clip only.
        drawRectangle(0, 250, 960, 260, kBlue);
    }
    EXPECT_EQ(quadBatch().viewport, (ViewportRect{0, 0, 960, 540}));
    drawRectangle(400, 400, 410, 410, kRed);
    flushBatch();

    EXPECT_TRUE(shows(170, 170, kRed));
    EXPECT_TRUE(shows(120, 120, kOpaqueBlack));
    EXPECT_TRUE(shows(250, 170, kOpaqueBlack));
    EXPECT_TRUE(shows(120, 255, kBlue));
    EXPECT_TRUE(shows(290, 255, kBlue));
    EXPECT_TRUE(shows(50, 255, kOpaqueBlack));
    EXPECT_TRUE(shows(350, 255, kOpaqueBlack));
    EXPECT_TRUE(shows(405, 405, kRed));
}

TEST_F(ViewportClipTest, AnInnerClipReachingPastTheOuterOneIsCutToIt) {
    {
        const ViewportClip outer(100, 100, 300, 300);
        const ViewportClip reaching(250, 50, 400, 200);
        EXPECT_EQ(quadBatch().viewport, (ViewportRect{250, 100, 300, 200}));
        coverTheScreen(kRed);
        const ViewportClip outside(500, 400, 600, 450);
        EXPECT_EQ(quadBatch().viewport.right - quadBatch().viewport.left, 0);
        EXPECT_EQ(quadBatch().viewport.bottom - quadBatch().viewport.top, 0);
        coverTheScreen(kBlue);
    }
    flushBatch();
    EXPECT_TRUE(shows(275, 150, kRed));
    EXPECT_TRUE(shows(350, 150, kOpaqueBlack));
    EXPECT_TRUE(shows(275, 75, kOpaqueBlack));
    EXPECT_TRUE(shows(550, 420, kOpaqueBlack));
}
