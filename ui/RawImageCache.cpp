/*
 * Loads an atlas picture by reading the start of the PNG for its size, then taking the pixels from
 * the raw copy or, failing that, decoding the PNG and writing the copy anew. The size is checked
 * before any pixels are loaded, and it fixes the exact length the raw file must have. Parsing and
 * building the raw bytes are kept apart from the file access, so both work on memory alone.
 */
#include "ui/RawImageCache.h"

#include "gfx/PictureFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileReading.h"

#include <lodepng.h>

namespace {

constexpr int kHeaderBytes = 5;
constexpr int kBytesPerPixel = 4;
constexpr int kMaxRawSide = 65535; // the header holds 16-bit sides
// A PNG's signature and its header chunk, which give the picture's size.
constexpr std::size_t kPngHeaderBytes = 33;

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero would pass
// that test, so it is excluded first.
bool isPowerOfTwo(unsigned n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Widened before multiplying, because the product can exceed an int: 32768 x 32768 x 4 is 2 to the
// power of 32.
std::size_t pictureBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
}

// The size the PNG's header claims, without decoding the picture.
bool readPngSize(const std::filesystem::path& png, unsigned& width, unsigned& height,
                 std::string& error) {
    std::vector<std::uint8_t> header;
    if (!readFileStart(png, kPngHeaderBytes, header, error)) {
        return false;
    }
    LodePNGState state;
    lodepng_state_init(&state);
    const unsigned result = lodepng_inspect(&width, &height, &state, header.data(), header.size());
    // Cleaned up before the result is looked at, so the failing path frees the state too.
    lodepng_state_cleanup(&state);
    if (result != 0) {
        error = "is not a PNG picture";
        return false;
    }
    return true;
}

// Equal times count as current. A raw file that is absent, or a time that cannot be read, gives
// false and so leads to decoding.
bool cacheIsCurrent(const std::filesystem::path& png, const std::filesystem::path& raw) {
    std::error_code error;
    const auto rawTime = std::filesystem::last_write_time(raw, error);
    if (error) {
        return false;
    }
    const auto pngTime = std::filesystem::last_write_time(png, error);
    return !error && rawTime >= pngTime;
}

} // namespace

bool readRawCache(const std::filesystem::path& raw, int width, int height,
                  std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file;
    std::string error;
    return readWholeFile(raw, kHeaderBytes + pictureBytes(width, height), file, error) &&
           parseRawCache(file, width, height, pixels);
}

bool parseRawCache(std::span<const std::uint8_t> file, int width, int height,
                   std::vector<std::uint8_t>& pixels) {
    // The sides are tested first, since a negative one would become a huge unsigned size in
    // pictureBytes. The exact length then guarantees that the five header bytes read below exist.
    if (width <= 0 || height <= 0 || file.size() != kHeaderBytes + pictureBytes(width, height)) {
        return false;
    }
    // Low byte first: the bytes 0x00, 0x02 give 0 | (2 << 8) = 512.
    const int storedWidth = file[1] | (file[2] << 8);
    const int storedHeight = file[3] | (file[4] << 8);
    if (file[0] != kBytesPerPixel || storedWidth != width || storedHeight != height) {
        return false;
    }
    pixels.assign(file.begin() + kHeaderBytes, file.end());
    return true;
}

std::vector<std::uint8_t> rawCacheBytes(int width, int height,
                                        const std::vector<std::uint8_t>& pixels) {
    // A side of 65536 would be stored as 0, because both of its low bytes are zero.
    if (width <= 0 || height <= 0 || width > kMaxRawSide || height > kMaxRawSide ||
        pixels.size() != pictureBytes(width, height)) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderBytes + pixels.size());
    bytes.insert(bytes.end(),
                 {static_cast<std::uint8_t>(kBytesPerPixel),
                  static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                  static_cast<std::uint8_t>(height & 0xFF),
                  static_cast<std::uint8_t>(height >> 8)});
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

bool writeRawCache(const std::filesystem::path& raw, int width, int height,
                   const std::vector<std::uint8_t>& pixels) {
    const std::vector<std::uint8_t> bytes = rawCacheBytes(width, height, pixels);
    // Empty bytes mean the picture cannot be stored, and then no file is touched.
    return !bytes.empty() && writeFileAtomically(raw, bytes);
}

bool loadCachedPicture(const std::filesystem::path& png, const std::filesystem::path& raw,
                       CachedPicture& picture, std::string& error) {
    unsigned width = 0;
    unsigned height = 0;
    if (!readPngSize(png, width, height, error)) {
        return false;
    }
    // The product is taken in long long, as two unsigned sides could wrap round to a small number
    // and pass the limit.
    const bool tooLarge = width > static_cast<unsigned>(kMaxPngSide) ||
                          height > static_cast<unsigned>(kMaxPngSide) ||
                          static_cast<long long>(width) * height > kMaxPngPixels;
    if (tooLarge || !isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        error = "is " + std::to_string(width) + " x " + std::to_string(height) +
                "; an atlas picture has power-of-two sides of at most " +
                std::to_string(kMaxPngSide);
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // Should the raw file have a fitting date but the wrong length or header, readRawCache fails
    // and the PNG is decoded as if there were no cache.
    if (cacheIsCurrent(png, raw) &&
        readRawCache(raw, picture.width, picture.height, picture.pixels)) {
        return true;
    }

    DecodeResult decoded = decodePng(png.string(), false, false);
    if (!decoded.picture) {
        // The decoder's message starts with the path, which the caller reports anyway.
        const std::string prefix = png.string() + ": ";
        error =
            decoded.error.starts_with(prefix) ? decoded.error.substr(prefix.size()) : decoded.error;
        return false;
    }
    // The PNG is opened a second time for decoding, so its size is compared with the one read
    // earlier. Otherwise the pixels could disagree with the width and height already set in the
    // picture.
    if (decoded.picture->width != picture.width || decoded.picture->height != picture.height) {
        error = "does not decode to the size its header gives";
        return false;
    }
    picture.pixels = std::move(decoded.picture->pixels);
    writeRawCache(raw, picture.width, picture.height, picture.pixels);
    return true;
}
