#include "gfx/ExifOrientation.h"

#include "gfx/PictureFiles.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA; // the picture data follows; no EXIF after it
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kExifSegment = 0xE1; // APP1
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kIfdEntryBytes = 12;
constexpr int kUpright = 1;

// The TIFF block inside the EXIF segment, read in its own byte order; every read is checked.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> tiff) : bytes(tiff) {}

    // Reads the byte-order mark and the magic number 42; false when they are not there.
    bool readHeader() {
        if (bytes.size() < 8) {
            return false;
        }
        if (bytes[0] == 'I' && bytes[1] == 'I') {
            bigEndian = false;
        } else if (bytes[0] == 'M' && bytes[1] == 'M') {
            bigEndian = true;
        } else {
            return false;
        }
        std::uint16_t magic = 0;
        return read16(2, magic) && magic == 42;
    }
    bool read16(std::size_t at, std::uint16_t& value) const {
        if (at > bytes.size() || bytes.size() - at < 2) {
            return false;
        }
        value = bigEndian ? static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1])
                          : static_cast<std::uint16_t>(bytes[at + 1] << 8 | bytes[at]);
        return true;
    }
    bool read32(std::size_t at, std::uint32_t& value) const {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (!read16(at, first) || !read16(at + 2, second)) {
            return false;
        }
        value = bigEndian ? (std::uint32_t{first} << 16 | second)
                          : (std::uint32_t{second} << 16 | first);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
    bool bigEndian = false;
};

// The orientation in the first directory of a TIFF block; 1 when it has none.
int tiffOrientation(std::span<const std::uint8_t> tiff) {
    TiffReader reader(tiff);
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    if (!reader.readHeader() || !reader.read32(4, directory) ||
        !reader.read16(directory, entries)) {
        return kUpright;
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kIfdEntryBytes;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint16_t value = 0;
        if (!reader.read16(entry, tag) || !reader.read16(entry + 2, type) ||
            !reader.read32(entry + 4, count) || !reader.read16(entry + 8, value)) {
            return kUpright;
        }
        if (tag == kOrientationTag) {
            return type == kShortType && count == 1 && value >= 1 && value <= 8 ? value : kUpright;
        }
    }
    return kUpright;
}

// Where the stored picture's pixel comes from for pixel (x, y) of the upright one, both counted
// from the top-left; w and h are the stored picture's size.
std::pair<int, int> storedPixel(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, h - 1 - x};
    case 7:
        return {w - 1 - y, h - 1 - x};
    case 8:
        return {w - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

int jpegOrientation(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != kMarkerStart || jpeg[1] != kStartOfImage) {
        return kUpright;
    }
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != kMarkerStart) {
            return kUpright;
        }
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == kMarkerStart) {
            ++at; // fill byte before a marker
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage) {
            return kUpright;
        }
        // The length counts its own two bytes.
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || jpeg.size() - (at + 2) < length) {
            return kUpright;
        }
        const std::span<const std::uint8_t> payload = jpeg.subspan(at + 4, length - 2);
        constexpr std::uint8_t kExifName[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == kExifSegment && payload.size() >= sizeof kExifName &&
            std::memcmp(payload.data(), kExifName, sizeof kExifName) == 0) {
            return tiffOrientation(payload.subspan(sizeof kExifName));
        }
        at += 2 + length;
    }
    return kUpright;
}

void turnUpright(DecodedPicture& picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    const int w = picture.width;
    const int h = picture.height;
    const int bytes = picture.bytesPerPixel;
    if (picture.pixels.size() < static_cast<std::size_t>(w) * h * bytes) {
        return;
    }
    const bool sideways = orientation >= 5;
    const int uprightWidth = sideways ? h : w;
    const int uprightHeight = sideways ? w : h;
    const std::size_t pictureBytes = static_cast<std::size_t>(w) * h * bytes;
    std::vector<std::uint8_t> upright(pictureBytes);
    // Rows are stored bottom-up on both sides: row r holds the picture's row (height - 1 - r).
    for (int row = 0; row < uprightHeight; ++row) {
        const int y = uprightHeight - 1 - row;
        std::uint8_t* target =
            upright.data() + static_cast<std::size_t>(row) * uprightWidth * bytes;
        for (int x = 0; x < uprightWidth; ++x) {
            const auto [sx, sy] = storedPixel(orientation, x, y, w, h);
            const std::size_t source =
                (static_cast<std::size_t>(h - 1 - sy) * w + static_cast<std::size_t>(sx)) * bytes;
            std::memcpy(target + static_cast<std::size_t>(x) * bytes, &picture.pixels[source],
                        static_cast<std::size_t>(bytes));
        }
    }
    // Copied back rather than swapped: the decoder's buffer keeps the room it reserved for the
    // picture's texture.
    std::memcpy(picture.pixels.data(), upright.data(), pictureBytes);
    picture.width = uprightWidth;
    picture.height = uprightHeight;
}
