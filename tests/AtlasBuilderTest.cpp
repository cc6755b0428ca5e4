/*
 * Runs the atlas builder on a small fixture folder and checks what it writes: an icon list, a font
 * file and the same picture at 1x and 2x. The two text files are parsed into corners in low-res
 * pixels, and the pixel helpers then look those corners up in either picture, multiplied by 1 or
 * 2. The error cases work on a copy of the fixture with a bad manifest and expect a message with
 * the line number and an empty output folder. The tests exist only where QUILLORY_ATLAS_BUILDER is
 * defined.
 */
#include "gfx/PictureFiles.h"
#include "support/RunAtlasBuilder.h"
#include "support/TempFolder.h"
#include "support/TestAtlas.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#ifdef QUILLORY_ATLAS_BUILDER

namespace {

// This folder is in the source tree, so a test that changes the manifest must work on
// copyFixture() instead.
const std::filesystem::path kFixture =
    std::filesystem::path(QUILLORY_SOURCE_DIR) / "tests/fixtures/atlas/Fixture_RGBA";
constexpr int kFixtureSide = 128; // low-res pixels

// Inclusive corners of a picture in the low-res image, as the icon list and fonts give them.
struct Corners {
    // Kept in the order of the file, so x0 > x1 or y0 > y1 marks a mirrored picture. Code that
    // walks pixels or compares rectangles must use left() to bottom(), which sort them: 21 10 10
    // 17 gives left 10 and right 21. Both ends belong to the picture, so its width is right - left
    // + 1, here 12.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int left() const { return std::min(x0, x1); }
    int right() const { return std::max(x0, x1); }
    int top() const { return std::min(y0, y1); }
    int bottom() const { return std::max(y0, y1); }
};

std::map<std::string, Corners> readIconList(const std::filesystem::path& path) {
    std::map<std::string, Corners> icons;
    std::istringstream list(readFileBytes(path));
    std::string name;
    Corners corners;
    // Reading stops at the first record that does not parse, so a damaged list shows up as too few
    // icons. The reads are split at white space, which means a name cannot contain any.
    while (list >> name >> corners.x0 >> corners.y0 >> corners.x1 >> corners.y1) {
        icons[name] = corners;
    }
    return icons;
}

// Both maps are keyed by character code and filled together, so a code found in one is in the
// other.
struct FontFile {
    int lineHeight = 0;
    std::map<int, Corners> glyphs;
    std::map<int, int> offsetY;
};

FontFile readFontFile(const std::filesystem::path& path) {
    FontFile font;
    std::istringstream text(readFileBytes(path));
    text >> font.lineHeight;
    int code = 0;
    Corners corners;
    int offsetX = 0;
    int offsetY = 0;
    while (text >> code >> corners.x0 >> corners.y0 >> corners.x1 >> corners.y1 >> offsetX >>
           offsetY) {
        // The column must still be read to reach offsetY, but the builder is expected to write 0
        // there, so it is checked here and not stored.
        EXPECT_EQ(offsetX, 0);
        font.glyphs[code] = corners;
        font.offsetY[code] = offsetY;
    }
    return font;
}

DecodedPicture loadPicture(const std::filesystem::path& path) {
    // A failed decode is recorded with its reason and then gives a default picture, so the caller
    // goes on; the size checks after loading are what stop a test before it reads pixels.
    DecodeResult decoded = decodePng(path.string(), false, false);
    EXPECT_TRUE(decoded.picture) << decoded.error;
    return decoded.picture ? *decoded.picture : DecodedPicture{};
}

const std::uint8_t* pixelAt(const DecodedPicture& picture, int x, int y) {
    // Four bytes a pixel, rows from the top without padding. The row offset is computed in size_t,
    // and nothing checks the range, so x and y must lie inside the picture.
    return picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
}

// True when some pixel of the rectangle (scaled to the picture) is not transparent.
bool hasInk(const DecodedPicture& picture, const Corners& corners, int scale) {
    // The corners are inclusive, so the end is scaled after adding 1: columns 3 to 4 at scale 2
    // cover pixels 6 to 9, where scaling 4 alone would lose the last two.
    for (int y = corners.top() * scale; y < (corners.bottom() + 1) * scale; ++y) {
        for (int x = corners.left() * scale; x < (corners.right() + 1) * scale; ++x) {
            if (pixelAt(picture, x, y)[3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// At least one empty row or column lies between the two rectangles.
bool separated(const Corners& a, const Corners& b) {
    // The + 1 demands the gap: a right edge at 4 and a left edge at 6 pass, as 5 < 6 leaves column
    // 5 empty, while edges at 4 and 5 merely touch and fail. A gap along one axis is enough.
    return a.right() + 1 < b.left() || b.right() + 1 < a.left() || a.bottom() + 1 < b.top() ||
           b.bottom() + 1 < a.top();
}

// Gives each test its own source and output folders, so no run sees files of another.
class AtlasBuilderTest : public ::testing::Test {
protected:
    // A copy of the fixture atlas whose manifest the test may replace.
    std::filesystem::path copyFixture() {
        // The copy keeps the fixture's folder name and includes its manifest, which the test then
        // overwrites. Call it once per test, because copy_file throws when the target exists.
        const std::filesystem::path atlas = sources / "Fixture_RGBA";
        std::filesystem::create_directories(atlas);
        for (const auto& file : std::filesystem::directory_iterator(kFixture)) {
            std::filesystem::copy_file(file.path(), atlas / file.path().filename());
        }
        return atlas;
    }

    // Kept apart from the output, so that a test can ask whether the output folder is empty.
    TempFolder sources;
    TempFolder output;
};

} // namespace

TEST_F(AtlasBuilderTest, FixturePacksEveryPictureApartAndWhiteAtTheOrigin) {
    const BuilderRun run = runAtlasBuilder(kFixture, output.path());
    ASSERT_EQ(run.exitCode, 0) << run.messages;

    const auto icons = readIconList(output / "Fixture_RGBA.txt");
    const FontFile font = readFontFile(output / "Tiny_A.fnt");
    const DecodedPicture low = loadPicture(output / "Fixture_RGBA_light_lo.png");
    const DecodedPicture high = loadPicture(output / "Fixture_RGBA_light_hi.png");
    // These must be ASSERTs: the pixel lookups below trust the sizes, and a smaller picture would
    // send them past the end of its data.
    ASSERT_EQ(low.width, kFixtureSide);
    ASSERT_EQ(high.width, kFixtureSide * 2);
    ASSERT_EQ(high.height, kFixtureSide * 2);

    // Icons and texts at their SVG and box sizes; the pinned one where the manifest says.
    ASSERT_EQ(icons.size(), 7u);
    EXPECT_EQ(icons.at("corner").x0, 100);
    EXPECT_EQ(icons.at("corner").y0, 4);
    // Inclusive corners again: a 9 wide picture pinned at x 100 ends at 108, and 108 - 100 + 1 is
    // 9.
    EXPECT_EQ(icons.at("corner").right() - icons.at("corner").left() + 1, 9);
    EXPECT_EQ(icons.at("flag").right() - icons.at("flag").left() + 1, 12);
    EXPECT_EQ(icons.at("flag").bottom() - icons.at("flag").top() + 1, 8);
    EXPECT_EQ(icons.at("dot").x0, icons.at("dot").x1);
    EXPECT_EQ(icons.at("hello").right() - icons.at("hello").left() + 1, 40);

    // Mirrors name the flag's corners the other way round along their axes.
    const Corners flag = icons.at("flag");
    const Corners left = icons.at("flagLeft");
    const Corners down = icons.at("flagDown");
    const Corners turned = icons.at("flagTurned");
    EXPECT_TRUE(left.x0 == flag.x1 && left.x1 == flag.x0 && left.y0 == flag.y0 &&
                left.y1 == flag.y1);
    EXPECT_TRUE(down.x0 == flag.x0 && down.x1 == flag.x1 && down.y0 == flag.y1 &&
                down.y1 == flag.y0);
    EXPECT_TRUE(turned.x0 == flag.x1 && turned.x1 == flag.x0 && turned.y0 == flag.y1 &&
                turned.y1 == flag.y0);

    // Every picture, glyphs included, lies inside the image with a gap around it and away from
    // the white origin pixel, and shows something at both resolutions.
    std::vector<std::pair<std::string, Corners>> pictures;
    for (const auto& [name, corners] : icons) {
        // Names that begin with "flag" but are longer are the mirrors. They share the flag's
        // rectangle, so comparing them with it would fail the gap check; the flag itself stays in.
        if (name.rfind("flag", 0) != 0 || name == "flag") {
            pictures.emplace_back(name, corners);
        }
    }
    // Printable ASCII has 94 characters when the space is left out.
    ASSERT_EQ(font.glyphs.size(), 94u);
    for (const auto& [code, corners] : font.glyphs) {
        pictures.emplace_back("glyph " + std::to_string(code), corners);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& [name, corners] = pictures[i];
        EXPECT_TRUE(corners.left() >= 0 && corners.top() >= 0 && corners.right() < kFixtureSide &&
                    corners.bottom() < kFixtureSide)
            << name;
        // Against the single pixel at 0, 0 this asks for left or top to be at least 2, which keeps
        // column or row 1 empty beside the white pixel.
        EXPECT_TRUE(separated(corners, Corners{0, 0, 0, 0})) << name;
        EXPECT_TRUE(hasInk(low, corners, 1) && hasInk(high, corners, 2)) << name;
        // Starting at i + 1 compares each pair once, and a picture is not held against itself.
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_TRUE(separated(corners, pictures[j].second))
                << name << " and " << pictures[j].first;
        }
    }
    const auto opaqueWhite = [](const std::uint8_t* pixel) {
        return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255 && pixel[3] == 255;
    };
    EXPECT_TRUE(opaqueWhite(pixelAt(low, 0, 0)));
    // One low-res pixel is a block of 2 x 2 in the high-res picture, so the white origin has to
    // fill four pixels there.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_TRUE(opaqueWhite(pixelAt(high, x, y)));
    }

    // The pinned square's dark top-left third and light rest, drawn sharp at 2x.
    const int hiX = 2 * 100;
    const int hiY = 2 * 4;
    EXPECT_EQ(pixelAt(high, hiX + 1, hiY + 1)[0], 0x22);
    EXPECT_EQ(pixelAt(high, hiX + 14, hiY + 14)[0], 0xf5);
    EXPECT_EQ(pixelAt(high, hiX + 17, hiY + 17)[3], 255);

    // The text is drawn in its colour, and centred: its ink is as far from both sides.
    const Corners hello = icons.at("hello");
    // Both start beyond the opposite edge, so the first opaque pixel replaces them.
    int inkLeft = high.width;
    int inkRight = -1;
    for (int y = hello.top() * 2; y <= hello.bottom() * 2 + 1; ++y) {
        for (int x = hello.left() * 2; x <= hello.right() * 2 + 1; ++x) {
            const std::uint8_t* pixel = pixelAt(high, x, y);
            // Partly transparent edge pixels are left out, because only full ink can be expected
            // to carry the exact colour.
            if (pixel[3] == 255) {
                EXPECT_EQ(pixel[2], 0x80);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    // Margins count high-res pixels between box and ink. The box is 80 wide, so ink from offset 20
    // to 59 gives 20 on the left and 79 - 59 = 20 on the right. The 3 pixels of tolerance allow
    // for rounding and soft edges.
    const int leftMargin = inkLeft - hello.left() * 2;
    const int rightMargin = hello.right() * 2 + 1 - inkRight;
    EXPECT_GT(leftMargin, 4);
    EXPECT_NEAR(leftMargin, rightMargin, 3);

    // Glyphs are as wide as their advance and sit below the line's top.
    const auto glyphWidth = [&](char c) {
        return font.glyphs.at(c).right() - font.glyphs.at(c).left() + 1;
    };
    EXPECT_GT(glyphWidth('W'), glyphWidth('i'));
    EXPECT_GT(font.lineHeight, 5);
    // A larger offset puts a glyph lower, and a small letter starts further below the line's top
    // than a capital.
    EXPECT_GT(font.offsetY.at('a'), font.offsetY.at('A'));
}

TEST_F(AtlasBuilderTest, SameSourcesGiveTheSameBytes) {
    TempFolder second;
    ASSERT_EQ(runAtlasBuilder(kFixture, output.path()).exitCode, 0);
    ASSERT_EQ(runAtlasBuilder(kFixture, second.path()).exitCode, 0);
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(output.path())) {
        const std::filesystem::path twin = second / file.path().filename();
        ASSERT_TRUE(std::filesystem::exists(twin)) << twin;
        EXPECT_EQ(readFileBytes(file.path()), readFileBytes(twin)) << file.path().filename();
        ++files;
    }
    // Without this count the loop would also pass on an empty output folder.
    EXPECT_EQ(files, 4); // two pictures, the icon list and the font
}

TEST_F(AtlasBuilderTest, RebuildingRemovesTheStaleRawCaches) {
    // The contents do not matter; what counts is that files with these names are there before the
    // build.
    writeFileBytes(output / "Fixture_RGBA_light_hi.raw", "old pixels");
    writeFileBytes(output / "Fixture_RGBA_light_lo.raw", "old pixels");
    ASSERT_EQ(runAtlasBuilder(kFixture, output.path()).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(output / "Fixture_RGBA_light_hi.raw"));
    EXPECT_FALSE(std::filesystem::exists(output / "Fixture_RGBA_light_lo.raw"));
}

// One bad manifest and the complaint it must cause. The expected text begins with the line number,
// so a case also fails when the builder blames the wrong line.
struct BrokenAtlas {
    const char* what;
    const char* manifest;
    const char* expected; // in the builder's messages, after "manifest.txt"
};

// GoogleTest finds this overload by its name and uses it to print the parameter, so a failure
// shows the case's name.
void PrintTo(const BrokenAtlas& atlas, std::ostream* out) {
    *out << atlas.what;
}

class AtlasBuilderErrors : public AtlasBuilderTest,
                           public ::testing::WithParamInterface<BrokenAtlas> {};

TEST_P(AtlasBuilderErrors, FailWithFileAndLineAndWriteNothing) {
    const std::filesystem::path atlas = copyFixture();
    writeFileBytes(atlas / "manifest.txt", GetParam().manifest);
    // Present in every case but named only by the svgWithoutSize manifest: an SVG that parses but
    // gives no width or height.
    writeFileBytes(atlas / "noSize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    const BuilderRun run = runAtlasBuilder(atlas, output.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.messages.find(std::string("manifest.txt") + GetParam().expected),
              std::string::npos)
        << run.messages;
    // Even a mistake on the last manifest line must be found before the first file is written.
    EXPECT_TRUE(std::filesystem::is_empty(output.path()));
}

// The numbers sit close to the limits. In pinsOverlap the flag covers 10 to 21 across and 10 to 17
// down, so a corner pinned at 21 17 shares exactly one pixel with it. In noRoom neither 9 + 12
// across nor 9 + 8 down fits into 16. The lambda turns `what` into the test's name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasBuilderErrors,
    ::testing::Values(
        BrokenAtlas{"missingSvg", "size 64 64\nicon flag\nicon ghost\n", ":3: icon 'ghost': "},
        BrokenAtlas{"svgWithoutSize", "size 64 64\nicon noSize\n", ":2: icon 'noSize': "},
        BrokenAtlas{"pinOutside", "size 64 64\nicon flag at 60 2\n",
                    ":2: 'flag' (12 x 8) pinned at 60 2 leaves the 64 x 64 image"},
        BrokenAtlas{"pinsOverlap", "size 64 64\nicon flag at 10 10\nicon corner at 21 17\n",
                    ":3: 'corner' (9 x 9) pinned at 21 17 overlaps 'flag' (line 2)"},
        BrokenAtlas{"noRoom", "size 16 16\nicon corner\nicon flag\n",
                    ":3: no room left for 'flag' (12 x 8) in the 16 x 16 atlas"},
        BrokenAtlas{"sizeNotFirst", "icon flag\nsize 64 64\n",
                    ":1: the first entry must be 'size W H'"},
        BrokenAtlas{"sizeNotPowerOfTwo", "size 100 64\nicon flag\n",
                    ":1: the atlas size must be powers of two"},
        BrokenAtlas{"unknownEntry", "size 64 64\npicture flag\n", ":2: unknown entry 'picture'"},
        BrokenAtlas{"badNumber", "size 64 64\nicon flag at 3 x\n",
                    ":2: Y 'x' is not a whole number"},
        BrokenAtlas{"nameLeavesFolder", "size 64 64\nicon ../flag\n",
                    ":2: '../flag' is not a plain name"},
        BrokenAtlas{"duplicateName", "size 64 64\nicon flag\nmirror flag dot x\n",
                    ":3: the name 'flag' is already used on line 2"},
        BrokenAtlas{"mirrorOfNothing", "size 64 64\nmirror back ghost x\n",
                    ":2: mirror 'back': there is no icon or text 'ghost'"},
        BrokenAtlas{"wordTooWide", "size 64 64\ntext t 10 20 7 #000000 left Wonderful\n",
                    ":2: text 't': a word is wider than the box (10)"},
        BrokenAtlas{"textTooHigh", "size 64 64\ntext t 60 12 7 #000000 left One\\nTwo\n",
                    ":2: text 't': 2 lines need"},
        BrokenAtlas{"badColour", "size 64 64\ntext t 60 12 7 #12345 left One\n",
                    ":2: the colour '#12345' is not #rrggbb"},
        BrokenAtlas{"badFace", "size 64 64\nfont A.fnt serif 7\n",
                    ":2: the font face 'serif' is not sans-bold or mono"}),
    [](const ::testing::TestParamInfo<BrokenAtlas>& info) { return info.param.what; });

#endif
