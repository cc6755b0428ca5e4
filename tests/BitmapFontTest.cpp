/*
 * Checks how font files are read and how text is measured and laid out, using a tiny hand-written
 * font in a 32 x 32 test atlas. Each test writes font text to disk, loads it into the fixture's
 * font, and then compares the glyph table, the text width or the quads that drawText leaves in the
 * shared batch. The batch is emptied around each drawing, since it outlives the tests. The last
 * tests feed in damaged or absent fonts and read the reports from stderr.
 */
#include "ui/BitmapFont.h"

#include "platform/BaseFolder.h"
#include "support/BatchQuads.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"
#include "ui/ImageAtlas.h"
#include "ui/QuadBatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Glyphs: A 4 wide, B 5 wide and 2 below the line's top, u 3 wide, $ 2 wide, and code 200,
// which is never drawn.
constexpr const char* kFontFile = "10\n"
                                  "65 1 1 4 9 0 0\n"
                                  "66 6 1 10 9 0 2\n"
                                  "117 12 1 14 9 0 0\n"
                                  "36 16 1 17 9 0 0\n"
                                  "200 20 1 21 9 0 0\n";

// Owns a base folder with one atlas in it. load() can be called repeatedly, each time overwriting
// the same font file and loading into the same `font`.
class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because loading the atlas creates a texture, which needs a current GL
        // context.
        ensureGLContext();
        setBaseFolder(base.path());
        folder = writeTestAtlas(base.path(), atlasName, 32, 32, "");
    }

    // Loads a font file with this text into `font`.
    bool load(const std::string& text) {
        writeFileBytes(folder / "Test_A.fnt", text);
        return loadFont(atlasName, "Test_A.fnt", font);
    }

    // Where drawText puts each glyph: its left and top.
    std::vector<std::pair<int, int>> glyphPlaces(const std::string& text, int x, int y,
                                                 int horizontalAlign, int verticalAlign) {
        // Drops quads from earlier drawing, so that index 0 is the first glyph of this text.
        quadBatch().empty();
        drawText(font, text, x, y, horizontalAlign, verticalAlign, kOpaqueWhite);
        std::vector<std::pair<int, int>> places;
        for (int i = 0; i < batchQuadCount(); ++i) {
            // Positions are whole numbers in these cases, so the cast loses nothing.
            places.emplace_back(static_cast<int>(batchQuad(i).left),
                                static_cast<int>(batchQuad(i).top));
        }
        quadBatch().empty();
        return places;
    }

    // A fresh atlas name per test: atlases stay cached for the whole process.
    const std::string atlasName =
        std::string("Font_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    TempFolder base;
    std::filesystem::path folder;
    BitmapFont font;
};

using Places = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(BitmapFontTest, LoadsGlyphsFromTheFontFile) {
    ASSERT_TRUE(load(kFontFile));
    EXPECT_EQ(font.lineHeight, 10);
    EXPECT_EQ(font.spaceWidth, 5);
    EXPECT_EQ(font.glyphCount, 256);
    EXPECT_EQ(font.atlas, findAtlas(atlasName));
    ASSERT_TRUE(font.glyphs['B']);
    // The file's corners are inclusive while a Glyph's right and bottom lie one past the end: B's
    // record 6 1 10 9 becomes 6 1 11 10, so its width is simply 11 - 6 = 5.
    const Glyph& b = *font.glyphs['B'];
    EXPECT_EQ(b.left, 6);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 11);
    EXPECT_EQ(b.bottom, 10);
    EXPECT_EQ(b.offsetY, 2);
    // Code 200 is loaded like the others; it is measuring and drawing that pass over it.
    EXPECT_TRUE(font.glyphs[200]);
    EXPECT_FALSE(font.glyphs['C']);
}

TEST_F(BitmapFontTest, TextWidthCountsGlyphsAndSpacesOnly) {
    ASSERT_TRUE(load(kFontFile));
    // Differs from B's 5, so a space counted as a glyph would show. "A B" is then 4 + 3 + 5 = 12.
    // Codes such as "$u" are measured as plain glyphs, though drawText does not draw them: "A$uB"
    // is 4 + 2 + 3 + 5 = 14. The byte 200 adds nothing although it has a glyph.
    font.spaceWidth = 3;
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"AB", 9},
        {"A B", 12},
        {"AB ", 12},
        {"A\xc8"
         "B",
         9},
        {"A$uB", 14},
        {"A?B", 9},
        {"   ", 9},
    };
    for (const auto& [text, width] : cases) {
        EXPECT_EQ(textWidth(font, text), width) << '"' << text << '"';
    }
}

TEST_F(BitmapFontTest, DrawTextPlacesGlyphsEdgeToEdge) {
    ASSERT_TRUE(load(kFontFile));
    struct Case {
        const char* text;
        int horizontalAlign;
        int verticalAlign;
        Places places;
    };
    // Texts are placed at 100, 50 with the loaded space width of 5, so B in "A B" starts at 100 +
    // 4 + 5 = 109. B's own offset puts it 2 lower, at 52. Middle alignment moves up by half the
    // line height, 10 / 2, to 45. After "$u" B lies at 50 - 3 + 2 = 49.
    const Case cases[] = {
        {"", kAlignLeft, kAlignTop, {}},
        {"AB", kAlignLeft, kAlignTop, {{100, 50}, {104, 52}}},
        {"A B", kAlignLeft, kAlignTop, {{100, 50}, {109, 52}}},
        // Right-aligned: B's right edge (104 + 5) lands on x.
        {"AB", kAlignRight, kAlignTop, {{91, 50}, {95, 52}}},
        // Centred, odd width 9: starts at x - 4.
        {"AB", kAlignCentre, kAlignTop, {{96, 50}, {100, 52}}},
        {"AB", kAlignLeft, kAlignMiddle, {{100, 45}, {104, 47}}},
        // "$u" raises what follows by 3, "$$u" lowers it again.
        {"A$uB$$uA", kAlignLeft, kAlignTop, {{100, 50}, {104, 49}, {109, 50}}},
        // A "$" swallows the byte after it; at the end it does nothing.
        {"A$AB", kAlignLeft, kAlignTop, {{100, 50}, {104, 52}}},
        {"AB$", kAlignLeft, kAlignTop, {{100, 50}, {104, 52}}},
        {"A$$", kAlignLeft, kAlignTop, {{100, 50}}},
        // Codes of 128 and above, and codes without a glyph, draw nothing.
        {"\xc8"
         "A?B",
         kAlignLeft,
         kAlignTop,
         {{100, 50}, {104, 52}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphPlaces(c.text, 100, 50, c.horizontalAlign, c.verticalAlign), c.places)
            << '"' << c.text << "\" aligned " << c.horizontalAlign << ", " << c.verticalAlign;
    }
}

TEST_F(BitmapFontTest, GlyphQuadsSampleTheirRectangleOfTheHighResolutionPicture) {
    ASSERT_TRUE(load(kFontFile));
    quadBatch().empty();
    drawText(font, "B", 10, 20, kAlignLeft, kAlignTop, {1, 2, 3, 0});
    ASSERT_EQ(batchQuadCount(), 1);
    const BatchQuad quad = batchQuad(0);
    EXPECT_EQ(quad.right - quad.left, 5);
    EXPECT_EQ(quad.bottom - quad.top, 9);
    // The picture is 64 pixels wide for 32 low-res ones, so coordinates double before the
    // division: B's left edge 6 gives 12 / 64 = 0.1875, and its right edge 11 gives 22 / 64.
    EXPECT_FLOAT_EQ(quad.u0, 2.0f * 6 / 64);
    EXPECT_FLOAT_EQ(quad.v0, 2.0f * 1 / 64);
    EXPECT_FLOAT_EQ(quad.u1, 2.0f * 11 / 64);
    EXPECT_EQ(quad.blue, 3);
    EXPECT_EQ(boundTexture(), font.atlas->texture.get());
    quadBatch().empty();
}

TEST_F(BitmapFontTest, MalformedRecordsAreSkippedAndReported) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load("10\n"
                     "65 1 1 4 9 0 0\n"
                     "66 x 1 4 9 0 0\n"
                     "300 1 1 4 9 0 0\n"
                     "67 -1 1 4 9 0 0\n"
                     "68 1 1 40 9 0 0\n"
                     "69 1 1 2\n"
                     "70 1 1 2 2 0 -3\n"
                     // Offsets that would overflow the pen position when drawn.
                     "71 1 1 2 2 2147483647 0\n"
                     "72 1 1 2 2 0 -2147483648\n"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(font.glyphs['A']);
    EXPECT_TRUE(font.glyphs['F']);
    // Six codes are listed for seven skipped records, as 300 has no place in the table of 256.
    for (const int code : {'B', 'C', 'D', 'E', 'G', 'H'}) {
        EXPECT_FALSE(font.glyphs[static_cast<std::size_t>(code)]) << code;
    }
    EXPECT_NE(report.find("Test_A.fnt: 7 malformed glyph records skipped, the first on line 3"),
              std::string::npos)
        << report;
}

TEST_F(BitmapFontTest, MissingOrHeadlessFontDrawsNothing) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadFont(atlasName, "Absent_A.fnt", font));
    // Neither a negative line height nor a letter in its place is accepted, even though the
    // records after it are well formed.
    EXPECT_FALSE(load("-4\n65 1 1 4 9 0 0\n"));
    EXPECT_FALSE(load("A 1 1 4 9 0 0\n"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Absent_A.fnt: is missing"), std::string::npos) << report;
    EXPECT_NE(report.find("Test_A.fnt: does not start with a line height"), std::string::npos);
    // After the failed loads the font has no glyphs left, so text measures 0 and adds no quads.
    EXPECT_TRUE(glyphPlaces("ABA", 0, 0, kAlignLeft, kAlignTop).empty());
    EXPECT_EQ(textWidth(font, "AB"), 0);

    // A font in an atlas that cannot be loaded is quiet: the atlas said why.
    BitmapFont orphan;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadFont("NoSuchAtlas_RGBA", "Test_A.fnt", orphan));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Test_A.fnt"), std::string::npos);
    quadBatch().empty();
    // Drawing with a font that was not loaded must be harmless, so callers need not check first.
    drawText(orphan, "AB", 0, 0, kAlignLeft, kAlignTop, kOpaqueWhite);
    EXPECT_EQ(batchQuadCount(), 0);
}
