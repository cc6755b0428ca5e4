#include "ui/Cursor.h"

#include "app/GApplication.h"
#include "platform/BaseFolder.h"
#include "platform/SystemCursor.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"
#include "ui/GIcon.h"
#include "ui/ImageAtlas.h"
#include "ui/PointerModel.h"
#include "ui/UiSkin.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 64; // low-res units of the hand-made atlas

// An atlas in memory as loaded under pixel doubling: every hi pixel has its own colour
// (red = x, green = y, blue 9, alpha 200), so the test sees exactly which pixel went where.
ImageAtlas patternAtlas() {
    ImageAtlas atlas;
    atlas.imageWidth = kSide * 2;
    atlas.imageHeight = kSide * 2;
    atlas.pixelsPerUnit = 2;
    for (int y = 0; y < atlas.imageHeight; ++y) {
        for (int x = 0; x < atlas.imageWidth; ++x) {
            atlas.pixels.insert(atlas.pixels.end(), {static_cast<std::uint8_t>(x),
                                                     static_cast<std::uint8_t>(y), 9, 200});
        }
    }
    return atlas;
}

// Blue, green, red, alpha of bitmap pixel (x, row) with row 0 at the bottom.
const std::uint8_t* bitmapPixel(const CursorBitmap& bitmap, int x, int row) {
    return bitmap.bgra.data() + (static_cast<std::size_t>(row) * bitmap.width + x) * 4;
}

} // namespace

TEST(CursorBitmap, WidthIsRoundedUpToFourWithTransparentColumns) {
    const ImageAtlas atlas = patternAtlas();
    const GIcon icon(5, 4, 42, 7, nullptr); // 37 x 3 units
    CursorBitmap bitmap;
    ASSERT_TRUE(makeCursorBitmap(atlas, icon, 2 * 7, 2 * 5, bitmap));
    EXPECT_EQ(bitmap.width, 76);
    EXPECT_EQ(bitmap.height, 6);
    ASSERT_EQ(bitmap.bgra.size(), 76u * 6 * 4);
    for (int row = 0; row < bitmap.height; ++row) {
        for (const int x : {74, 75}) {
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_EQ(bitmapPixel(bitmap, x, row)[channel], 0);
            }
        }
    }
    // Row 0 is the icon's bottom picture row (hi row 13); pixels are blue, green, red, alpha.
    const std::uint8_t* bottomLeft = bitmapPixel(bitmap, 0, 0);
    EXPECT_EQ(bottomLeft[0], 9);
    EXPECT_EQ(bottomLeft[1], 13);
    EXPECT_EQ(bottomLeft[2], 10);
    EXPECT_EQ(bottomLeft[3], 200);
    EXPECT_EQ(bitmapPixel(bitmap, 73, 5)[2], 83); // top row, last column: hi (83, 8)
    EXPECT_EQ(bitmapPixel(bitmap, 73, 5)[1], 8);
    // The hot spot is measured from the icon's top-left corner.
    EXPECT_EQ(bitmap.hotX, 14 - 10);
    EXPECT_EQ(bitmap.hotY, 10 - 8);
}

TEST(CursorBitmap, MirroredIconGivesAMirroredPictureWithTheSameHotPixel) {
    const ImageAtlas atlas = patternAtlas();
    CursorBitmap plain;
    CursorBitmap mirrored;
    CursorBitmap flipped;
    ASSERT_TRUE(makeCursorBitmap(atlas, GIcon(5, 4, 13, 10, nullptr), 14, 10, plain));
    ASSERT_TRUE(makeCursorBitmap(atlas, GIcon(13, 4, 5, 10, nullptr), 14, 10, mirrored));
    ASSERT_TRUE(makeCursorBitmap(atlas, GIcon(5, 10, 13, 4, nullptr), 14, 10, flipped));
    ASSERT_EQ(plain.width, 16);
    ASSERT_EQ(mirrored.width, 16);
    for (int row = 0; row < plain.height; ++row) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(bitmapPixel(mirrored, x, row)[2], bitmapPixel(plain, 15 - x, row)[2]);
            EXPECT_EQ(bitmapPixel(flipped, x, row)[1],
                      bitmapPixel(plain, x, plain.height - 1 - row)[1]);
        }
    }
    // The hot spot stays on picture pixel (14, 10) whichever way the icon reads.
    const auto hotPixel = [](const CursorBitmap& bitmap) {
        return bitmapPixel(bitmap, bitmap.hotX, bitmap.height - 1 - bitmap.hotY);
    };
    for (const CursorBitmap* bitmap : {&plain, &mirrored, &flipped}) {
        EXPECT_EQ(hotPixel(*bitmap)[2], 14);
        EXPECT_EQ(hotPixel(*bitmap)[1], 10);
    }
}

TEST(CursorBitmap, IconOutsideThePictureMakesNoBitmap) {
    const ImageAtlas atlas = patternAtlas();
    CursorBitmap bitmap;
    EXPECT_FALSE(makeCursorBitmap(atlas, GIcon(60, 0, 70, 4, nullptr), 0, 0, bitmap));
    EXPECT_FALSE(makeCursorBitmap(atlas, GIcon(-1, 0, 3, 4, nullptr), 0, 0, bitmap));
    EXPECT_FALSE(makeCursorBitmap(atlas, GIcon(3, 3, 3, 4, nullptr), 0, 0, bitmap));
    EXPECT_FALSE(makeCursorBitmap(ImageAtlas{}, GIcon(0, 0, 1, 1, nullptr), 0, 0, bitmap));
}

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        setBaseFolder(base.path());
        writeTestAtlas(base.path(), "CursorTest_RGBA", 32, 32, "pointer 2 2 11 13\n");
        savedCursor = currentCursor;
    }
    void TearDown() override {
        currentCursor = savedCursor;
        cursorShown = true;
        showSystemPointer(true);
    }

    TempFolder base;
    const Cursor* savedCursor = nullptr;
};

// System cursors live for the whole run, as the skin's do; the tests keep theirs in statics.
TEST_F(CursorTest, MakeCursorDoublesTheHotSpotAndMakesASystemCursor) {
    static const Cursor cursor = makeCursor("CursorTest_RGBA", "pointer", 4, 5);
    EXPECT_EQ(cursor.hotspotX, 8);
    EXPECT_EQ(cursor.hotspotY, 10);
    EXPECT_EQ(cursor.icon, findIcon("CursorTest_RGBA", "pointer"));
    EXPECT_NE(cursor.handle, nullptr);

    const Cursor missing = makeCursor("CursorTest_RGBA", "nothing", 4, 5);
    EXPECT_EQ(missing.icon, nullptr);
    EXPECT_EQ(missing.handle, nullptr);
}

TEST_F(CursorTest, HiddenWhileCursorShownIsFalseAndShownAgainAfter) {
    static const Cursor cursor = makeCursor("CursorTest_RGBA", "pointer", 4, 5);
    currentCursor = &cursor;
    cursorShown = false;
    applyCursor();
    EXPECT_FALSE(systemPointerShown());
    cursorShown = true;
    EXPECT_FALSE(systemPointerShown()); // nothing changes until the next apply
    applyCursor();
    EXPECT_TRUE(systemPointerShown());
}

TEST_F(CursorTest, WithoutAChosenCursorApplyChangesNothing) {
    currentCursor = nullptr;
    showSystemPointer(false);
    cursorShown = true;
    applyCursor();
    EXPECT_FALSE(systemPointerShown());
}

TEST_F(CursorTest, ApplicationChoosesTheArrowOnlyWhileTheMouseIsInside) {
    // The skin is built once per process: build it from the real pictures.
    setBaseFolder(QUILLORY_RUNTIME_DIR);
    GApplication application;
    application.layout(0, 0, 1920, 1080); // 960 x 540 logical units
    PointerModel& pointer = pointers();
    const PointerModel saved = pointer;
    const std::pair<float, float> outside[] = {{0, 100}, {100, 0}, {960, 100}, {100, 540}};
    for (const auto& [x, y] : outside) {
        currentCursor = nullptr;
        pointer.mouseX = x;
        pointer.mouseY = y;
        application.update(0.02f);
        EXPECT_EQ(currentCursor, nullptr) << x << ", " << y;
    }
    pointer.mouseX = 1;
    pointer.mouseY = 539;
    application.update(0.02f);
    EXPECT_EQ(currentCursor, &uiSkin().cursorArrow);
    pointer = saved;
}
