// The painter's refresh of the mipmap levels under part of a picture, which keeps the landscape's
// far views of the paint up to date without rebuilding the whole chain every frame.

#include "track/PicturePainter.h"
#include "gfx/BoundTexture.h"
#include "gfx/GLTexture.h"
#include "support/GLTestContext.h"
#include "support/RenderFixtures.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kSide = 256;

// A picture of grass in a frame, with a red block written into level 0 alone.
void pictureWithBlock(GLTexture& picture, int left, int top, int width, int height) {
    fillPicture(picture, kSide, {60, 130, 60}, {80, 60, 40});
    const std::vector<std::uint8_t> red = [&] {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), {220, 30, 30, 255});
        }
        return pixels;
    }();
    bindTexture(&picture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    red.data());
}

} // namespace

TEST(PicturePainter, RefreshingTheAreaOfAChangeBringsItsMipmapLevelsUpToDate) {
    ensureGLContext();
    PicturePainter painter;
    ASSERT_TRUE(painter.available());
    const struct {
        const char* name;
        int left, top, width, height;
    } blocks[] = {
        {"odd edges inside", 37, 101, 46, 30},
        {"at a corner", kSide - 6, 0, 6, 10},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        GLTexture untouched;
        pictureWithBlock(untouched, block.left, block.top, block.width, block.height);
        EXPECT_GT(mipmapLag(untouched), 100) << "the levels lag behind the block";

        GLTexture refreshed;
        pictureWithBlock(refreshed, block.left, block.top, block.width, block.height);
        EXPECT_TRUE(painter.refreshMipmaps(
            refreshed, {static_cast<float>(block.left), static_cast<float>(block.top),
                        static_cast<float>(block.left + block.width),
                        static_cast<float>(block.top + block.height)}));
        // Rounding apart, the means the card would make.
        EXPECT_LE(mipmapLag(refreshed), 2);
    }
}
