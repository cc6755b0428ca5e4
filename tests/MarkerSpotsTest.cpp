// The outline views draw the marker at a spot once, however many points fall on it.

#include "vehicle/MarkerSpots.h"

#include <gtest/gtest.h>

TEST(MarkerSpots, ASpotIsMarkedOnceUntilCleared) {
    MarkerSpots spots;
    // Right and bottom edges are exclusive: the covered spots run from x 100 to 169 and y 50 to
    // 89, so (169, 89) is the last one that can be marked.
    spots.cover({100, 50, 170, 90});
    const struct {
        const char* what;
        int x;
        int y;
        bool fresh;
    } steps[] = {
        {"the top-left spot", 100, 50, true},      {"again", 100, 50, false},
        {"its right neighbour", 101, 50, true},    {"the spot below", 100, 51, true},
        {"the bottom-right spot", 169, 89, true},  {"again", 169, 89, false},
        {"left of the rectangle", 99, 60, true},   {"again: outside is never marked", 99, 60, true},
        {"right of the rectangle", 170, 60, true}, {"again", 170, 60, true},
        {"below the rectangle", 120, 90, true},    {"again", 120, 90, true},
        {"above the rectangle", 120, 49, true},    {"again", 120, 49, true},
    };
    // One object serves the whole table, so the order of the rows matters: an "again" row depends
    // on the mark made just before it.
    for (const auto& step : steps) {
        EXPECT_EQ(spots.mark(step.x, step.y), step.fresh) << step.what;
    }
    spots.clear();
    EXPECT_TRUE(spots.mark(100, 50));
    EXPECT_TRUE(spots.mark(169, 89));
}

TEST(MarkerSpots, ALargerRectangleCoversEverySpotAndForgetsTheOldOnes) {
    MarkerSpots spots;
    spots.cover({0, 0, 8, 8});
    EXPECT_TRUE(spots.mark(7, 7));
    spots.cover({0, 0, 300, 200});
    EXPECT_TRUE(spots.mark(7, 7));
    // Asking twice shows that the corner is tracked. A spot outside the rectangle would answer
    // true both times.
    EXPECT_TRUE(spots.mark(299, 199));
    EXPECT_FALSE(spots.mark(299, 199));
    // A rectangle of no size marks nothing.
    spots.cover({5, 5, 5, 5});
    EXPECT_TRUE(spots.mark(5, 5));
    EXPECT_TRUE(spots.mark(5, 5));
}
