// The brush every track page uses: its one falloff curve, shared by the height edits and the
// cursor, and the landscape point under a pointer.

#include "track/LandscapeBrush.h"
#include "gfx/GLTexture.h"
#include "support/GLTestContext.h"
#include "track/GMapProject.h"

#include <gtest/gtest.h>

TEST(LandscapeBrush, WeightIsOneAtTheCentreAndFallsSmoothlyToNothingAtTheRim) {
    const struct {
        float distance;
        float weight;
    } cases[] = {{0.0f, 1.0f},   {0.1f, 0.972f}, {0.5f, 0.5f},
                 {0.9f, 0.028f}, {1.0f, 0.0f},   {1.5f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(brushWeight(0.2f * c.distance, 0.2f), c.weight, 1e-6f) << c.distance;
    }
    float previous = 1.0f;
    for (int step = 1; step <= 100; ++step) {
        const float weight = brushWeight(0.01f * static_cast<float>(step), 1.0f);
        EXPECT_LE(weight, previous);
        previous = weight;
    }
}

TEST(LandscapeBrush, ARaiseMovesEachVertexByTheBrushWeightAtItsDistance) {
    ensureGLContext();
    GLTexture picture;
    GHeightGrid grid(false);
    grid.setup(&picture, 0, 0, 1024, 1024, -1.0f, 1.0f);
    // Vertex (32, 32) sits at (0.5, 0.5); the brush centre lies 0.03 to its right.
    grid.raise(0.53f, 0.5f, 0.1f, -0.2f, false);
    EXPECT_NEAR(grid.vertexHeight(32, 32), 0.2f * brushWeight(0.03f, 0.1f), 1e-6f);
    EXPECT_EQ(grid.vertexHeight(41, 32), 0.0f) << "beyond the rim";
}

TEST(LandscapeBrush, ThePointerFindsTheLandscapeUnderItAndNothingInTheSky) {
    ensureGLContext();
    GMapProject track;
    track.createNew("2020-01-01_00001");
    track.viewMode = TrackViewMode::fly;
    track.camera.updateCamera(0.0f);
    track.camera.setProjection(100, 60, 500, 360);
    const std::optional<Vec3> middle = LandscapeBrush::pointUnder(track, 300.0f, 250.0f);
    ASSERT_TRUE(middle.has_value());
    EXPECT_GE(middle->x, 0.0f);
    EXPECT_LT(middle->x, 1.0f);
    EXPECT_GE(middle->z, 0.0f);
    EXPECT_LT(middle->z, 1.0f);
    // The orbit camera looks down at a single landscape from far: its top corner is sky.
    EXPECT_FALSE(LandscapeBrush::pointUnder(track, 101.0f, 61.0f).has_value());

    LandscapeBrush::showCursor(track, *middle, 0.1f, true);
    EXPECT_TRUE(track.landscape.cursorVisible);
    EXPECT_EQ(track.landscape.cursorX, middle->x);
    LandscapeBrush::hideCursor(track);
    EXPECT_FALSE(track.landscape.cursorVisible);
}
