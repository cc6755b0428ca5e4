// The view volume used to skip what a view cannot show: it must keep everything that touches
// the volume and drop what lies wholly outside a side, behind the eye or past the depth limit.

#include "gfx/ViewFrustum.h"

#include <gtest/gtest.h>

TEST(ViewFrustum, KeepsWhatTouchesTheVolumeAndDropsWhatLiesOutside) {
    // An eye at (0, 0, 3) looking along -z, 60 degrees high, square, seeing 0.1 to 10 deep but
    // nothing past a depth of 5.
    Matrix4 view = identityMatrix();
    lookAt(view, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    const ViewFrustum frustum(perspective(60.0f, 1.0f, 0.1f, 10.0f), view, 5.0f);
    const struct {
        const char* name;
        Vec3 min;
        Vec3 max;
        bool shown;
    } boxes[] = {
        {"in front", {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, true},
        {"behind the eye", {-1.0f, -1.0f, 3.5f}, {1.0f, 1.0f, 4.0f}, false},
        {"past the depth limit", {-0.1f, -0.1f, -2.6f}, {0.1f, 0.1f, -2.2f}, false},
        {"across the depth limit", {-0.1f, -0.1f, -2.2f}, {0.1f, 0.1f, -1.8f}, true},
        {"beside", {5.0f, -0.1f, -1.0f}, {6.0f, 0.1f, 0.0f}, false},
        {"across the left side", {-5.0f, -0.1f, -1.0f}, {-2.0f, 0.1f, 0.0f}, true},
        {"above", {-0.1f, 4.0f, -1.0f}, {0.1f, 5.0f, 0.0f}, false},
        {"around the eye", {-1.0f, -1.0f, 2.0f}, {1.0f, 1.0f, 4.0f}, true},
    };
    for (const auto& box : boxes) {
        EXPECT_EQ(frustum.mayShowBox(box.min, box.max), box.shown) << box.name;
    }
    // The right side passes through (tan 30 x 4, 0, -1) at depth 4.
    const float edge = 0.57735f * 4.0f;
    EXPECT_TRUE(frustum.mayShowSphere({edge + 0.4f, 0.0f, -1.0f}, 0.5f));
    EXPECT_FALSE(frustum.mayShowSphere({edge + 1.0f, 0.0f, -1.0f}, 0.5f));
    EXPECT_FALSE(frustum.mayShowSphere({0.0f, 0.0f, -3.0f}, 0.9f));
    EXPECT_TRUE(frustum.mayShowSphere({0.0f, 0.0f, -3.0f}, 1.1f));
}
