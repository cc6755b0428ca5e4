// Photos stored sideways with an EXIF orientation note are decoded upright; a note that cannot
// be trusted leaves the picture as stored.

#include "gfx/ExifOrientation.h"
#include "gfx/PictureFiles.h"
#include "gfx/TexturePixels.h"
#include "support/PictureFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <array>
#include <string>

namespace {

// A stored 3 x 2 picture of one byte a pixel, its rows bottom-up as the decoder gives them:
//   top row    1 2 3
//   bottom row 4 5 6
DecodedPicture storedPicture() {
    DecodedPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.bytesPerPixel = 1;
    picture.pixels = {4, 5, 6, 1, 2, 3};
    return picture;
}

// The picture's values row by row from the top, as a person sees it.
std::string topDown(const DecodedPicture& picture) {
    std::string rows;
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            rows += static_cast<char>(
                '0' + picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
        }
        rows += y > 0 ? "/" : "";
    }
    return rows;
}

// Four quadrants of clearly different colours, stored width x height, RGB.
constexpr std::array<std::array<int, 3>, 4> kQuadrants = {{
    {{220, 30, 30}},  // top left: red
    {{30, 200, 40}},  // top right: green
    {{30, 40, 220}},  // bottom left: blue
    {{230, 210, 40}}, // bottom right: yellow
}};

Bytes quadrantPicture(int width, int height) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto& colour = kQuadrants[static_cast<std::size_t>((y < height / 2 ? 0 : 2) +
                                                                     (x < width / 2 ? 0 : 1))];
            for (int c : colour) {
                pixels.push_back(static_cast<std::uint8_t>(c));
            }
        }
    }
    return pixels;
}

// The colour of a decoded RGBA picture (rows bottom-up) at (x, y) counted from the top-left.
std::array<int, 3> colourAt(const DecodedPicture& picture, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x) * 4;
    return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

void expectColour(const std::array<int, 3>& got, const std::array<int, 3>& want,
                  const char* where) {
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], want[c], 20) << where;
    }
}

} // namespace

TEST(ExifOrientation, EveryOrientationTurnsTheStoredPictureUpright) {
    const struct {
        int orientation;
        const char* upright;
    } cases[] = {
        {1, "123/456"},  {2, "321/654"},  {3, "654/321"},  {4, "456/123"}, {5, "14/25/36"},
        {6, "41/52/63"}, {7, "63/52/41"}, {8, "36/25/14"}, {0, "123/456"}, {9, "123/456"},
    };
    for (const auto& c : cases) {
        DecodedPicture picture = storedPicture();
        turnUpright(picture, c.orientation);
        EXPECT_EQ(topDown(picture), c.upright) << "orientation " << c.orientation;
        EXPECT_EQ(picture.width * picture.height, 6);
    }
}

TEST(ExifOrientation, OrientationIsReadInEitherByteOrder) {
    const Bytes jpeg = encodeJpeg(quadrantPicture(16, 8), 16, 8, TJPF_RGB, TJSAMP_444);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(jpegOrientation(jpeg), 1) << "no EXIF block";
    for (int orientation = 1; orientation <= 8; ++orientation) {
        EXPECT_EQ(jpegOrientation(withExifOrientation(jpeg, orientation, true)), orientation);
        EXPECT_EQ(jpegOrientation(withExifOrientation(jpeg, orientation, false)), orientation);
    }
}

TEST(ExifOrientation, UntrustworthyBlocksCountAsUpright) {
    const Bytes jpeg = encodeJpeg(quadrantPicture(16, 8), 16, 8, TJPF_RGB, TJSAMP_444);
    const Bytes good = withExifOrientation(jpeg, 6, false);
    // Offsets into the file: the segment's length at 4, "Exif" at 6, the TIFF header at 12, the
    // directory's first entry at 22 (its type at 24, its count at 26, its value at 30).
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut short inside the block", Bytes(good.begin(), good.begin() + 28)},
        {"segment longer than the file", changed(4, 0x7F)},
        {"segment length below two", changed(5, 1)},
        {"not Exif", changed(6, 'X')},
        {"no byte order", changed(12, 'X')},
        {"not TIFF", changed(14, 41)},
        {"directory beyond the block", changed(16, 0xF0)},
        {"value not a short", changed(24, 4)},
        {"more than one value", changed(26, 2)},
        {"orientation 0", changed(30, 0)},
        {"orientation 9", changed(30, 9)},
        {"no start marker", changed(1, 0x00)},
        {"empty", Bytes()},
    };
    EXPECT_EQ(jpegOrientation(good), 6);
    for (const auto& c : cases) {
        EXPECT_EQ(jpegOrientation(c.bytes), 1) << c.what;
    }
}

TEST(ExifOrientation, APortraitPhotoDecodesUpright) {
    TempFolder folder;
    // Stored sideways, 32 wide and 16 high: orientation 6 turns it a quarter clockwise, so the
    // stored top-left (red) ends at the top right and the picture stands 16 wide and 32 high.
    const Bytes jpeg = encodeJpeg(quadrantPicture(32, 16), 32, 16, TJPF_RGB, TJSAMP_444);
    writeFile(folder / "portrait.jpg", withExifOrientation(jpeg, 6, false));
    DecodeResult decoded = decodePicture((folder / "portrait.jpg").string());
    ASSERT_TRUE(decoded.picture) << decoded.error;
    DecodedPicture& picture = *decoded.picture;
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 32);
    expectColour(colourAt(picture, 12, 4), kQuadrants[0], "top right: stored top left");
    expectColour(colourAt(picture, 12, 28), kQuadrants[1], "bottom right: stored top right");
    expectColour(colourAt(picture, 3, 4), kQuadrants[2], "top left: stored bottom left");
    expectColour(colourAt(picture, 3, 28), kQuadrants[3], "bottom left: stored bottom right");
    // Turned in the buffer it was decoded into, which still has room for its texture.
    const std::uint8_t* buffer = picture.pixels.data();
    const std::vector<std::uint8_t> square = layOutAsTexture(std::move(picture), 32, 32, 8, 0);
    ASSERT_EQ(square.size(), 32u * 32 * 4);
    EXPECT_EQ(square.data(), buffer);
}
