// A sculpture's home-screen tile: its coarse relief shows the child's bumps, is copied again only
// when what it copies changes, and waits when the frame's triangle allowance has no room.

#include "gfx/TriangleAllowance.h"
#include "sculpt/GSculptProject.h"
#include "sculpt/ReliefPreview.h"
#include "support/GLTestContext.h"
#include "support/TempBaseFolder.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kFolder = "2026-12-15_00003_vehicle";
constexpr int kSide = 128;
const ViewportRect kTile{100, 60, 400, 360};

class SculptTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        sculpture.setFolder(kFolder, true);
        // A dark disc of changing colours on white paper.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
        // The disc has a radius of 40 pixels around the centre. Its red stays within 30 to 179 and
        // its green within 60 to 219, so no pixel of it is the pure white that countPixels looks
        // for.
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - kSide / 2;
                const int dy = y - kSide / 2;
                if (dx * dx + dy * dy < 40 * 40) {
                    std::uint8_t* p = &rgba[static_cast<std::size_t>(x + kSide * y) * 4];
                    p[0] = static_cast<std::uint8_t>(30 + (x * 7) % 150);
                    p[1] = static_cast<std::uint8_t>(60 + (y * 3) % 160);
                    p[2] = 80;
                }
            }
        }
        sculpture.picture.upload(kSide, kSide, 4, rgba.data(), false, true, false, false);
        sculpture.resetModel();
        sculpture.copyPictureToThumbnail();
        // Lies between the disc, whose brightest channel ends at 219 / 255 = 0.86, and the paper
        // at 1.0.
        sculpture.silhouetteThreshold = 0.9f;
        sculpture.turntableAngle = 0.4f;
    }

    // The tile drawn without turning, as RGB of its logical pixels.
    std::vector<std::uint8_t> drawTile() {
        // Grey, so a pixel the tile leaves undrawn counts as not white, and nothing of an earlier
        // drawing remains to be read.
        clearWindow(40, 40, 40);
        sculpture.drawPreview(0.0f, kTile);
        // Batched quads have to reach the window before the pixels are read back.
        flushBatch();
        std::vector<std::uint8_t> pixels;
        for (int y = kTile.top; y < kTile.bottom; ++y) {
            for (int x = kTile.left; x < kTile.right; ++x) {
                const Rgba p = readLogicalPixel(x, y);
                pixels.insert(pixels.end(),
                              {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                               static_cast<std::uint8_t>(p.b)});
            }
        }
        return pixels;
    }
    static int countPixels(const std::vector<std::uint8_t>& pixels, bool white) {
        int count = 0;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
            const bool isWhite = pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
            // The comparison adds 1 when the pixel is of the wanted sort, so one loop counts
            // either the white pixels or all the others.
            count += isWhite == white;
        }
        return count;
    }

    TempBaseFolder base;
    GSculptProject sculpture;
};

} // namespace

TEST_F(SculptTileTest, ARaisedSculptureShowsOnItsTileUnlikeAFlatOne) {
    const std::vector<std::uint8_t> flat = drawTile();
    EXPECT_GT(countPixels(flat, false), 1000) << "the cut-out shows";
    EXPECT_GT(countPixels(flat, true), 1000) << "the paper is cut away";
    for (int i = 0; i < 150; ++i) {
        sculpture.applyTool(SculptTool::down, 1024.0f, 1024.0f, 0.3f);
    }
    const std::vector<std::uint8_t> raised = drawTile();
    int differing = 0;
    // Counts pixels, not channels: three bytes at a time, and one differing channel is enough. The
    // tile has 300 * 300 = 90000 pixels. Both drawings use the same turntable angle, so the
    // difference comes from the heights.
    for (std::size_t i = 0; i + 2 < flat.size(); i += 3) {
        differing +=
            flat[i] != raised[i] || flat[i + 1] != raised[i + 1] || flat[i + 2] != raised[i + 2];
    }
    EXPECT_GT(differing, 1000);
}

TEST_F(SculptTileTest, TheCopyIsMadeAgainOnlyWhenWhatItCopiesChanges) {
    struct Case {
        const char* change;
        void (*apply)(GSculptProject&);
        int fills;
    };
    // The fill counts add up over the whole table, so the order of the rows matters. The first
    // drawing makes fill 1, and each effective change adds one. The stroke at u = -5000 reaches no
    // cell, so the count stays at 2.
    const Case cases[] = {
        {"nothing", [](GSculptProject&) {}, 1},
        {"the heights",
         [](GSculptProject& s) { s.applyTool(SculptTool::up, 900.0f, 900.0f, 0.1f); }, 2},
        {"a brush off the grid",
         [](GSculptProject& s) { s.applyTool(SculptTool::up, -5000.0f, 900.0f, 0.1f); }, 2},
        {"the threshold", [](GSculptProject& s) { s.silhouetteThreshold = 0.5f; }, 3},
        {"the picture", [](GSculptProject& s) { s.copyPictureToThumbnail(); }, 4},
    };
    drawTile();
    for (const Case& c : cases) {
        c.apply(sculpture);
        drawTile();
        // The second drawing follows no change, so it must reuse the copy; a refill on every
        // drawing would push the count past the expected one.
        drawTile();
        ASSERT_NE(sculpture.tilePreview(), nullptr);
        EXPECT_EQ(sculpture.tilePreview()->fills(), c.fills) << c.change;
    }
}

TEST_F(SculptTileTest, ATileWithoutRoomInTheFramesAllowanceShowsOnlyItsWhite) {
    // Not passed to anything: it takes effect by existing while drawTile runs, so it has to be
    // declared before that call.
    const SharedTriangleAllowance almostNone(100);
    const std::vector<std::uint8_t> pixels = drawTile();
    // Zero means that all 90000 pixels turned white, so the tile still paints its background over
    // the grey window when the relief has to wait.
    EXPECT_EQ(countPixels(pixels, false), 0);
}
