/*
 * Uploads generated pictures to GL textures and compares the source, the copy kept in main memory
 * and the image read back from the card. Sides are rounded up to powers of two with zero padding,
 * or halved when the card cannot hold them, and the expected bytes are worked out here from the
 * same coordinates. Further tests shrink and enlarge pictures, load them from PNG files and draw
 * one to the window. The tests that touch GL share a fixture, because a context must exist before
 * the first texture is made.
 */
#include "gfx/GLTexture.h"
#include "gfx/PictureFiles.h"
#include "support/GLTestContext.h"
#include "support/TempFolder.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h RGBA picture in which every pixel differs from its neighbours in every channel.
Bytes patternPicture(int width, int height) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Red follows the column and green the row, so a flipped row, a swapped channel or a
            // wrong stride shows up in the comparison. The pixel at x 2, y 1 is 15, 13, 8, 203;
            // the casts wrap larger values modulo 256.
            p[0] = static_cast<std::uint8_t>(x * 7 + 1);
            p[1] = static_cast<std::uint8_t>(y * 11 + 2);
            p[2] = static_cast<std::uint8_t>(x + 3 * y + 3);
            p[3] = static_cast<std::uint8_t>(200 + (x + y) % 50);
        }
    }
    return pixels;
}

// Level 0 of the texture as the card holds it; empty when its size is not the texture's.
Bytes cardImage(GLTexture& texture, GLenum format, int channels) {
    // The GL queries below read whichever texture is bound, so this one has to be bound first.
    bindTexture(&texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != texture.width || height != texture.height) {
        // An empty result equals no expected image, so a size mismatch fails the caller's
        // comparison instead of reading into a buffer of the wrong size.
        return {};
    }
    Bytes image(static_cast<std::size_t>(width) * height * channels);
    // GL pads packed rows to 4 bytes by default. A row whose length is not a multiple of 4 would
    // then be written past the end of the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, image.data());
    return image;
}

// The pixel copy's image part: width x height pixels of bytesPerPixel bytes.
Bytes copyImage(const GLTexture& texture) {
    // The copy can be larger than its image: a 4 x 2 one-byte texture uses 8 of its 32 bytes. It
    // can also be shorter, and the minimum below then keeps the end iterator inside the vector.
    const std::size_t bytes =
        static_cast<std::size_t>(texture.width) * texture.height * texture.bytesPerPixel;
    return Bytes(texture.pixels.begin(),
                 texture.pixels.begin() + std::min(bytes, texture.pixels.size()));
}

// Makes sure a GL context exists before each test body and checks GL's error state after it, so an
// invalid GL call is reported by the test that made it.
class GLTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        quadBatch().empty();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

} // namespace

TEST_F(GLTextureTest, ConstructionAndDestructionKeepTheBoundTextureTrue) {
    GLTexture bound;
    EXPECT_EQ(bound.width, 1024);
    EXPECT_EQ(bound.height, 1024);
    EXPECT_EQ(bound.firstRow, 0);
    EXPECT_FALSE(bound.alphaOnly);
    const Bytes white(4, 255);
    // The four flags are, in order: alpha only, convert into the pixel copy, flip the rows, and
    // swap the first and third bytes of each pixel.
    bound.upload(1, 1, 4, white.data(), false, true, false, false);
    ASSERT_EQ(boundTexture(), &bound);

    GLTexture other;
    EXPECT_NE(other.name, 0u);
    EXPECT_NE(other.name, bound.name);
    GLint glBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &glBinding);
    // Asks GL itself, not the program's own record: constructing a second texture must leave the
    // first one bound.
    EXPECT_EQ(static_cast<GLuint>(glBinding), bound.name);

    {
        GLTexture shortLived;
        shortLived.upload(1, 1, 4, white.data(), false, true, false, false);
        ASSERT_EQ(boundTexture(), &shortLived);
    }
    // GL drops the binding when a bound texture is deleted. The program's record has to follow, or
    // it would point at a destroyed object.
    EXPECT_EQ(boundTexture(), nullptr);
}

TEST_F(GLTextureTest, FlippedUploadSitsUpsideDownInThePaddedTopLeft) {
    const Bytes source = patternPicture(300, 200);
    GLTexture texture;
    // 300 x 200 is padded to the next powers of two, 512 x 256. With the flip, texture row 0 comes
    // from source row 199 and row 199 from source row 0; columns from 300 and rows from 200 stay
    // zero, alpha included.
    texture.upload(300, 200, 4, source.data(), false, true, true, false);
    ASSERT_EQ(texture.width, 512);
    ASSERT_EQ(texture.height, 256);
    ASSERT_EQ(texture.bytesPerPixel, 4);
    ASSERT_EQ(texture.pixels.size(), 512u * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            const std::uint8_t* got = &texture.pixels[(y * 512 + x) * 4];
            const Bytes actual(got, got + 4);
            if (x < 300 && y < 200) {
                const std::uint8_t* want = &source[((199 - y) * 300 + x) * 4];
                // ASSERT ends the test at the first wrong texel; EXPECT could print a message for
                // each of the 131072.
                ASSERT_EQ(actual, Bytes(want, want + 4)) << "x " << x << " y " << y;
            } else {
                ASSERT_EQ(actual, Bytes(4, 0)) << "x " << x << " y " << y;
            }
        }
    }
    EXPECT_EQ(cardImage(texture, GL_RGBA, 4), texture.pixels);
}

TEST_F(GLTextureTest, ConversionsCopyFlipAndSwapRows) {
    struct Case {
        int width, height;
        bool flip, swap;
    } cases[] = {
        {4, 2, false, false}, // one block copy
        {4, 2, false, true},  {4, 2, true, false},
        {4, 2, true, true},   {3, 2, false, false}, // rows padded one by one
        {3, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " flip " << c.flip << " swap " << c.swap);
        const Bytes source = patternPicture(c.width, c.height);
        GLTexture texture;
        texture.upload(c.width, c.height, 4, source.data(), false, true, c.flip, c.swap);
        const int width = texture.width;
        // Only the sides 3 and 5 are not powers of two already; they grow to 4 and 8.
        ASSERT_EQ(width, c.width == 3 ? 4 : c.width);
        ASSERT_EQ(texture.height, c.height == 5 ? 8 : c.height);
        for (int y = 0; y < texture.height; ++y) {
            for (int x = 0; x < width; ++x) {
                Bytes want(4, 0);
                if (x < c.width && y < c.height) {
                    // The flip mirrors within the source height, not the padded one. For the 3 x 5
                    // case texel (0, 0) comes from source row 4, whose first pixel is 1, 46, 15,
                    // 204, and the swap turns that into 15, 46, 1, 204.
                    const int row = c.flip ? c.height - 1 - y : y;
                    const std::uint8_t* in = &source[(row * c.width + x) * 4];
                    want.assign(in, in + 4);
                    if (c.swap) {
                        std::swap(want[0], want[2]);
                    }
                }
                const std::uint8_t* got = &texture.pixels[(y * width + x) * 4];
                EXPECT_EQ(Bytes(got, got + 4), want) << "x " << x << " y " << y;
            }
        }
        EXPECT_EQ(cardImage(texture, GL_RGBA, 4), texture.pixels);
    }
}

TEST_F(GLTextureTest, OneBytePicturesKeepOneBytePerTexel) {
    // A grey 3 x 2 picture, rows bottom-up as a decoded grey JPEG delivers them.
    const Bytes grey = {10, 20, 30, 40, 50, 60};
    // The flip puts the second source row first, and each row of three gets one zero to reach the
    // width of 4.
    const Bytes topDown = {40, 50, 60, 0, 10, 20, 30, 0};
    for (const bool alphaOnly : {false, true}) {
        GLTexture texture;
        texture.upload(3, 2, 1, grey.data(), alphaOnly, true, true, false);
        ASSERT_EQ(texture.width, 4);
        ASSERT_EQ(texture.height, 2);
        EXPECT_EQ(texture.bytesPerPixel, 1);
        EXPECT_EQ(texture.alphaOnly, alphaOnly);
        // The copy is allocated with four bytes per texel even though only one is used, which is
        // why the next check compares just the image part.
        EXPECT_EQ(texture.pixels.size(), 4u * 2 * 4);
        EXPECT_EQ(copyImage(texture), topDown);
        EXPECT_EQ(cardImage(texture, alphaOnly ? GL_ALPHA : GL_LUMINANCE, 1), topDown);
    }
}

TEST_F(GLTextureTest, ZeroSidesBecomeOne) {
    GLTexture texture;
    // With sides of 0 there is no source pixel to read, so a null pointer is accepted and the
    // single texel is all padding: four zeros.
    texture.upload(0, 0, 4, nullptr, false, true, true, true);
    EXPECT_EQ(texture.width, 1);
    EXPECT_EQ(texture.height, 1);
    EXPECT_EQ(texture.pixels, Bytes(4, 0));
    EXPECT_EQ(cardImage(texture, GL_RGBA, 4), Bytes(4, 0));
}

TEST_F(GLTextureTest, UnsupportedBytesPerPixelChangeNothing) {
    const Bytes source = patternPicture(2, 2);
    GLTexture texture;
    texture.upload(2, 2, 4, source.data(), false, true, false, false);
    // The first upload gives the texture a state to lose; the refused one, with 3 bytes per pixel,
    // must leave both the format and the copy as they were.
    texture.upload(2, 2, 3, source.data(), false, true, false, false);
    EXPECT_EQ(texture.bytesPerPixel, 4);
    EXPECT_EQ(texture.pixels, source);
}

TEST_F(GLTextureTest, PictureBeyondTheCardIsHalvedUntilItFits) {
    const int limit = GLTexture::largestTextureSide();
    ASSERT_GE(limit, 64);
    // Twice the limit in width needs exactly one halving, which also takes the two rows down to
    // one. Each result texel is then the mean of a 2 x 2 block, such as (20 + 11 + 20 + 11) / 4 =
    // 15 in red.
    const int width = limit * 2;
    // Two rows; each 2 x 2 block has a known mean.
    Bytes source(static_cast<std::size_t>(width) * 2 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &source[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = x % 2 == 0 ? 20 : 11;             // mean 15.5, truncated to 15
            p[1] = y == 0 ? 0 : 100;                 // mean 50
            p[2] = static_cast<std::uint8_t>(x / 2); // one value per block
            p[3] = 255;
        }
    }
    GLTexture texture;
    texture.upload(width, 2, 4, source.data(), false, true, false, false);
    ASSERT_EQ(texture.width, limit);
    ASSERT_EQ(texture.height, 1);
    ASSERT_EQ(texture.pixels.size(), static_cast<std::size_t>(limit) * 4);
    for (int x = 0; x < limit; ++x) {
        const std::uint8_t* p = &texture.pixels[static_cast<std::size_t>(x) * 4];
        // Blue is x modulo 256 on both sides of the comparison, so texel 300 on a card that wide
        // expects 44.
        ASSERT_EQ(Bytes(p, p + 4), (Bytes{15, 50, static_cast<std::uint8_t>(x), 255})) << x;
    }
    EXPECT_EQ(cardImage(texture, GL_RGBA, 4), texture.pixels);
}

TEST_F(GLTextureTest, UploadWithoutConversionLeavesThePixelCopy) {
    const Bytes first = patternPicture(2, 2);
    const Bytes second = patternPicture(4, 4);
    GLTexture texture;
    texture.upload(2, 2, 4, first.data(), false, true, false, false);
    // With conversion off, the card and the recorded size change but the copy does not. It still
    // holds the 16 bytes of the 2 x 2 picture while width and height say 4 x 4, so the copy's
    // length must not be derived from them.
    texture.upload(4, 4, 4, second.data(), false, false, false, false);
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    EXPECT_EQ(texture.pixels, first);
    EXPECT_EQ(cardImage(texture, GL_RGBA, 4), second);
}

TEST_F(GLTextureTest, ThumbnailAveragesBlocksOfTheSource) {
    for (const int side : {2048, 1024}) {
        // Blocks are 4 x 4 for a side of 2048 and 2 x 2 for 1024. Green and blue are constant
        // inside a block, so their means show which block each thumbnail pixel came from.
        const int block = side / GLTexture::kThumbnailSide;
        SCOPED_TRACE(testing::Message() << side << " x " << side);
        Bytes source(static_cast<std::size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                std::uint8_t* p = &source[(static_cast<std::size_t>(y) * side + x) * 4];
                // One bright pixel per block: its mean is truncated.
                p[0] = (x % block == block - 1 && y % block == block - 1) ? 255 : 0;
                p[1] = static_cast<std::uint8_t>(x / block);
                p[2] = static_cast<std::uint8_t>(y / block);
                p[3] = static_cast<std::uint8_t>(10 * (x % block));
            }
        }
        GLTexture picture;
        picture.upload(side, side, 4, source.data(), false, true, false, false);
        GLTexture thumbnail;
        GLTexture::makeThumbnail(picture, thumbnail, side, side);
        ASSERT_EQ(thumbnail.width, 512);
        ASSERT_EQ(thumbnail.height, 512);
        ASSERT_EQ(thumbnail.bytesPerPixel, 4);
        ASSERT_EQ(thumbnail.pixels.size(), 512u * 512 * 4);
        // One pixel of 255 in a block of 16 gives 15, and in a block of 4 gives 63; rounding
        // instead of truncating would give 16 and 64.
        const std::uint8_t red = static_cast<std::uint8_t>(255 / (block * block));
        const std::uint8_t alpha = block == 4 ? 15 : 5; // (0 + 10 + 20 + 30) / 4, (0 + 10) / 2
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                const std::uint8_t* p = &thumbnail.pixels[(y * 512 + x) * 4];
                const Bytes want = {red, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                    alpha};
                ASSERT_EQ(Bytes(p, p + 4), want) << "x " << x << " y " << y;
            }
        }
        EXPECT_EQ(cardImage(thumbnail, GL_RGBA, 4), thumbnail.pixels);
    }
}

TEST_F(GLTextureTest, ThumbnailOfASmallPictureRepeatsItsPixels) {
    // An 8 x 8 drawing: every thumbnail pixel is the drawing's pixel under it, 64 x 64 times.
    const Bytes drawing = patternPicture(8, 8);
    GLTexture picture;
    picture.upload(8, 8, 4, drawing.data(), false, true, false, false);
    GLTexture thumbnail;
    GLTexture::makeThumbnail(picture, thumbnail, 8, 8);
    ASSERT_EQ(thumbnail.pixels.size(), 512u * 512 * 4);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const std::uint8_t* p = &thumbnail.pixels[(static_cast<std::size_t>(y) * 512 + x) * 4];
            // Integer division finds the source pixel: thumbnail pixel (130, 70) falls on drawing
            // pixel (2, 1).
            const std::uint8_t* q = &drawing[(static_cast<std::size_t>(y / 64) * 8 + x / 64) * 4];
            ASSERT_EQ(Bytes(p, p + 4), Bytes(q, q + 4)) << "x " << x << " y " << y;
        }
    }
}

TEST_F(GLTextureTest, ThumbnailReadsOnlyWhatThePixelCopyHolds) {
    // Without conversion the pixel copy stays empty; the thumbnail must not read past it.
    const Bytes picture = patternPicture(1024, 1024);
    GLTexture source;
    // The recorded size is 1024 x 1024 although the copy holds no bytes, so a thumbnail that
    // relied on the size alone would read out of bounds. The expected result is a full-sized
    // thumbnail of zeros.
    source.upload(1024, 1024, 4, picture.data(), false, false, false, false);
    ASSERT_TRUE(source.pixels.empty());
    GLTexture thumbnail;
    GLTexture::makeThumbnail(source, thumbnail, 1024, 1024);
    EXPECT_EQ(thumbnail.pixels, Bytes(512u * 512 * 4, 0));
}

TEST_F(GLTextureTest, ResampleTo512ReadsWithTheGivenStride) {
    // 2048 pixels to a row; the used left half is blue, the right half red.
    constexpr int kStride = 2048;
    Bytes source(static_cast<std::size_t>(kStride) * 1024 * 4);
    for (std::size_t pixel = 0; pixel < source.size() / 4; ++pixel) {
        const bool used = static_cast<int>(pixel % kStride) < 1024;
        source[pixel * 4] = used ? 0 : 255;
        source[pixel * 4 + 2] = used ? 255 : 0;
        source[pixel * 4 + 3] = 255;
    }
    // The filler 7 occurs in no expected pixel, so one that was never written is noticed.
    Bytes thumbnail(512u * 512 * 4, 7);
    // The stride counts pixels, not bytes, and is separate from the used width of 1024. If the
    // width were taken as the stride, every second row read would start in the red half and spoil
    // the blue means.
    GLTexture::resampleTo512(source.data(), kStride, thumbnail.data(), 1024, 1024);
    for (std::size_t pixel = 0; pixel < 512u * 512; ++pixel) {
        const std::uint8_t* p = &thumbnail[pixel * 4];
        ASSERT_EQ(Bytes(p, p + 4), (Bytes{0, 0, 255, 255})) << pixel;
    }
}

// Uses no fixture, since resampling works on plain memory. In the uneven case 3 pixels become 2:
// the first covers source pixel 0, the second covers 1 and 2, and (20 + 31) / 2 truncates to 25.
// When enlarging, a result pixel covers less than one source pixel and takes that pixel's value.
TEST(GLTextureResample, BoxRuleMeansTruncatesAndRepeatsPixelsWhenEnlarging) {
    struct Case {
        const char* what;
        int width, height;
        Bytes source;
        int newWidth, newHeight;
        Bytes expected;
    } cases[] = {
        {"half size averages 2 x 2 blocks",
         4,
         2,
         {0, 0, 0, 0, 2, 4, 6, 8, 100, 0, 0, 255, 100, 0, 0, 255,
          1, 1, 1, 1, 3, 5, 7, 9, 101, 0, 0, 255, 100, 0, 0, 254},
         2,
         1,
         {1, 2, 3, 4, 100, 0, 0, 254}},
        {"uneven ranges: one pixel, then two",
         3,
         1,
         {10, 10, 10, 10, 20, 20, 20, 20, 31, 31, 31, 31},
         2,
         1,
         {10, 10, 10, 10, 25, 25, 25, 25}},
        {"a larger result repeats each source pixel",
         2,
         1,
         {9, 8, 7, 6, 1, 2, 3, 4},
         4,
         2,
         {9, 8, 7, 6, 9, 8, 7, 6, 1, 2, 3, 4, 1, 2, 3, 4,
          9, 8, 7, 6, 9, 8, 7, 6, 1, 2, 3, 4, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Bytes result(static_cast<std::size_t>(c.newWidth) * c.newHeight * 4, 77);
        GLTexture::resampleImage(c.source.data(), c.width, c.height, result.data(), c.newWidth,
                                 c.newHeight);
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST_F(GLTextureTest, LoadFromFilePadsAndKeepsRowsTopDown) {
    TempFolder folder;
    const Bytes picture = patternPicture(3, 3);
    const std::string path = (folder / "thumbnail.png").string();
    ASSERT_TRUE(savePng(path, picture.data(), 3, 3));

    GLTexture texture;
    // Rows are not flipped on this path: row 0 of the file is row 0 of the texture, and the fourth
    // row and column are zero padding.
    ASSERT_TRUE(texture.loadFromFile(path));
    ASSERT_EQ(texture.width, 4);
    ASSERT_EQ(texture.height, 4);
    EXPECT_EQ(texture.bytesPerPixel, 4);
    ASSERT_EQ(texture.pixels.size(), 4u * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* got = &texture.pixels[(y * 4 + x) * 4];
            Bytes want(4, 0);
            if (x < 3 && y < 3) {
                want.assign(&picture[(y * 3 + x) * 4], &picture[(y * 3 + x) * 4] + 4);
            }
            EXPECT_EQ(Bytes(got, got + 4), want) << "x " << x << " y " << y;
        }
    }
    EXPECT_EQ(cardImage(texture, GL_RGBA, 4), texture.pixels);
}

TEST_F(GLTextureTest, FailedLoadLeavesTheTextureUnchanged) {
    TempFolder folder;
    const Bytes png = [&] {
        const Bytes picture = patternPicture(8, 8);
        savePng((folder / "whole.png").string(), picture.data(), 8, 8);
        std::ifstream file(folder / "whole.png", std::ios::binary);
        // The empty braces make a default iterator, which marks the end of the stream, so the
        // whole file is read.
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }();
    const auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    // Three ways to fail: no file, a file that is not a PNG, and a PNG cut in half. The last
    // begins with valid data, so the texture may not be touched until decoding has succeeded.
    const std::string paths[] = {
        (folder / "missing.png").string(),
        write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}),
        write("cut.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))),
    };

    const Bytes original = patternPicture(2, 2);
    GLTexture texture;
    texture.upload(2, 2, 4, original.data(), false, true, false, false);
    for (const std::string& path : paths) {
        EXPECT_FALSE(texture.loadFromFile(path)) << path;
        EXPECT_EQ(texture.width, 2) << path;
        EXPECT_EQ(texture.height, 2) << path;
        EXPECT_EQ(texture.pixels, original) << path;
        // The card is checked as well as the copy, since a failed load could have replaced either
        // one.
        EXPECT_EQ(cardImage(texture, GL_RGBA, 4), original) << path;
    }
}

TEST_F(GLTextureTest, UploadedPictureIsDrawn) {
    // Top row red and green, bottom row blue and white, delivered bottom-up.
    const Bytes bottomUp = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    // The flip brings the red and green row, second in the data, to the top of the texture.
    GLTexture texture;
    texture.upload(2, 2, 4, bottomUp.data(), false, true, true, false);

    clearWindow(0, 0, 0);
    setFullViewport();
    // Source rectangles are in low-resolution units: half the texture's size under doubling.
    drawQuad(&texture, 0, 0, 1, 1, 100, 100, 140, 140, 2, 2, kOpaqueWhite);
    // Without the flush the quad could still be waiting in the batch when the pixels are read.
    flushBatch();

    // The quad spans 100 to 140, so each texel covers 20 x 20 units and the samples at 110 and 130
    // lie in the middle of one, away from its edges. The sample at 90 is outside and keeps the
    // black of the clear.
    const struct {
        int x, y, r, g, b;
    } expected[] = {{110, 110, 255, 0, 0},
                    {130, 110, 0, 255, 0},
                    {110, 130, 0, 0, 255},
                    {130, 130, 255, 255, 255},
                    {90, 90, 0, 0, 0}};
    for (const auto& e : expected) {
        const Rgba pixel = readLogicalPixel(e.x, e.y);
        EXPECT_EQ(pixel.r, e.r) << e.x << ", " << e.y;
        EXPECT_EQ(pixel.g, e.g) << e.x << ", " << e.y;
        EXPECT_EQ(pixel.b, e.b) << e.x << ", " << e.y;
    }
}
