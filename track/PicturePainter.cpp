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
// The largest level a texture can have; restores the default range of sampled levels.
constexpr GLint kDefaultMaxLevel = 1000;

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
    const RenderStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    bindTexture(&picture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    float left = std::max(0.0f, std::floor(area.left));
    float top = std::max(0.0f, std::floor(area.top));
    float right = std::min(static_cast<float>(picture.width), std::ceil(area.right));
    float bottom = std::min(static_cast<float>(picture.height), std::ceil(area.bottom));
    bool complete = true;
    for (int level = 1;
         complete && (picture.width >> (level - 1) > 1 || picture.height >> (level - 1) > 1);
         ++level) {
        const int width = std::max(1, picture.width >> level);
        const int height = std::max(1, picture.height >> level);
        left = std::floor(left / 2.0f);
        top = std::floor(top / 2.0f);
        right = std::min(static_cast<float>(width), std::ceil(right / 2.0f));
        bottom = std::min(static_cast<float>(height), std::ceil(bottom / 2.0f));
        if (left >= right || top >= bottom) {
            break;
        }
        // The level above is the only one sampled; this one is drawn into. A texel's centre
        // falls on the corner of four texels above it: linear filtering gives their mean.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.name,
                               level);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            break;
        }
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const float positions[8] = {left, top, right, top, right, bottom, left, bottom};
        const float texCoords[8] = {left / w,  top / h,    right / w, top / h,
                                    right / w, bottom / h, left / w,  bottom / h};
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kDefaultMaxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}
