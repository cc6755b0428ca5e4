#include "gfx/TexturePixels.h"

#include "gfx/BoundTexture.h"
#include "gfx/PictureFiles.h"

#include <GL/glew.h>

#include <utility>

namespace {
constexpr int kPaperSide = 1024;
} // namespace

bool hasPixelCopy(const GLTexture& texture) {
    return texture.bytesPerPixel == 4 &&
           texture.pixels.size() >= static_cast<std::size_t>(texture.width) * texture.height * 4;
}

bool savePixelCopy(const GLTexture& texture, const std::filesystem::path& path) {
    return hasPixelCopy(texture) &&
           writePictureFile(path.string(), texture.width, texture.height, texture.pixels.data());
}

void uploadBlankPaper(GLTexture& texture) {
    adoptPixels(
        texture, kPaperSide, kPaperSide,
        std::vector<std::uint8_t>(static_cast<std::size_t>(kPaperSide) * kPaperSide * 4, 255));
    texture.uploadPixels(texture.pixels.data());
}

std::vector<std::uint8_t> greyToRgba(const DecodedPicture& picture) {
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count && i < picture.pixels.size(); ++i) {
        const std::uint8_t grey = picture.pixels[i];
        rgba[i * 4] = grey;
        rgba[i * 4 + 1] = grey;
        rgba[i * 4 + 2] = grey;
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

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
