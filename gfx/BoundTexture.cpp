/*
 * Holds the program's one record of the texture bound in GL; null stands for texture 0, at the
 * start as well as after a null bind or a forgotten texture.
 */
#include "gfx/BoundTexture.h"

#include "gfx/GLTexture.h"

#include <GL/glew.h>

namespace {
GLTexture* bound = nullptr;
} // namespace

GLTexture* boundTexture() {
    return bound;
}

void bindTexture(GLTexture* texture) {
    if (texture == bound) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->name : 0);
    bound = texture;
}

void forgetBoundTexture(const GLTexture* texture) {
    if (texture == bound) {
        bound = nullptr;
    }
}
