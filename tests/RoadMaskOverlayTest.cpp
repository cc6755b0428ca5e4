// The road mask's overlay texture: hatching exactly where the mask is below 0, the wash warm off
// the road and nearly clear on it, and a stroke's update giving the texels a fresh bake gives,
// across the edges of a repeating mask too.

#include "track/RoadMaskOverlay.h"
#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"
#include "track/GHeightGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr float kMaskMin = -0.01f;
constexpr float kMaskMax = 0.01f;

GHeightGrid maskOf(const std::function<float(float, float)>& value, bool wrap) {
    GHeightGrid mask(true);
    mask.setup(nullptr, 0, 0, 1, 1, kMaskMin, kMaskMax);
    mask.wrap = wrap;
    for (int i = 0; i <= mask.cellsY; ++i) {
        for (int j = 0; j <= mask.cellsX; ++j) {
            mask.setVertexHeight(
                j, i,
                value(static_cast<float>(j) / mask.cellsX, static_cast<float>(i) / mask.cellsY));
        }
    }
    return mask;
}

bool sameTexel(const std::uint8_t* a, const std::uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Whether the texels of column `column` differ down the column: over a mask that
// changes along x only, the wash is the same all the way down and only the hatching's diagonal
// stripes make a difference.
bool columnStriped(const RoadMaskOverlay& overlay, int column) {
    for (int row = 1; row < RoadMaskOverlay::side(); ++row) {
        if (!sameTexel(overlay.texel(column, row), overlay.texel(column, 0))) {
            return true;
        }
    }
    return false;
}

class RoadMaskOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        useRuntimeAtlases();
    }
};

} // namespace

TEST_F(RoadMaskOverlayTest, HatchingCoversExactlyTheTexelsWhereTheMaskIsBelowZero) {
    const struct {
        const char* name;
        std::function<float(float)> value; // of x
        RoadMaskLook look;
        float roadFrom; // the texels whose centre lies at or right of this x are road
    } cases[] = {
        {"road everywhere", [](float) { return 0.0f; }, {}, 0.0f},
        {"off road everywhere", [](float) { return -0.005f; }, {}, 1.1f},
        // The road starts between two vertices, at x = 0.41.
        {"road from 0.41", [](float x) { return (x - 0.41f) * 0.01f; }, {}, 0.41f},
        {"hatching alone", [](float x) { return (x - 0.41f) * 0.01f; }, {false, true}, 0.41f},
        {"wash alone", [](float x) { return (x - 0.41f) * 0.01f; }, {true, false}, 0.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RoadMaskOverlay overlay;
        ASSERT_TRUE(
            overlay.update(maskOf([&](float x, float) { return row.value(x); }, false), row.look));
        for (int column = 0; column < RoadMaskOverlay::side(); ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / RoadMaskOverlay::side();
            EXPECT_EQ(columnStriped(overlay, column), x < row.roadFrom) << "column " << column;
        }
        if (!row.look.wash) {
            // Nothing over the road when only the hatching shows.
            EXPECT_EQ(overlay.texel(RoadMaskOverlay::side() - 1, 0)[3], 0);
        }
    }
}

TEST_F(RoadMaskOverlayTest, TheWashIsWarmOffTheRoadAndNearlyClearOnIt) {
    RoadMaskOverlay overlay;
    ASSERT_TRUE(overlay.update(
        maskOf([](float x, float) { return x < 0.5f ? -0.01f : 0.005f; }, false), {true, false}));
    const std::uint8_t* off =
        overlay.texel(RoadMaskOverlay::side() / 8, RoadMaskOverlay::side() / 2);
    const std::uint8_t* road =
        overlay.texel(RoadMaskOverlay::side() * 7 / 8, RoadMaskOverlay::side() / 2);
    EXPECT_GT(off[3], 120);
    EXPECT_GT(off[0], off[2] + 100);
    EXPECT_LT(road[3], 40);
}

TEST_F(RoadMaskOverlayTest, AStrokeUpdatesTheTexelsAsAFreshBakeWould) {
    const struct {
        const char* name;
        bool wrap;
        float x;
        float z;
    } strokes[] = {
        {"in the middle", false, 0.5f, 0.4f},
        {"at a single mask's corner", false, 0.02f, 0.98f},
        {"over a repeating mask's corner", true, 0.99f, 0.01f},
    };
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        GHeightGrid mask = maskOf([](float, float) { return 0.005f; }, stroke.wrap);
        RoadMaskOverlay updated;
        ASSERT_TRUE(updated.update(mask, {}));
        mask.raise(stroke.x, stroke.z, 0.08f, 0.012f, true);
        ASSERT_TRUE(updated.update(mask, {}));
        RoadMaskOverlay fresh;
        ASSERT_TRUE(fresh.update(mask, {}));
        // The stroke took the mask off the road: the texels around it changed.
        ASSERT_LT(mask.heightAt(stroke.x, stroke.z), 0.0f);
        int differing = 0;
        for (int row = 0; row < RoadMaskOverlay::side(); ++row) {
            for (int column = 0; column < RoadMaskOverlay::side(); ++column) {
                differing +=
                    sameTexel(updated.texel(column, row), fresh.texel(column, row)) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}
