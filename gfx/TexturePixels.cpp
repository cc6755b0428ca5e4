/*
 * Moves pictures between decoded buffers, a texture's pixel copy and the card. A finished buffer
 * becomes the copy through adoptPixels, which sets the size fields along with it, and hasPixelCopy
 * decides whether that copy is whole enough to be saved. Copies are RGBA without padding between
 * rows. Only the blank page's upload and the read-back deal with the card; the rest works in
 * memory.
 */
#include "gfx/TexturePixels.h"

#include "gfx/BoundTexture.h"
#include "gfx/PictureFiles.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr int kPaperSide = 1024;
} // namespace

// The product is computed in size_t, because an int would overflow for large sides: 32768 x 32768
// x 4 is 2^32. A buffer longer than needed still counts as whole.
bool hasPixelCopy(const GLTexture& texture) {
    return texture.bytesPerPixel == 4 &&
           texture.pixels.size() >= static_cast<std::size_t>(texture.width) * texture.height * 4;
}

bool savePixelCopy(const GLTexture& texture, const std::filesystem::path& path) {
    return hasPixelCopy(texture) &&
           writePictureFile(path.string(), texture.width, texture.height, texture.pixels.data());
}

void uploadBlankPaper(GLTexture& texture) {
    // All bytes 255 means opaque white. The copy is adopted first because the upload reads from
    // it.
    adoptPixels(
        texture, kPaperSide, kPaperSide,
        std::vector<std::uint8_t>(static_cast<std::size_t>(kPaperSide) * kPaperSide * 4, 255));
    texture.uploadPixels(texture.pixels.data());
}

std::vector<std::uint8_t> greyToRgba(const DecodedPicture& picture) {
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<std::uint8_t> rgba(count * 4);
    // Reads one byte per pixel without looking at bytesPerPixel, so only 8-bit pictures belong
    // here. If the buffer is short, the pixels it lacks stay transparent black. Row order is kept.
    for (std::size_t i = 0; i < count && i < picture.pixels.size(); ++i) {
        const std::uint8_t grey = picture.pixels[i];
        rgba[i * 4] = grey;
        rgba[i * 4 + 1] = grey;
        rgba[i * 4 + 2] = grey;
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

// Works in stages inside one buffer: flip the rows, widen grey to RGBA, grow to the texture's
// size, then spread the rows out to their places. The order matters, since the flip and the
// widening both rely on the rows lying tightly packed from byte 0.
std::vector<std::uint8_t> layOutAsTexture(DecodedPicture&& picture, int textureWidth,
                                          int textureHeight, int left, int top) {
    const int bpp = picture.bytesPerPixel;
    const std::size_t width = static_cast<std::size_t>(std::max(picture.width, 0));
    const std::size_t height = static_cast<std::size_t>(std::max(picture.height, 0));
    // The buffer is taken before the checks, so the caller's picture has lost its pixels even when
    // the result is empty.
    std::vector<std::uint8_t> pixels = std::move(picture.pixels);
    if ((bpp != 4 && bpp != 1) || width == 0 || height == 0 || left < 0 || top < 0 ||
        left + width > static_cast<std::size_t>(textureWidth) ||
        top + height > static_cast<std::size_t>(textureHeight) ||
        pixels.size() < width * height * static_cast<std::size_t>(bpp)) {
        return {};
    }
    // Surplus bytes are cut off here; in an RGBA picture they would otherwise survive below the
    // last row, where zeros are expected.
    pixels.resize(width * height * static_cast<std::size_t>(bpp));
    // Top row first: exchange rows from both ends.
    const std::size_t sourceRow = width * static_cast<std::size_t>(bpp);
    // Height is at least 1 here, so height - 1 cannot wrap round. With an odd height the middle
    // row stays where it is.
    for (std::size_t upper = 0, lower = height - 1; upper < lower; ++upper, --lower) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(upper * sourceRow),
                         pixels.begin() + static_cast<std::ptrdiff_t>((upper + 1) * sourceRow),
                         pixels.begin() + static_cast<std::ptrdiff_t>(lower * sourceRow));
    }
    // An 8-bit picture gives its grey to all three colours. Working from the last pixel back,
    // each grey byte is read before the RGBA pixels written after it can reach it.
    if (bpp == 1) {
        pixels.resize(width * height * 4);
        for (std::size_t i = width * height; i-- > 0;) {
            // Copied out first because at i = 0 the grey byte is also the first byte written.
            const std::uint8_t grey = pixels[i];
            std::uint8_t* rgba = pixels.data() + i * 4;
            rgba[0] = grey;
            rgba[1] = grey;
            rgba[2] = grey;
            rgba[3] = 255;
        }
    }
    // Each row moves to its place, the last row first: a row's place never lies before the
    // row itself, so no row is overwritten before it has moved.
    const std::size_t rowBytes = width * 4;
    const std::size_t stride = static_cast<std::size_t>(textureWidth) * 4;
    const std::size_t leftBytes = static_cast<std::size_t>(left) * 4;
    // This can only grow the buffer, as the picture fits inside the texture, so no row is lost and
    // the new bytes are zero.
    pixels.resize(stride * static_cast<std::size_t>(textureHeight));
    std::uint8_t* data = pixels.data();
    for (std::size_t row = height; row-- > 0;) {
        std::uint8_t* target = data + (top + row) * stride;
        // Source and target may overlap, hence memmove. For a picture 3 wide in a texture 4 wide
        // at left 1, top 0, row 1 moves from bytes 12-23 to bytes 20-31.
        std::memmove(target + leftBytes, data + row * rowBytes, rowBytes);
        // The margins are cleared only after the move, because they may cover bytes the row came
        // from. Rows still waiting end at or before row * rowBytes, which is never past the start
        // of this target.
        std::memset(target, 0, leftBytes);
        std::memset(target + leftBytes + rowBytes, 0, stride - leftBytes - rowBytes);
    }
    // Above the picture lie only what the rows left behind; below it, the zeros of the resize.
    std::memset(data, 0, static_cast<std::size_t>(top) * stride);
    return pixels;
}

// The length of `pixels` is not checked against the size given. The GL name is left alone, so the
// card keeps its earlier image until an upload.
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
    // When the source has no whole copy, or the used area is larger than the source, the
    // resampling is skipped and the destination still gets a full-size thumbnail, all transparent
    // black.
    if (source.bytesPerPixel == 4 && source.pixels.size() >= needed && usedWidth <= source.width &&
        usedHeight <= source.height) {
        GLTexture::resampleTo512(source.pixels.data(), source.width, thumbnail.data(), usedWidth,
                                 usedHeight);
    }
    adoptPixels(destination, side, side, std::move(thumbnail));
}

// Swapping the vectors exchanges their buffers without copying pixels. A field added to GLTexture
// needs its own line here, or it would stay behind with the wrong picture.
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
    // The size queries and the read below act on the bound texture, and it stays bound afterwards.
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
    // Rows must arrive without padding to fit the buffer: with an alignment of 8, a row 3 pixels
    // wide would take 16 bytes instead of 12. The setting stays in force after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels.data());
    return true;
}
