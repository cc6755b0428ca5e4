/*
 * Lays out sliders, a progress bar and a thumbnail bar in fixed rectangles and checks the
 * positions they derive, to the unit. The geometry tests call layout first, because tracks,
 * offsets and item rectangles follow from it; a value or progress set afterwards takes effect
 * without a new layout.
 */
#include "ui/GIcon.h"
#include "ui/GProgressBarWidget.h"
#include "ui/GSliderBarWidget.h"
#include "ui/GThumbnailBarWidget.h"

#include <gtest/gtest.h>

// The track is inset by 22 at both ends (100 + 22 and 284 - 22) and runs from 1.0 down to 0.5. So
// 0.75 lies 70 of the 140 units along, at 192, while 1.5 and 0.1 stop at the ends.
TEST(Sliders, KnobStaysOnTheTrackForValuesOutsideTheRange) {
    GSliderBarWidget slider;
    slider.layout(100, 10, 100 + 184, 60);
    EXPECT_EQ(slider.trackStart, 122);
    EXPECT_EQ(slider.trackEnd, 262);
    const struct {
        float value;
        int position;
    } cases[] = {{1.0f, 122}, {1.5f, 122}, {0.75f, 192}, {0.5f, 262}, {0.1f, 262}};
    for (const auto& c : cases) {
        slider.value = c.value;
        EXPECT_EQ(slider.knobPosition(), c.position) << c.value;
    }
}

// This slider spans 0 to 1, not 0.5 to 1, and its insets differ: 40 + 22 = 62 at the top, 240 - 38
// = 202 at the bottom.
TEST(Sliders, VerticalSliderPutsOneAtTheTopAndZeroAtTheBottom) {
    GSliderBarWidgetVertical slider;
    slider.layout(0, 40, 50, 240);
    slider.value = 1.0f;
    EXPECT_EQ(slider.knobPosition(), 62);
    slider.value = 0.0f;
    EXPECT_EQ(slider.knobPosition(), 202);
}

TEST(Sliders, ValueAtIsTheInverseOfTheKnobPositionAndClamps) {
    GSliderBarWidget slider;
    slider.layout(0, 0, 184, 40);
    EXPECT_FLOAT_EQ(slider.valueAt(slider.trackStart), 1.0f);
    EXPECT_FLOAT_EQ(slider.valueAt(slider.trackEnd), 0.5f);
    EXPECT_FLOAT_EQ(slider.valueAt(slider.trackStart + 70), 0.75f);
    EXPECT_FLOAT_EQ(slider.valueAt(-1000), 1.0f);
    EXPECT_FLOAT_EQ(slider.valueAt(1000), 0.5f);
}

// The figures fit ln(1 + progress / 25): 10 gives ln 1.4 = 0.336, cut to 67 of the 200 units, and
// 43 gives ln 2.72, just over 1, so the bar is full.
TEST(ProgressBar, FillsLogarithmicallyAndIsFullFromAboutFortyThree) {
    GProgressBarWidget bar;
    bar.layout(10, 0, 210, 20);
    const struct {
        float progress;
        int right;
    } cases[] = {{0.0f, 10},
                 {10.0f, 10 + static_cast<int>(std::log(1.4f) * 200)},
                 {43.0f, 210},
                 {100.0f, 210}};
    for (const auto& c : cases) {
        bar.progress = c.progress;
        EXPECT_EQ(bar.filledRight(), c.right) << c.progress;
    }
}

namespace {

// Three icons 40, 60 and 20 units wide, without a texture: layout needs only their sizes.
struct ThumbnailBarFixture : ::testing::Test {
    GIcon a{0, 0, 40, 30, nullptr};
    GIcon b{0, 0, 60, 30, nullptr};
    GIcon c{0, 0, 20, 30, nullptr};
    GThumbnailBarWidget bar;
    void SetUp() override {
        bar.addItem(&a);
        bar.addItem(&b);
        bar.addItem(&c);
    }
};

} // namespace

// The spacing is 18: 40 + 18 = 58, then 58 + 60 + 18 = 136. An item's rectangle includes the
// spacing after it.
TEST_F(ThumbnailBarFixture, SideBySideItemsTakeTheirWidthPlusSpacing) {
    bar.layout(100, 10, 400, 50);
    EXPECT_EQ(bar.offsets, (std::vector<int>{0, 58, 136}));
    const ViewportRect second = bar.itemRect(1);
    EXPECT_EQ(second.left, 158);
    EXPECT_EQ(second.right, 158 + 60 + 18);
    EXPECT_EQ(second.top, 10);
    EXPECT_EQ(second.bottom, 50);
}

TEST_F(ThumbnailBarFixture, ItemAtSideBySideFindsTheNearestCentreEvenFarAway) {
    bar.layout(100, 10, 400, 50);
    EXPECT_EQ(bar.itemAt(100, 30), 0);
    EXPECT_EQ(bar.itemAt(200, 30), 1);
    EXPECT_EQ(bar.itemAt(5000, 30), 2);
    EXPECT_EQ(bar.itemAt(-5000, -400), 0);
}

// The height counts both end rows, 400 - 100 + 1 = 301. The last item ends at 401, although three
// truncated shares of 100 would reach only 400.
TEST_F(ThumbnailBarFixture, StackedItemsShareTheHeight) {
    bar.horizontal = false;
    bar.layout(0, 100, 50, 400);
    const ViewportRect first = bar.itemRect(0);
    const ViewportRect last = bar.itemRect(2);
    EXPECT_EQ(first.top, 100);
    EXPECT_EQ(first.bottom, 100 + 301 / 3);
    EXPECT_EQ(last.bottom, 100 + 301);
    EXPECT_EQ(bar.itemAt(25, 100), 0);
    EXPECT_EQ(bar.itemAt(25, 399), 2);
    EXPECT_EQ(bar.itemAt(25, 1000), 2);
}

TEST_F(ThumbnailBarFixture, SelectMarksOneItemAndMinusOneClearsAll) {
    bar.select(1);
    EXPECT_EQ(bar.marks, (std::vector<int>{0, 1, 0}));
    // A mark that select(1) did not set, to show that clearing resets the whole list.
    bar.marks[2] = GThumbnailBarWidget::Faded;
    bar.select(-1);
    EXPECT_EQ(bar.selected, -1);
    EXPECT_EQ(bar.marks, (std::vector<int>{0, 0, 0}));
}
