// The triangle tool's strip: which points make triangles, and from which edge the strip goes on.

#include "vehicle/OutlineStrip.h"

#include <gtest/gtest.h>

#include <array>

TEST(OutlineStrip, TheThirdPointMakesATriangleAndEachLaterPointOneMore) {
    OutlineStrip strip;
    EXPECT_FALSE(strip.add(10));
    EXPECT_FALSE(strip.add(11));
    EXPECT_EQ(strip.count, 2);
    ASSERT_TRUE(strip.add(12));
    EXPECT_EQ(strip.lastTriangle, (std::array<int, 3>{10, 11, 12}));
    // It goes on from the last edge, waiting for the pointer to choose.
    EXPECT_EQ(strip.count, 2);
    EXPECT_EQ(strip.slots, (std::array<int, 3>{11, 12, OutlineStrip::kEmpty}));
    EXPECT_TRUE(strip.deciding());
    strip.decide(false);
    EXPECT_FALSE(strip.deciding());
    ASSERT_TRUE(strip.add(13));
    EXPECT_EQ(strip.lastTriangle, (std::array<int, 3>{11, 12, 13}));
    // Continuing from the newest point back to the first: C-A.
    strip.decide(true);
    EXPECT_EQ(strip.slots, (std::array<int, 3>{13, 11, OutlineStrip::kEmpty}));
    EXPECT_TRUE(strip.contains(13));
    EXPECT_FALSE(strip.contains(12));
    ASSERT_TRUE(strip.add(14));
    EXPECT_EQ(strip.lastTriangle, (std::array<int, 3>{13, 11, 14}));
    strip.clear();
    EXPECT_EQ(strip.count, 0);
    EXPECT_FALSE(strip.contains(13));
    EXPECT_FALSE(strip.deciding());
}

TEST(OutlineStrip, ThePointersSideOfTheNewestCornerChoosesTheEdge) {
    // Screen positions, y down. The newest corner C; A and B the triangle's other corners.
    const struct {
        const char* what;
        Point2 a, b, c, pointer;
        bool fromNewestToFirst;
    } cases[] = {
        {"beyond A", {0, 0}, {100, 0}, {50, 80}, {0, 120}, true},
        {"beyond B", {0, 0}, {100, 0}, {50, 80}, {100, 120}, false},
        {"A and B swapped", {100, 0}, {0, 0}, {50, 80}, {0, 120}, false},
        {"inside, nearer A", {0, 0}, {100, 0}, {50, 80}, {40, 30}, true},
        {"inside, nearer B", {0, 0}, {100, 0}, {50, 80}, {60, 30}, false},
        // The angles to A and B lie either side of the +-pi seam: their mean is on the left.
        {"across the seam, above", {0, -10}, {0, 10}, {100, 0}, {50, -40}, true},
        {"across the seam, below", {0, -10}, {0, 10}, {100, 0}, {50, 40}, false},
        {"across the seam, far left above", {0, -10}, {0, 10}, {100, 0}, {-200, -5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(continuesFromNewestToFirst(c.a, c.b, c.c, c.pointer), c.fromNewestToFirst)
            << c.what;
    }
}
