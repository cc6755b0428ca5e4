#include "gfx/TexturePixels.h"

#include "ui/QuadBatch.h"

#include <GL/glew.h>

#include <utility>

void adoptPixels(GLTexture& texture, int width, int height, std::vector<std::uint8_t> pixels) {
    texture.width = width;
    texture.height = height;
    texture.bytesPerPixel = 4;
    texture.alphaOnly = false;
    texture.pixels = std::move(pixels);
}

void makeThumbnailPixels(const GLTexture& source, GLTexture& destination, int usedWidth,
                         int usedHeight) {
    constexpr int side = GLTexture::kThumbnailSide;
    std::vector<std::uint8_t> thumbnail(static_cast<std::size_t>(side) * side * 4, 0);
    const std::size_t needed = static_cast<std::size_t>(source.width) * source.height * 4;
    if (source.bytesPerPixel == 4 && source.pixels.size() >= needed && usedWidth <= source.width &&
        usedHeight <= source.height) {
        GLTexture::resampleTo512(source.pixels.data(), source.width, thumbnail.data(), usedWidth,
                                 usedHeight);
    }
    adoptPixels(destination, side, side, std::move(thumbnail));
}

void swapTextures(GLTexture& a, GLTexture& b) {
    std::swap(a.name, b.name);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.firstRow, b.firstRow);
    std::swap(a.bytesPerPixel, b.bytesPerPixel);
    std::swap(a.pixels, b.pixels);
    std::swap(a.alphaOnly, b.alphaOnly);
}

bool readBackPixels(GLTexture& texture) {
    if (texture.name == 0 || texture.width <= 0 || texture.height <= 0) {
        return false;
    }
    bindTexture(&texture);
    GLint cardWidth = 0;
    GLint cardHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &cardWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &cardHeight);
    // A picture the card refused at full size was stored halved; its copy is the better one.
    if (cardWidth != texture.width || cardHeight != texture.height) {
        return false;
    }
    texture.pixels.resize(static_cast<std::size_t>(texture.width) * texture.height * 4);
    texture.bytesPerPixel = 4;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels.data());
    return true;
}
