#include "gfx/PictureFiles.h"

#include "gfx/ExifOrientation.h"
#include "platform/AtomicFile.h"
#include "platform/FileChooser.h"
#include "platform/FileReading.h"

#include <lodepng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

int jpegSideLimitValue = 8192;

DecodeResult failure(const std::string& path, const std::string& reason) {
    return {std::nullopt, path + ": " + reason};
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
    if (extension == "jpg" || extension == "jpeg" || extension == "JPG" || extension == "JPEG") {
        return decodePlatformImage(path);
    }
    if (extension == "png" || extension == "PNG") {
        return decodePng(path, false, true);
    }
    return failure(path, "is not a .jpg, .jpeg or .png picture");
}

DecodeResult decodePlatformImage(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, kMaxPictureFileBytes, bytes, error)) {
        return failure(path, error);
    }
    return decodeJpegBytes(bytes, path);
}

DecodeResult decodeJpegBytes(std::span<const std::uint8_t> bytes, const std::string& path) {
    TurboHandle turbo;
    if (turbo.handle == nullptr) {
        return failure(path, "the JPEG decoder could not start");
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(turbo.handle, bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colourSpace) != 0 ||
        width <= 0 || height <= 0) {
        return failure(path, "is not a JPEG picture");
    }
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        return failure(path, "is a CMYK JPEG, which is not supported");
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
        return failure(path, "is too large");
    }

    const bool grey = colourSpace == TJCS_GRAY;
    DecodedPicture picture;
    picture.width = scaledWidth;
    picture.height = scaledHeight;
    picture.bytesPerPixel = grey ? 1 : 4;
    picture.pixels.resize(static_cast<std::size_t>(scaledWidth) * scaledHeight *
                          picture.bytesPerPixel);
    // A progressive file of endless scans is refused rather than decoded for minutes.
    const int result = tjDecompress2(
        turbo.handle, bytes.data(), bytes.size(), picture.pixels.data(), scaledWidth, 0,
        scaledHeight, grey ? TJPF_GRAY : TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS);
    if (result != 0) {
        // A warning (such as stray bytes) still leaves a whole picture; a file cut short does
        // not.
        const bool onlyWarning = tjGetErrorCode(turbo.handle) == TJERR_WARNING;
        if (!onlyWarning || !hasEndOfImageMarker(bytes)) {
            return failure(path, std::string("cannot be decoded: ") + tjGetErrorStr2(turbo.handle));
        }
    }
    turnUpright(picture, jpegOrientation(bytes));
    return {std::move(picture), {}};
}

DecodeResult decodePng(const std::string& path, bool padToPowerOfTwo, bool flipRows) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, kMaxPictureFileBytes, bytes, error)) {
        return failure(path, error);
    }
    return decodePngBytes(bytes, padToPowerOfTwo, flipRows, path);
}

DecodeResult decodePngBytes(std::span<const std::uint8_t> bytes, bool padToPowerOfTwo,
                            bool flipRows, const std::string& path) {
    unsigned width = 0;
    unsigned height = 0;
    {
        lodepng::State state;
        if (lodepng_inspect(&width, &height, &state, bytes.data(), bytes.size()) != 0) {
            return failure(path, "is not a PNG picture");
        }
    }
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide ||
        static_cast<long long>(width) * height > kMaxPngPixels) {
        return failure(path, "is too large");
    }
    // Padding can make a picture within the limit up to four times as large.
    if (padToPowerOfTwo && static_cast<long long>(nextPowerOfTwo(static_cast<int>(width))) *
                                   nextPowerOfTwo(static_cast<int>(height)) >
                               kMaxPngPixels) {
        return failure(path, "is too large");
    }
    std::vector<std::uint8_t> decoded;
    const unsigned code =
        lodepng::decode(decoded, width, height, bytes.data(), bytes.size(), LCT_RGBA, 8);
    if (code != 0) {
        return failure(path, std::string("cannot be decoded: ") + lodepng_error_text(code));
    }

    DecodedPicture picture;
    picture.width =
        padToPowerOfTwo ? nextPowerOfTwo(static_cast<int>(width)) : static_cast<int>(width);
    picture.height =
        padToPowerOfTwo ? nextPowerOfTwo(static_cast<int>(height)) : static_cast<int>(height);
    picture.bytesPerPixel = 4;
    if (!padToPowerOfTwo && !flipRows) {
        picture.pixels = std::move(decoded);
        return {std::move(picture), {}};
    }
    const std::size_t sourceRow = static_cast<std::size_t>(width) * 4;
    const std::size_t targetRow = static_cast<std::size_t>(picture.width) * 4;
    picture.pixels.assign(targetRow * picture.height, 0);
    for (unsigned row = 0; row < height; ++row) {
        const unsigned source = flipRows ? height - 1 - row : row;
        std::memcpy(picture.pixels.data() + targetRow * row, decoded.data() + sourceRow * source,
                    sourceRow);
    }
    return {std::move(picture), {}};
}

bool savePng(const std::string& path, const std::uint8_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<std::uint8_t> encoded;
    if (lodepng::encode(encoded, pixels, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), LCT_RGBA, 8) != 0) {
        return false;
    }
    return writeFileAtomically(path, encoded);
}

bool writePictureFile(const std::string& path, int width, int height, const std::uint8_t* pixels) {
    // The program's own pictures are PNG files, whatever writes them.
    return savePng(path, pixels, width, height);
}
