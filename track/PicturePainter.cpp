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

} // namespace

PicturePainter::PicturePainter() {
    if (hasFramebufferObjects()) {
        glGenFramebuffers(1, &framebuffer);
        glGenFramebuffers(1, &readFramebuffer);
    }
}

PicturePainter::~PicturePainter() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteFramebuffers(1, &readFramebuffer);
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
        // the whole chain where the card cannot draw into a level.
        bool refreshed = true;
        for (int disc = 0; disc < touchedCount && refreshed; ++disc) {
            refreshed = refreshMipmaps(picture, touched[static_cast<std::size_t>(disc)]);
        }
        if (!refreshed) {
            bindTexture(&picture);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawable;
}

bool PicturePainter::refreshMipmaps(GLTexture& picture, const TexelArea& area) {
    if (framebuffer == 0) {
        return false;
    }
    // Each level is blitted from the one above at half the size: a level's texel centre falls on
    // the corner of four texels above it, and linear filtering gives their mean. A blit leaves
    // the picture's sampling state alone; drawing each level with the picture's level range
    // narrowed to the one above cost the software renderer some nine million instructions a
    // level, more than the rest of a painting frame's own work.
    const RenderStateGuard guard;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    int left = static_cast<int>(std::max(0.0f, std::floor(area.left)));
    int top = static_cast<int>(std::max(0.0f, std::floor(area.top)));
    int right =
        static_cast<int>(std::min(static_cast<float>(picture.width), std::ceil(area.right)));
    int bottom =
        static_cast<int>(std::min(static_cast<float>(picture.height), std::ceil(area.bottom)));
    bool complete = true;
    for (int level = 1;
         complete && (picture.width >> (level - 1) > 1 || picture.height >> (level - 1) > 1);
         ++level) {
        const int aboveWidth = std::max(1, picture.width >> (level - 1));
        const int aboveHeight = std::max(1, picture.height >> (level - 1));
        const int width = std::max(1, picture.width >> level);
        const int height = std::max(1, picture.height >> level);
        left /= 2;
        top /= 2;
        right = std::min(width, (right + 1) / 2);
        bottom = std::min(height, (bottom + 1) / 2);
        if (left >= right || top >= bottom) {
            break;
        }
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               picture.name, level - 1);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               picture.name, level);
        complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                   glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            break;
        }
        // A side of one texel above stays one texel: it is copied, not halved.
        glBlitFramebuffer(std::min(2 * left, aboveWidth - 1), std::min(2 * top, aboveHeight - 1),
                          std::min(2 * right, aboveWidth), std::min(2 * bottom, aboveHeight), left,
                          top, right, bottom, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}
