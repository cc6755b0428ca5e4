#include "gfx/PictureFiles.h"

#include "gfx/ExifOrientation.h"
#include "gfx/TexturePixels.h"
#include "platform/AtomicFile.h"
#include "platform/FileChooser.h"
#include "platform/FileReading.h"

#include <libdeflate.h>
#include <lodepng.h>
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

int jpegSideLimitValue = 8192;
PngCompressor pngCompressor = PngCompressor::Libdeflate;

// libdeflate's fastest level: on camera photos it already compresses as well as LodePNG's own
// encoder, at a fraction of the time.
constexpr int kDeflateLevel = 1;
// Ancillary chunks (text, colour profiles, Exif) that the decoder keeps in memory while it
// reads: far more than any picture needs, far less than a hostile file could ask for.
constexpr std::size_t kMaxPngChunkBytes = 64u << 20;
constexpr std::size_t kMaxPngCachedChunkBytes = 64u << 20;

DecodeResult failure(const std::string& path, PictureProblem problem, const std::string& reason) {
    return {std::nullopt, path + ": " + reason, problem};
}

// How the PNG decoder lays the picture out in its buffer.
struct PngLayout {
    bool padToPowerOfTwo = false; // each side padded with zeros to a power of two
    bool flipRows = false;        // the picture's bottom row first
    int maxWidth = kMaxPngSide;   // wider pictures are refused from the header
    bool roomForSquare = false;   // capacity for the picture's power-of-two square in RGBA
};

// Bytes of the RGBA power-of-two square that holds a w x h picture; 0 when no texture could.
std::size_t squareBytes(int width, int height) {
    const int side = nextPowerOfTwo(std::max(width, height));
    return side <= kMaxTextureSide ? static_cast<std::size_t>(side) * side * 4 : 0;
}

// A zeroed buffer of `size` bytes with room for at least `room`. Room that is reserved and not
// yet written costs address space only.
std::vector<std::uint8_t> pixelBuffer(std::size_t size, std::size_t room) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::max(size, room));
    pixels.resize(size);
    return pixels;
}

// True when the JPEG ends with its end-of-image marker; a file cut short does not.
bool hasEndOfImageMarker(std::span<const std::uint8_t> bytes) {
    std::size_t end = bytes.size();
    // Some writers pad the file after the marker.
    while (end > 0 && (bytes[end - 1] == 0x00 || bytes[end - 1] == 0xFF)) {
        --end;
    }
    return end >= 2 && bytes[end - 2] == 0xFF && bytes[end - 1] == 0xD9;
}

struct TurboHandle {
    tjhandle handle = tjInitDecompress();
    ~TurboHandle() {
        if (handle != nullptr) {
            tjDestroy(handle);
        }
    }
};

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& path,
                        bool roomForSquare) {
    if (bytes.empty()) {
        return failure(path, PictureProblem::Empty, "is empty");
    }
    TurboHandle turbo;
    if (turbo.handle == nullptr) {
        return failure(path, PictureProblem::Unreadable, "the JPEG decoder could not start");
    }
    // A picture cut short before its last marker was never whole; anything else that fails is
    // damaged inside.
    const PictureProblem brokenJpeg =
        hasEndOfImageMarker(bytes) ? PictureProblem::Damaged : PictureProblem::Truncated;
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(turbo.handle, bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colourSpace) != 0 ||
        width <= 0 || height <= 0) {
        // Every JPEG starts with its start-of-image marker.
        const bool startsLikeJpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
        return failure(path, startsLikeJpeg ? brokenJpeg : PictureProblem::NotAPicture,
                       "is not a JPEG picture");
    }
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        return failure(path, PictureProblem::PrintColours,
                       "is a CMYK JPEG, which is not supported");
    }

    // Scale down by a half, a quarter or an eighth until the picture fits the card.
    int scaledWidth = width;
    int scaledHeight = height;
    for (int denominator = 2;
         denominator <= 8 && std::max(scaledWidth, scaledHeight) > jpegSideLimitValue;
         denominator *= 2) {
        scaledWidth = (width + denominator - 1) / denominator;
        scaledHeight = (height + denominator - 1) / denominator;
    }
    if (std::max(scaledWidth, scaledHeight) > jpegSideLimitValue) {
        return failure(path, PictureProblem::TooLarge, "is too large");
    }

    const bool grey = colourSpace == TJCS_GRAY;
    DecodedPicture picture;
    picture.width = scaledWidth;
    picture.height = scaledHeight;
    picture.bytesPerPixel = grey ? 1 : 4;
    picture.pixels = pixelBuffer(static_cast<std::size_t>(scaledWidth) * scaledHeight *
                                     static_cast<std::size_t>(picture.bytesPerPixel),
                                 roomForSquare ? squareBytes(scaledWidth, scaledHeight) : 0);
    // A progressive file of endless scans is refused rather than decoded for minutes.
    const int result = tjDecompress2(
        turbo.handle, bytes.data(), bytes.size(), picture.pixels.data(), scaledWidth, 0,
        scaledHeight, grey ? TJPF_GRAY : TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS);
    if (result != 0) {
        // A warning (such as stray bytes) still leaves a whole picture; a file cut short does
        // not.
        const bool onlyWarning = tjGetErrorCode(turbo.handle) == TJERR_WARNING;
        if (!onlyWarning || !hasEndOfImageMarker(bytes)) {
            return failure(path, brokenJpeg,
                           std::string("cannot be decoded: ") + tjGetErrorStr2(turbo.handle));
        }
    }
    turnUpright(picture, jpegOrientation(bytes));
    return {std::move(picture), {}, PictureProblem::None};
}

struct SpngContext {
    spng_ctx* context = spng_ctx_new(0);
    ~SpngContext() { spng_ctx_free(context); }
    SpngContext() = default;
    SpngContext(const SpngContext&) = delete;
    SpngContext& operator=(const SpngContext&) = delete;
};

PictureProblem pngProblem(int code) {
    switch (code) {
    case SPNG_ESIGNATURE:
        return PictureProblem::NotAPicture;
    case SPNG_IO_EOF:
    case SPNG_EOF:
    case SPNG_EIDAT_TOO_SHORT:
        return PictureProblem::Truncated;
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
    case SPNG_ECHUNK_LIMITS:
    case SPNG_EMEM:
        return PictureProblem::TooLarge;
    default:
        return PictureProblem::Damaged;
    }
}

DecodeResult pngFailure(const std::string& path, int code) {
    const PictureProblem problem = pngProblem(code);
    if (problem == PictureProblem::NotAPicture) {
        return failure(path, problem, "is not a PNG picture");
    }
    if (problem == PictureProblem::TooLarge) {
        return failure(path, problem, std::string("is too large: ") + spng_strerror(code));
    }
    return failure(path, problem, std::string("cannot be decoded: ") + spng_strerror(code));
}

DecodeResult decodePngWith(std::span<const std::uint8_t> bytes, const PngLayout& layout,
                           const std::string& path) {
    if (bytes.empty()) {
        return failure(path, PictureProblem::Empty, "is empty");
    }
    SpngContext png;
    spng_ctx* context = png.context;
    if (context == nullptr) {
        return failure(path, PictureProblem::Unreadable, "the PNG decoder could not start");
    }
    spng_set_image_limits(context, static_cast<std::uint32_t>(layout.maxWidth), kMaxPngSide);
    spng_set_chunk_limits(context, kMaxPngChunkBytes, kMaxPngCachedChunkBytes);
    spng_set_png_buffer(context, bytes.data(), bytes.size());
    spng_ihdr header{};
    if (const int code = spng_get_ihdr(context, &header); code != 0) {
        return pngFailure(path, code);
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    if (static_cast<long long>(width) * height > kMaxPngPixels) {
        return failure(path, PictureProblem::TooLarge, "is too large");
    }
    const int targetWidth = layout.padToPowerOfTwo ? nextPowerOfTwo(width) : width;
    const int targetHeight = layout.padToPowerOfTwo ? nextPowerOfTwo(height) : height;
    // Padding can make a picture within the limit up to four times as large.
    if (static_cast<long long>(targetWidth) * targetHeight > kMaxPngPixels) {
        return failure(path, PictureProblem::TooLarge, "is too large");
    }

    DecodedPicture picture;
    picture.width = targetWidth;
    picture.height = targetHeight;
    picture.bytesPerPixel = 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t targetRowBytes = static_cast<std::size_t>(targetWidth) * 4;
    picture.pixels = pixelBuffer(targetRowBytes * static_cast<std::size_t>(targetHeight),
                                 layout.roomForSquare ? squareBytes(width, height) : 0);
    // Row by row, each straight into its place: no second copy of the picture is made.
    int code = spng_decode_image(context, nullptr, 0, SPNG_FMT_RGBA8,
                                 SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    while (code == 0) {
        spng_row_info row{};
        code = spng_get_row_info(context, &row);
        if (code != 0 || row.row_num >= header.height) {
            break;
        }
        const std::size_t target = layout.flipRows ? header.height - 1 - row.row_num : row.row_num;
        code = spng_decode_row(context, picture.pixels.data() + target * targetRowBytes, rowBytes);
    }
    if (code != SPNG_EOI) {
        return pngFailure(path, code == 0 ? SPNG_EINTERNAL : code);
    }
    return {std::move(picture), {}, PictureProblem::None};
}

bool readPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                     DecodeResult& failed) {
    std::string error;
    if (!readWholeFile(path, kMaxPictureFileBytes, bytes, error)) {
        failed = failure(path, PictureProblem::Unreadable, error);
        return false;
    }
    return true;
}

bool isJpegExtension(const std::string& extension) {
    return extension == "jpg" || extension == "jpeg" || extension == "JPG" || extension == "JPEG";
}

bool isPictureExtension(const std::string& extension) {
    return isJpegExtension(extension) || extension == "png" || extension == "PNG";
}

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// Fills in the length and checksum of the chunk at `chunk`, whose type and `dataBytes` bytes of
// data are already there.
void closeChunk(std::uint8_t* chunk, std::size_t dataBytes) {
    putBigEndian(chunk, static_cast<std::uint32_t>(dataBytes));
    putBigEndian(chunk + 8 + dataBytes,
                 libdeflate_crc32(0, chunk + 4, 4 + dataBytes)); // over the type and data
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// The program's PNG writer: 8-bit RGBA, every row filtered against the one above, the whole
// picture compressed by libdeflate straight into the file's buffer. On photos and drawings
// alike the "up" filter compresses about as well as trying every filter per row, at a fraction
// of the time. The file is built in one buffer whose unwritten room costs address space only,
// so writing holds the picture, its filtered rows and the compressed bytes, and nothing more.
bool writePngWithLibdeflate(const std::string& path, const std::uint8_t* pixels, int width,
                            int height) {
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t kHeaderChunk = 8;               // after the signature
    constexpr std::size_t kDataChunk = kHeaderChunk + 25; // length, type, 13 bytes, checksum
    constexpr std::size_t kDataStart = kDataChunk + 8;    // the compressed rows
    constexpr std::size_t kChunkOverhead = 12;            // length, type and checksum
    constexpr std::uint8_t kUpFilter = 2;
    constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;

    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t filteredBytes = (rowBytes + 1) * static_cast<std::size_t>(height);
    auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredBytes);
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        std::uint8_t* out = filtered.get() + row * (rowBytes + 1);
        const std::uint8_t* in = pixels + row * rowBytes;
        out[0] = kUpFilter;
        if (row == 0) {
            std::memcpy(out + 1, in, rowBytes);
            continue;
        }
        const std::uint8_t* above = in - rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            out[1 + i] = static_cast<std::uint8_t>(in[i] - above[i]);
        }
    }

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (compressor == nullptr) {
        return false;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredBytes);
    if (bound > kMaxChunkData) {
        return false;
    }
    auto file =
        std::make_unique_for_overwrite<std::uint8_t[]>(kDataStart + bound + 4 + kChunkOverhead);
    std::uint8_t* bytes = file.get();
    std::memcpy(bytes, kSignature, sizeof kSignature);

    std::uint8_t* header = bytes + kHeaderChunk;
    std::memcpy(header + 4, "IHDR", 4);
    putBigEndian(header + 8, static_cast<std::uint32_t>(width));
    putBigEndian(header + 12, static_cast<std::uint32_t>(height));
    const std::uint8_t format[5] = {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, filters, no interlace
    std::memcpy(header + 16, format, sizeof format);
    closeChunk(header, 13);

    std::uint8_t* data = bytes + kDataChunk;
    std::memcpy(data + 4, "IDAT", 4);
    const std::size_t compressed = libdeflate_zlib_compress(
        compressor.get(), filtered.get(), filteredBytes, bytes + kDataStart, bound);
    filtered.reset();
    if (compressed == 0) {
        return false;
    }
    closeChunk(data, compressed);

    std::uint8_t* end = data + kChunkOverhead + compressed;
    std::memcpy(end + 4, "IEND", 4);
    closeChunk(end, 0);
    const std::size_t size = static_cast<std::size_t>(end + kChunkOverhead - bytes);
    return writeFileAtomically(path, std::span<const std::uint8_t>(bytes, size));
}

} // namespace

int nextPowerOfTwo(int n) {
    constexpr int kLargestPower = 1 << 30;
    int power = 1;
    while (power < n && power < kLargestPower) {
        power *= 2;
    }
    return power;
}

void setJpegSideLimit(int side) {
    jpegSideLimitValue = std::clamp(side, 64, 8192);
}

int jpegSideLimit() {
    return jpegSideLimitValue;
}

std::optional<std::string> chooseOpenPicture() {
    FileDialogRequest request;
    request.filters = {{"jpg Files (*.jpg)", "*.jpg"},
                       {"jpeg Files (*.jpeg)", "*.jpeg"},
                       {"png Files (*.png)", "*.png"},
                       {"All Files (*.*)", "*.*"}};
    request.defaultExtension = "txt";
    return showFileDialog(request);
}

std::string pictureExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

DecodeResult decodePicture(const std::string& path) {
    const std::string extension = pictureExtension(path);
    if (!isPictureExtension(extension)) {
        return failure(path, PictureProblem::WrongKind, "is not a .jpg, .jpeg or .png picture");
    }
    std::vector<std::uint8_t> bytes;
    DecodeResult failed;
    if (!readPictureFile(path, bytes, failed)) {
        return failed;
    }
    return decodePictureBytes(bytes, path);
}

DecodeResult decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& path) {
    const std::string extension = pictureExtension(path);
    if (isJpegExtension(extension)) {
        return decodeJpeg(bytes, path, true);
    }
    if (isPictureExtension(extension)) {
        return decodePngWith(bytes, {false, true, kMaxTextureSide, true}, path);
    }
    return failure(path, PictureProblem::WrongKind, "is not a .jpg, .jpeg or .png picture");
}

DecodeResult decodePlatformImage(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    DecodeResult failed;
    if (!readPictureFile(path, bytes, failed)) {
        return failed;
    }
    return decodeJpeg(bytes, path, false);
}

DecodeResult decodeJpegBytes(std::span<const std::uint8_t> bytes, const std::string& path) {
    return decodeJpeg(bytes, path, false);
}

DecodeResult decodePng(const std::string& path, bool padToPowerOfTwo, bool flipRows) {
    std::vector<std::uint8_t> bytes;
    DecodeResult failed;
    if (!readPictureFile(path, bytes, failed)) {
        return failed;
    }
    return decodePngBytes(bytes, padToPowerOfTwo, flipRows, path);
}

DecodeResult decodePngBytes(std::span<const std::uint8_t> bytes, bool padToPowerOfTwo,
                            bool flipRows, const std::string& path) {
    return decodePngWith(bytes, {padToPowerOfTwo, flipRows, kMaxPngSide, false}, path);
}

void setPngCompressor(PngCompressor compressor) {
    pngCompressor = compressor;
}

bool savePng(const std::string& path, const std::uint8_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    if (pngCompressor == PngCompressor::Libdeflate) {
        return writePngWithLibdeflate(path, pixels, width, height);
    }
    std::vector<std::uint8_t> encoded;
    return lodepng::encode(encoded, pixels, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), LCT_RGBA, 8) == 0 &&
           writeFileAtomically(path, encoded);
}

bool writePictureFile(const std::string& path, int width, int height, const std::uint8_t* pixels) {
    // The program's own pictures are PNG files, whatever writes them.
    return savePng(path, pixels, width, height);
}
