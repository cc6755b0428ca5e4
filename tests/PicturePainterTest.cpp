// The painter's refresh of the mipmap levels under part of a picture, which keeps the landscape's
// far views of the paint up to date without rebuilding the whole chain every frame.

#include "track/PicturePainter.h"
#include "gfx/BoundTexture.h"
#include "gfx/GLTexture.h"
#include "gfx/TexturePixels.h"
#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr int kSide = 256;

// A grass-coloured picture of width x height, with a red block written into level 0 alone.
void pictureWithBlock(GLTexture& picture, int width, int height, int left, int top, int blockWidth,
                      int blockHeight) {
    std::vector<std::uint8_t> grass;
    for (int i = 0; i < width * height; ++i) {
        grass.insert(grass.end(), {60, 130, 60, 255});
    }
    adoptPixels(picture, width, height, std::move(grass));
    picture.uploadPixels(picture.pixels.data());
    std::vector<std::uint8_t> red;
    for (int i = 0; i < blockWidth * blockHeight; ++i) {
        red.insert(red.end(), {220, 30, 30, 255});
    }
    bindTexture(&picture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, blockWidth, blockHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                    red.data());
}

} // namespace

TEST(PicturePainter, RefreshingTheAreaOfAChangeBringsItsMipmapLevelsUpToDate) {
    ensureGLContext();
    PicturePainter painter;
    ASSERT_TRUE(painter.available());
    const struct {
        const char* name;
        int pictureWidth, pictureHeight;
        int left, top, width, height;
    } blocks[] = {
        {"odd edges inside", kSide, kSide, 37, 101, 46, 30},
        {"at a corner", kSide, kSide, kSide - 6, 0, 6, 10},
        // The lowest levels are a texel high and still halve across.
        {"in a wide picture", kSide, 16, 200, 3, 40, 9},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        GLTexture untouched;
        pictureWithBlock(untouched, block.pictureWidth, block.pictureHeight, block.left, block.top,
                         block.width, block.height);
        EXPECT_GT(mipmapLag(untouched), 100) << "the levels lag behind the block";

        GLTexture refreshed;
        pictureWithBlock(refreshed, block.pictureWidth, block.pictureHeight, block.left, block.top,
                         block.width, block.height);
        const PicturePainter::TexelArea area = {static_cast<float>(block.left),
                                                static_cast<float>(block.top),
                                                static_cast<float>(block.left + block.width),
                                                static_cast<float>(block.top + block.height)};
        EXPECT_TRUE(painter.refreshMipmaps(refreshed, {&area, 1}));
        EXPECT_LE(mipmapLag(refreshed), 0.0);
    }
}
