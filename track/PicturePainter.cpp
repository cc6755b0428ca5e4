#include "track/PicturePainter.h"

#include "platform/GLFunctions.h"
#include "track/GMapProject.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"
#include "ui/RenderStateGuard.h"

namespace {

// The texture repeats once every this many picture pixels.
constexpr float kTexturePeriod = 512.0f;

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
            }
        }
        flushBatch();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (drawable) {
        // The landscape samples every level of the picture.
        bindTexture(&picture);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return drawable;
}
