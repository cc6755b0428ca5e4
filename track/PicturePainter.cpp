#include "track/PicturePainter.h"

#include "platform/GLFunctions.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"
#include "ui/RenderStateGuard.h"

#include <algorithm>
#include <cmath>

namespace {

// The texture repeats once every this many picture pixels.
constexpr float kTexturePeriod = 512.0f;
// The levels halved from a block read back around the paint; below them the levels are a few
// kilobytes and are halved whole.
constexpr int kFineLevels = 5;

// Halves `width` x `height` RGBA texels into the first quarter of the same buffer, each texel
// the rounded mean of the four above it; a side one texel across stays one across. A texel is
// written only after the four it is made from are read, and no later texel reads it.
void halveInPlace(std::uint8_t* texels, int width, int height) {
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* upper =
            texels + static_cast<std::size_t>(std::min(2 * y, height - 1)) * width * 4;
        const std::uint8_t* lower =
            texels + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * width * 4;
        std::uint8_t* out = texels + static_cast<std::size_t>(y) * halfWidth * 4;
        for (int x = 0; x < halfWidth; ++x) {
            const int a = 4 * std::min(2 * x, width - 1);
            const int b = 4 * std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                out[4 * x + c] = static_cast<std::uint8_t>(
                    (upper[a + c] + upper[b + c] + lower[a + c] + lower[b + c] + 2) >> 2);
            }
        }
    }
}

} // namespace

PicturePainter::PicturePainter() {
    if (hasFramebufferObjects()) {
        glGenFramebuffers(1, &framebuffer);
    }
}

PicturePainter::~PicturePainter() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
}

bool PicturePainter::paint(GMapProject& track, GLTexture& brush, float x, float z, float radius) {
    GLTexture& picture = track.picture;
    if (framebuffer == 0 || picture.name == 0) {
        return false;
    }
    const RenderStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.name, 0);
    const bool drawable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (drawable) {
        // The picture's pixels as the 2D batch's units; y runs down from the last row, so
        // that picture row r lies at y = height - r.
        const int width = picture.width;
        const int height = picture.height;
        glViewport(0, 0, width, height);
        quadBatch().viewport = {0, 0, width, height};
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_FOG);
        setBatchMode(BatchMode::Sharp2D);
        bindTexture(&brush);

        const GHeightGrid& grid = track.activeHeights();
        const auto sourceLeft = static_cast<float>(grid.sourceRect[0]);
        const auto sourceTop = static_cast<float>(grid.sourceRect[1]);
        const auto sourceWidth = static_cast<float>(grid.sourceRect[2] - grid.sourceRect[0]);
        const auto sourceHeight = static_cast<float>(grid.sourceRect[3] - grid.sourceRect[1]);
        const float discRadius = sourceWidth * radius;
        const float repeats = sourceWidth / kTexturePeriod; // texture repeats per landscape unit
        const int reach = track.repeatingTile ? 1 : 0;
        int touchedCount = 0;
        for (int oz = -reach; oz <= reach; ++oz) {
            for (int ox = -reach; ox <= reach; ++ox) {
                const float px = x + static_cast<float>(ox);
                const float pz = z + static_cast<float>(oz);
                const float discX = px * sourceWidth + sourceLeft;
                const float discY = static_cast<float>(height) - (pz * sourceHeight + sourceTop);
                // Copies that miss the picture altogether cost nothing.
                if (discX + discRadius < 0.0f || discX - discRadius > static_cast<float>(width) ||
                    discY + discRadius < 0.0f || discY - discRadius > static_cast<float>(height)) {
                    continue;
                }
                addDisc(discX, discY, discRadius, px * repeats, (1.0f - pz) * repeats,
                        repeats * radius);
                // In texel rows the disc lies at height - discY, a texel's width of filtering
                // around it.
                const float row = static_cast<float>(height) - discY;
                touched[static_cast<std::size_t>(touchedCount++)] = {
                    discX - discRadius - 1.0f, row - discRadius - 1.0f, discX + discRadius + 1.0f,
                    row + discRadius + 1.0f};
            }
        }
        flushBatch();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The landscape samples every level of the picture: those under the discs follow, or
        // the whole chain where the painted level cannot be read back.
        const bool refreshed = refreshMipmaps(
            picture, std::span(touched).first(static_cast<std::size_t>(touchedCount)));
        if (!refreshed) {
            bindTexture(&picture);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawable;
}

bool PicturePainter::refreshMipmaps(GLTexture& picture, std::span<const TexelArea> areas) {
    if (framebuffer == 0 || picture.name == 0) {
        return false;
    }
    const RenderStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.name, 0);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        bindTexture(&picture);
        for (const TexelArea& area : areas) {
            refreshFineLevels(picture, area);
        }
        int levelCount = 0;
        while ((picture.width >> levelCount) > 1 || (picture.height >> levelCount) > 1) {
            ++levelCount;
        }
        if (levelCount > kFineLevels) {
            refreshCoarseLevels(picture, levelCount);
        }
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readable;
}

void PicturePainter::refreshFineLevels(GLTexture& picture, const TexelArea& area) {
    // Aligned to whole texels of the last fine level, the block's levels cover the area and
    // every texel of them has its four parents inside the block.
    constexpr float kAlign = static_cast<float>(1 << kFineLevels);
    const int left = std::max(0, static_cast<int>(std::floor(area.left / kAlign) * kAlign));
    const int top = std::max(0, static_cast<int>(std::floor(area.top / kAlign) * kAlign));
    const int right =
        std::min(picture.width, static_cast<int>(std::ceil(area.right / kAlign) * kAlign));
    const int bottom =
        std::min(picture.height, static_cast<int>(std::ceil(area.bottom / kAlign) * kAlign));
    if (left >= right || top >= bottom) {
        return;
    }
    int width = right - left;
    int height = bottom - top;
    block.resize(static_cast<std::size_t>(width) * height * 4);
    // In the framebuffer, y counts texel rows from row 0.
    glReadPixels(left, top, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    for (int level = 1; level <= kFineLevels; ++level) {
        if ((picture.width >> (level - 1)) <= 1 && (picture.height >> (level - 1)) <= 1) {
            break;
        }
        halveInPlace(block.data(), width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexSubImage2D(GL_TEXTURE_2D, level, left >> level, top >> level, width, height, GL_RGBA,
                        GL_UNSIGNED_BYTE, block.data());
    }
}

void PicturePainter::refreshCoarseLevels(GLTexture& picture, int levelCount) {
    int width = std::max(1, picture.width >> kFineLevels);
    int height = std::max(1, picture.height >> kFineLevels);
    coarse.resize(static_cast<std::size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, kFineLevels, GL_RGBA, GL_UNSIGNED_BYTE, coarse.data());
    for (int level = kFineLevels + 1; level <= levelCount; ++level) {
        halveInPlace(coarse.data(), width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        coarse.data());
    }
}
