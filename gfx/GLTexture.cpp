#include "gfx/GLTexture.h"

#include "gfx/BoundTexture.h"
#include "gfx/PictureFiles.h"
#include "platform/FileReading.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Beyond this a pixel copy would pass 256 MiB; no picture of the program needs more.
constexpr int kLargestTextureSide = 8192;

// A picture in memory: `channels` bytes per pixel, rows `stride` pixels apart.
struct PixelRegion {
    const std::uint8_t* pixels;
    int stride;   // pixels from one row to the next
    int width;    // pixels used in each row
    int height;   // rows used
    int channels; // bytes per pixel
};

// The box rule shared by every resampler: destination pixel (x, y) of newWidth x newHeight is
// the truncated mean over source columns floor(x * width / newWidth) up to (not including)
// floor((x + 1) * width / newWidth), rows likewise. Where the source is smaller than the result
// that range would be empty; it then takes the one source pixel at its start, so a small
// picture is enlarged by repeating its pixels (a child's 8 x 8 pixel art stays crisp). An empty
// source gives zeros.
void boxResample(const PixelRegion& source, std::uint8_t* destination, int destinationStride,
                 int newWidth, int newHeight) {
    const int channels = source.channels;
    const bool empty = source.width <= 0 || source.height <= 0;
    for (int y = 0; y < newHeight; ++y) {
        const long long rowBegin = static_cast<long long>(y) * source.height / newHeight;
        const long long rowEnd =
            std::max(static_cast<long long>(y + 1) * source.height / newHeight, rowBegin + 1);
        std::uint8_t* out =
            destination + static_cast<std::size_t>(y) * destinationStride * channels;
        for (int x = 0; x < newWidth; ++x, out += channels) {
            const long long columnBegin = static_cast<long long>(x) * source.width / newWidth;
            const long long columnEnd =
                std::max(static_cast<long long>(x + 1) * source.width / newWidth, columnBegin + 1);
            if (empty) {
                std::fill_n(out, channels, std::uint8_t{0});
                continue;
            }
            unsigned long long sums[4] = {};
            for (long long row = rowBegin; row < rowEnd; ++row) {
                const std::uint8_t* in =
                    source.pixels + (row * source.stride + columnBegin) * channels;
                for (long long column = columnBegin; column < columnEnd; ++column) {
                    for (int c = 0; c < channels; ++c) {
                        sums[c] += *in++;
                    }
                }
            }
            const unsigned long long count =
                static_cast<unsigned long long>(rowEnd - rowBegin) * (columnEnd - columnBegin);
            for (int c = 0; c < channels; ++c) {
                out[c] =
                    static_cast<std::uint8_t>(std::min<unsigned long long>(sums[c] / count, 255));
            }
        }
    }
}

// Halves a w x h picture `halvings` times with box means and updates w and h to the new size.
// Without pixels only the size changes.
std::vector<std::uint8_t> halve(const std::uint8_t* pixels, int channels, int halvings, int& w,
                                int& h) {
    const int newWidth = std::max(1, w >> halvings);
    const int newHeight = std::max(1, h >> halvings);
    std::vector<std::uint8_t> reduced;
    if (pixels != nullptr) {
        reduced.resize(static_cast<std::size_t>(newWidth) * newHeight * channels);
        boxResample({pixels, w, w, h, channels}, reduced.data(), newWidth, newWidth, newHeight);
    }
    w = newWidth;
    h = newHeight;
    return reduced;
}

int channelsOf(GLenum format) {
    switch (format) {
    case GL_RGBA:
        return 4;
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    default:
        return 0;
    }
}

GLenum formatOf(int bytesPerPixel, bool alphaOnly) {
    if (bytesPerPixel == 4) {
        return GL_RGBA;
    }
    return alphaOnly ? GL_ALPHA : GL_LUMINANCE;
}

// How many times a w x h picture must be halved before its padded sides fit the card.
int halvingsToFit(int w, int h) {
    const int limit = GLTexture::largestTextureSide();
    int halvings = 0;
    while (nextPowerOfTwo(w >> halvings) > limit || nextPowerOfTwo(h >> halvings) > limit) {
        ++halvings;
    }
    return halvings;
}

// Level 0 from `data`, the smaller levels built by the card itself: no picture-sized buffers of
// ours (GLU's builder keeps two, a quarter and a sixteenth of the picture), and a software
// renderer does the work on its own threads. False, with the texture as GL left it, when the
// card lacks automatic mipmaps or refuses the image.
bool uploadWithCardMipmaps(GLenum format, int w, int h, const std::uint8_t* data) {
    if (!GLEW_VERSION_1_4) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                 data);
    const bool uploaded = glGetError() == GL_NO_ERROR;
    // Only this upload builds levels on its own; later changes to the texture stay as they were.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    return uploaded;
}

// Rows of one-byte pictures are packed tightly, whatever their width; GL's default expects
// rows padded to four bytes.
class TightUnpacking {
public:
    TightUnpacking() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpacking() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }
    TightUnpacking(const TightUnpacking&) = delete;
    TightUnpacking& operator=(const TightUnpacking&) = delete;

private:
    GLint previous = 4;
};

} // namespace

GLTexture::GLTexture() {
    // Binding is needed to set the filters; the binding the cache relies on is put back after.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

GLTexture::~GLTexture() {
    forgetBoundTexture(this);
    glDeleteTextures(1, &name);
}

int GLTexture::largestTextureSide() {
    GLint cardLimit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &cardLimit);
    int side = kLargestTextureSide;
    while (cardLimit > 0 && side > cardLimit) {
        side /= 2;
    }
    return side;
}

void GLTexture::upload(int w, int h, int bpp, const std::uint8_t* data, bool alphaOnlyPixels,
                       bool convert, bool flipVertical, bool swapRedBlue) {
    if (bpp != 4 && bpp != 1) {
        return;
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    alphaOnly = alphaOnlyPixels;
    bytesPerPixel = bpp;
    if (!convert) {
        width = nextPowerOfTwo(w);
        height = nextPowerOfTwo(h);
        uploadPixels(data);
        return;
    }

    // A picture the card cannot hold is halved until it fits, before it is padded.
    std::vector<std::uint8_t> reduced;
    if (const int halvings = halvingsToFit(w, h); halvings > 0) {
        reduced = halve(data, bpp, halvings, w, h);
        if (data != nullptr) {
            data = reduced.data();
        }
    }

    width = nextPowerOfTwo(w);
    height = nextPowerOfTwo(h);
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (data != nullptr) {
        const std::size_t sourceRow = static_cast<std::size_t>(w) * bpp;
        const std::size_t targetRow = static_cast<std::size_t>(width) * bpp;
        if (!flipVertical && !swapRedBlue && sourceRow == targetRow) {
            std::memcpy(pixels.data(), data, sourceRow * h);
        } else {
            for (int row = 0; row < h; ++row) {
                const std::uint8_t* in = data + sourceRow * (flipVertical ? h - 1 - row : row);
                std::uint8_t* out = pixels.data() + targetRow * row;
                std::memcpy(out, in, sourceRow);
                if (swapRedBlue && bpp == 4) {
                    for (std::size_t byte = 0; byte < sourceRow; byte += 4) {
                        std::swap(out[byte], out[byte + 2]);
                    }
                }
            }
        }
    }
    bindTexture(this);
    buildMipmaps(formatOf(bpp, alphaOnly), width, height, pixels.data());
}

void GLTexture::uploadPixels(const std::uint8_t* data) {
    bindTexture(this);
    buildMipmaps(formatOf(bytesPerPixel, alphaOnly), width, height, data);
}

void GLTexture::buildMipmaps(GLenum format, int w, int h, const std::uint8_t* data) {
    const int channels = channelsOf(format);
    if (data == nullptr || w <= 0 || h <= 0 || channels == 0) {
        return;
    }
    TightUnpacking tight;
    if (uploadWithCardMipmaps(format, w, h, data) ||
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), w, h, format, GL_UNSIGNED_BYTE,
                          data) == 0) {
        return;
    }
    // Typically the card is out of room: try once more at half size, from a buffer of its own.
    int halfWidth = w;
    int halfHeight = h;
    const std::vector<std::uint8_t> half = halve(data, channels, 1, halfWidth, halfHeight);
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), halfWidth, halfHeight, format,
                      GL_UNSIGNED_BYTE, half.data());
}

bool GLTexture::loadFromFile(const std::string& path, int largestSide) {
    // Only the program's own pictures in project folders are read this way: never through a link.
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, kMaxPictureFileBytes, bytes, error, Links::Refuse)) {
        return false;
    }
    DecodeResult result = decodePngBytes(bytes, true, false, path);
    if (!result.picture) {
        return false;
    }
    DecodedPicture& picture = *result.picture;
    // The sides are powers of two, so each halving takes exact 2 x 2 means.
    int halvings = halvingsToFit(picture.width, picture.height);
    while (largestSide > 0 && std::max(picture.width, picture.height) >> halvings > largestSide) {
        ++halvings;
    }
    if (halvings > 0) {
        picture.pixels = halve(picture.pixels.data(), 4, halvings, picture.width, picture.height);
    }
    width = picture.width;
    height = picture.height;
    bytesPerPixel = 4;
    pixels = std::move(picture.pixels);
    bindTexture(this);
    buildMipmaps(GL_RGBA, width, height, pixels.data());
    return true;
}

void GLTexture::makeThumbnail(const GLTexture& source, GLTexture& destination, int usedWidth,
                              int usedHeight) {
    constexpr std::size_t kThumbnailBytes =
        static_cast<std::size_t>(kThumbnailSide) * kThumbnailSide * 4;
    std::vector<std::uint8_t> thumbnail(kThumbnailBytes);
    // Only rows that the pixel copy really holds are read.
    const int stride = std::max(source.width, 0);
    const std::size_t rowBytes = static_cast<std::size_t>(stride) * 4;
    const std::size_t rowsInCopy = rowBytes == 0 ? 0 : source.pixels.size() / rowBytes;
    const int rowsHeld =
        static_cast<int>(std::min<std::size_t>(rowsInCopy, std::max(source.height, 0)));
    usedWidth = std::clamp(usedWidth, 0, stride);
    usedHeight = std::clamp(usedHeight, 0, rowsHeld);
    resampleTo512(source.pixels.data(), source.width, thumbnail.data(), usedWidth, usedHeight);

    destination.width = kThumbnailSide;
    destination.height = kThumbnailSide;
    destination.bytesPerPixel = 4;
    destination.pixels = std::move(thumbnail);
    bindTexture(&destination);
    buildMipmaps(GL_RGBA, kThumbnailSide, kThumbnailSide, destination.pixels.data());
}

void GLTexture::resampleTo512(const std::uint8_t* pixels, int stride, std::uint8_t* destination,
                              int usedWidth, int usedHeight) {
    if (destination == nullptr) {
        return;
    }
    usedWidth = std::clamp(usedWidth, 0, std::max(stride, 0));
    usedHeight = std::max(usedHeight, 0);
    if (pixels == nullptr) {
        usedWidth = 0;
    }
    boxResample({pixels, stride, usedWidth, usedHeight, 4}, destination, kThumbnailSide,
                kThumbnailSide, kThumbnailSide);
}

void GLTexture::resampleImage(const std::uint8_t* pixels, int width, int height,
                              std::uint8_t* destination, int newWidth, int newHeight) {
    if (pixels == nullptr || destination == nullptr || width <= 0 || height <= 0 || newWidth <= 0 ||
        newHeight <= 0) {
        return;
    }
    boxResample({pixels, width, width, height, 4}, destination, newWidth, newWidth, newHeight);
}
