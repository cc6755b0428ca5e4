// Sheets for people to look at: every icon of every shipped atlas at 1x with its name, and a
// sample of each font, written to QUILLORY_TEST_OUTPUT_DIR/sheets/.

#include "gfx/GLTexture.h"
#include "gfx/PictureFiles.h"
#include "platform/BaseFolder.h"
#include "support/GLTestContext.h"
#include "support/RunQuillory.h"
#include "ui/BitmapFont.h"
#include "ui/Drawing.h"
#include "ui/ImageAtlas.h"
#include "ui/QuadBatch.h"
#include "ui/UiSkin.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPageWidth = 960; // logical units of the test window
constexpr int kPageHeight = 540;
constexpr int kMargin = 6;
constexpr int kBackground = 150; // grey, so white and dark pictures both show
constexpr Colour kLabel{0, 0, 0, 0};

// A test draws into the current page and calls finishPage(), which saves it and starts the next
// one, so drawing can go on at once with a clean window.
class AtlasSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The GL context must exist before startPage() clears the window, and the base folder must
        // be set before a test looks up an atlas.
        ensureGLContext();
        setBaseFolder(QUILLORY_RUNTIME_DIR);
        folder = testOutputFolder("sheets");
        startPage();
    }
    // The batch is shared by the process, so quads left by a test that stopped early must not
    // reach the next one.
    void TearDown() override { quadBatch().empty(); }

    void startPage() {
        quadBatch().empty();
        setFullViewport();
        clearWindow(kBackground, kBackground, kBackground);
    }

    // Writes what has been drawn as <name>.png; true when the page shows anything.
    bool finishPage(const std::string& name) {
        // Quads wait in the batch until it is flushed; without this the window would be read
        // before they are on it.
        flushBatch();
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels = readWindowPixels(width, height);
        bool drawn = false;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // A pixel that differs from the grey counts as drawn, and so does a black label.
            drawn = drawn || pixels[i] != kBackground || pixels[i + 2] != kBackground;
            // The window's own alpha is replaced, so the saved sheet is opaque wherever blending
            // changed it.
            pixels[i + 3] = 255;
        }
        EXPECT_TRUE(savePng((folder / (name + ".png")).string(), pixels.data(), width, height));
        startPage();
        return drawn;
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(AtlasSheetsTest, EveryIconWithItsName) {
    const BitmapFont& labels = uiSkin().arial7Bold;
    for (const char* atlasName : {"Marrowby_RGBA", "Marrowby2_RGBA", "UI2Desktop_RGBA", "Code_RGBA",
                                  "Hand_RGBA", "Model_RGBA", "Credits_RGBA"}) {
        const ImageAtlas* atlas = findAtlas(atlasName);
        ASSERT_NE(atlas, nullptr);
        int page = 0;
        int x = kMargin;
        int y = kMargin;
        int rowHeight = 0;
        int drawnOnPage = 0;
        // Saves the full page under the current number, then resets the layout to the top left. It
        // captures by reference, so the loop below goes on with the new x, y and counters.
        const auto nextPage = [&]() {
            EXPECT_TRUE(finishPage(std::string(atlasName) + "_" + std::to_string(page++)));
            x = kMargin;
            y = kMargin;
            rowHeight = 0;
            drawnOnPage = 0;
        };
        for (const auto& [name, icon] : atlas->icons) {
            // Whole-atlas pictures are shrunk to fit the page; the rest are drawn at 1x.
            int width = icon->width();
            int height = icon->height();
            // Leaves space for the label and both margins. With a line height of 10 this is 540 -
            // 12 - 10 - 4 = 514, the cell becomes 514 + 10 + 8 = 532, and from y 6 it ends at 538,
            // inside the page.
            const int room = kPageHeight - 2 * kMargin - labels.lineHeight - 4;
            if (height > room) {
                // The width must be scaled first, while `height` still holds the old value: 1024 x
                // 1024 with 514 of room becomes 514 x 514.
                width = width * room / height;
                height = room;
            }
            // The wider of picture and name sets the cell, so a long name under a tiny icon does
            // not run into its neighbour.
            const int cellWidth = std::max(width, textWidth(labels, name)) + 8;
            const int cellHeight = height + labels.lineHeight + 8;
            // The row is wrapped before the page is tested, since moving down a row is what can
            // push the cell over the bottom.
            if (x + cellWidth > kPageWidth) {
                x = kMargin;
                y += rowHeight;
                rowHeight = 0;
            }
            // The count keeps a blank page from being saved when the very first cell is too tall.
            if (y + cellHeight > kPageHeight && drawnOnPage > 0) {
                nextPage();
            }
            drawQuad(icon->texture, icon->left, icon->top, icon->right, icon->bottom, x, y,
                     x + width, y + height, icon->texture->width, icon->texture->height,
                     kOpaqueWhite);
            drawText(labels, name, x, y + height + 2, kAlignLeft, kAlignTop, kLabel);
            ++drawnOnPage;
            x += cellWidth;
            // The tallest cell so far decides how far the next row moves down.
            rowHeight = std::max(rowHeight, cellHeight);
        }
        // The last page is still open here. An atlas without icons also gets its page 0, which may
        // be blank; with icons the page must show something.
        if (drawnOnPage > 0 || page == 0) {
            const bool fontOnly = atlas->icons.empty();
            const bool drawn = finishPage(std::string(atlasName) + "_" + std::to_string(page));
            EXPECT_TRUE(drawn || fontOnly) << atlasName;
        }
    }
}

TEST_F(AtlasSheetsTest, EveryFont) {
    const UiSkin& skin = uiSkin();
    const std::pair<const char*, const BitmapFont*> fonts[] = {{"arial7Bold", &skin.arial7Bold},
                                                               {"arial9Bold", &skin.arial9Bold},
                                                               {"arial11Bold", &skin.arial11Bold},
                                                               {"courier8", &skin.courier8}};
    // Runs down the page across all four fonts. Each takes five lines and 10 units of spacing, so
    // 60 units at a line height of 10.
    int y = kMargin;
    for (const auto& [name, font] : fonts) {
        drawText(*font, name, kMargin, y, kAlignLeft, kAlignTop, kLabel);
        y += font->lineHeight + 2;
        // The second line leaves out "$" because drawText reads it as the start of a code. The
        // third uses it: "$u" raises the 2 and "$$u" brings the rest back down.
        for (const char* line : {"The quick brown fox jumps over the lazy dog. 0123456789",
                                 "THE QUICK BROWN FOX! !\"#%&'()*+,-./:;<=>?@[\\]^_`{|}~",
                                 "Lap 1 of 3   Best lap 0:42.17   10$u2$$u m   right-aligned:"}) {
            drawText(*font, line, kMargin + 10, y, kAlignLeft, kAlignTop, kOpaqueWhite);
            y += font->lineHeight;
        }
        // Here x is the middle of the text, and in the next call its right edge, so both samples
        // share one row without measuring.
        drawText(*font, "centred", kPageWidth / 2, y, kAlignCentre, kAlignTop, kAccentOrange);
        drawText(*font, "right", kPageWidth - kMargin, y, kAlignRight, kAlignTop, kAccentOrange);
        y += font->lineHeight + 8;
    }
    EXPECT_TRUE(finishPage("fonts"));
}
