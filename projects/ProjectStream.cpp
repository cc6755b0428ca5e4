/*
 * Packs a project's fields into one byte buffer and unpacks them again. Field writes go through
 * put() and field reads through take(), which own the position and the bounds check, while the
 * typed methods convert values. A writer makes the same calls after beginCounting() and again
 * after beginWriting(), which sizes the buffer from the position the first pass reached. Reading
 * starts with open(), directly or through readFile(), which sets the end that take() relies on.
 * Picture rows bypass the position and are addressed by row number in the same bytes.
 */
#include "projects/ProjectStream.h"

#include "gfx/PictureFiles.h"
#include "platform/FileReading.h"

#include <algorithm>
#include <bit>
#include <cstring>

bool ProjectStream::beginsWithMagic(const std::uint8_t* data, std::size_t size) {
    // The size is tested before the compare, so empty or very short input is never read past its
    // end.
    return data != nullptr && size >= sizeof kMagic &&
           std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

// Looks at the first row in memory. savePackedPicture() makes that row the bottom one of the PNG,
// so the pixels must be held bottom row first for the magic to be found.
bool ProjectStream::isPackedPicture(const DecodedPicture& picture) {
    return picture.bytesPerPixel == 4 &&
           beginsWithMagic(picture.pixels.data(), picture.pixels.size());
}

void ProjectStream::beginCounting() {
    bytes.clear();
    position = 0;
    rowCounter = 0;
    packedRowBytes = 0;
    isCounting = true;
    failed = false;
}

void ProjectStream::beginWriting(int rowBytes, int pictureRows) {
    // Position still holds the counted total here. rowsForBytes() below reads it too, so it may be
    // reset only after the size is known.
    countedLength = position;
    std::size_t size = countedLength;
    rowCounter = 0;
    packedRowBytes = rowBytes > 0 ? rowBytes : 0;
    if (packedRowBytes > 0) {
        rowCounter = rowsForBytes(packedRowBytes);
        // With 100 bytes counted, rows of 48 bytes and 10 picture rows, the stream takes 3 rows
        // and the buffer becomes 13 * 48 = 624 bytes.
        size = static_cast<std::size_t>(packedRowBytes) *
               static_cast<std::size_t>(rowCounter + (pictureRows > 0 ? pictureRows : 0));
    }
    // Zeros where neither the stream nor a picture lands, so the file does not depend on
    // whatever memory held before.
    bytes.assign(size, 0);
    position = 0;
    isCounting = false;
}

int ProjectStream::rowsForBytes(int rowBytes) const {
    if (rowBytes <= 0) {
        return 0;
    }
    // Adding rowBytes - 1 before dividing rounds up: 96 bytes in rows of 48 give 2 rows, 97 bytes
    // give 3.
    return static_cast<int>((position + static_cast<std::size_t>(rowBytes) - 1) /
                            static_cast<std::size_t>(rowBytes));
}

// Reserves the next count bytes and returns where they start. Null means there is nothing to
// store, either because this is the counting pass or because the buffer is full, so callers must
// test it.
std::uint8_t* ProjectStream::put(std::size_t count) {
    if (isCounting) {
        position += count;
        return nullptr;
    }
    // The two passes write the same fields, so this only trips on a writer that does not.
    if (position + count > bytes.size()) {
        failed = true;
        return nullptr;
    }
    std::uint8_t* at = bytes.data() + position;
    position += count;
    return at;
}

void ProjectStream::putLittleEndian(std::uint32_t value, int byteCount) {
    std::uint8_t* at = put(static_cast<std::size_t>(byteCount));
    if (at == nullptr) {
        return;
    }
    for (int i = 0; i < byteCount; ++i) {
        // Shifting fixes the byte order whatever the machine's own is: 0x0102 in two bytes is
        // stored as 02 01.
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void ProjectStream::writeHeader() {
    if (std::uint8_t* at = put(sizeof kMagic)) {
        std::memcpy(at, kMagic, sizeof kMagic);
    }
    writeInt32(kVersion);
    // During the counting pass this value is not yet the total, which does no harm because only
    // its four bytes are counted then.
    writeInt32(static_cast<std::int32_t>(countedLength));
}

void ProjectStream::writeInt32(std::int32_t value) {
    putLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void ProjectStream::writeFloat(float value) {
    putLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}

void ProjectStream::writeBool(bool value) {
    putLittleEndian(value ? 1u : 0u, 1);
}

void ProjectStream::writeUInt8(std::uint8_t value) {
    putLittleEndian(value, 1);
}

void ProjectStream::writeUInt16(std::uint16_t value) {
    putLittleEndian(value, 2);
}

// Leaves position alone, so pixels can be stored between field writes without disturbing the
// stream.
std::uint8_t* ProjectStream::packedRowForWriting(int row) {
    if (isCounting || packedRowBytes <= 0 || row < 0) {
        return nullptr;
    }
    const std::size_t offset = static_cast<std::size_t>(row) * packedRowBytes;
    if (offset + packedRowBytes > bytes.size()) {
        return nullptr;
    }
    return bytes.data() + offset;
}

bool ProjectStream::savePackedPicture(const std::filesystem::path& path) {
    if (failed || isCounting || packedRowBytes <= 0) {
        return false;
    }
    const int width = packedRowBytes / 4;
    const std::size_t rows = bytes.size() / static_cast<std::size_t>(packedRowBytes);
    // A picture the program could not read back is not worth writing.
    if (rows == 0 || rows > static_cast<std::size_t>(kMaxPngSide) ||
        static_cast<long long>(width) * static_cast<long long>(rows) > kMaxPngPixels) {
        return false;
    }
    // Turns the picture over in place by swapping rows from both ends inwards. With 5 rows, 0 and
    // 4 change places, then 1 and 3, and row 2 stays. The buffer remains turned over afterwards,
    // so stream offsets no longer apply to it.
    for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(top * packedRowBytes),
                         bytes.begin() + static_cast<std::ptrdiff_t>((top + 1) * packedRowBytes),
                         bytes.begin() + static_cast<std::ptrdiff_t>(bottom * packedRowBytes));
    }
    return savePng(path.string(), bytes.data(), width, static_cast<int>(rows));
}

bool ProjectStream::readFile(const std::filesystem::path& path) {
    // The file's real size bounds what is read, whatever length its header claims.
    std::string error;
    if (!readWholeFile(path, kMaxFileBytes, bytes, error, Links::Refuse)) {
        bytes.clear();
        return false;
    }
    // The reading pointer now refers to this object's own buffer, which must not be resized or
    // refilled until the reading is done.
    return open(bytes.data(), bytes.size());
}

bool ProjectStream::open(const std::uint8_t* source, std::size_t size, int rowBytes) {
    data = source;
    dataSize = source != nullptr ? size : 0;
    packedRowBytes = rowBytes > 0 ? rowBytes : 0;
    position = 0;
    // The header itself is read against the real size; the claimed length takes over only once it
    // has been checked.
    end = dataSize;
    rowCounter = 0;
    isCounting = false;
    failed = false;
    std::int32_t total = 0;
    if (!beginsWithMagic(data, dataSize)) {
        return fail();
    }
    position = sizeof kMagic;
    if (!readInt32(version) || !readInt32(total)) {
        return false;
    }
    // A newer program's stream may hold fields in places this one does not know.
    if (version < 0 || version > kVersion || total < kHeaderBytes ||
        static_cast<std::size_t>(total) > dataSize) {
        return fail();
    }
    // Fields stop at the stream's own length, while packedRow() may still reach the bytes after
    // it, where the pictures lie.
    end = static_cast<std::size_t>(total);
    return true;
}

bool ProjectStream::take(std::size_t count, const std::uint8_t*& at) {
    // Comparing with the bytes left, rather than adding count to position, cannot overflow. A
    // failure is sticky: even a smaller read that would fit is refused afterwards.
    if (failed || count > end - position) {
        failed = true;
        return false;
    }
    at = data + position;
    position += count;
    return true;
}

bool ProjectStream::readInt32(std::int32_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(4, at)) {
        return false;
    }
    // Each byte is widened to unsigned before shifting, so a high bit in the fourth byte does not
    // shift into the sign of an int.
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
        static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
    return true;
}

bool ProjectStream::readFloat(float& value) {
    std::int32_t bits = 0;
    if (!readInt32(bits)) {
        return false;
    }
    // The bit pattern is taken as it is, so NaN and infinity arrive as successful reads; a reader
    // that needs a finite number must check for itself.
    value = std::bit_cast<float>(bits);
    return true;
}

bool ProjectStream::readBool(bool& value) {
    std::uint8_t byte = 0;
    if (!readUInt8(byte)) {
        return false;
    }
    value = byte == 1;
    return true;
}

bool ProjectStream::readUInt8(std::uint8_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(1, at)) {
        return false;
    }
    value = at[0];
    return true;
}

bool ProjectStream::readUInt16(std::uint16_t& value) {
    const std::uint8_t* at = nullptr;
    if (!take(2, at)) {
        return false;
    }
    value = static_cast<std::uint16_t>(at[0] | at[1] << 8);
    return true;
}

bool ProjectStream::fail() {
    failed = true;
    return false;
}

const std::uint8_t* ProjectStream::packedRow(int row, int stride, int count) const {
    if (row < 0 || stride <= 0 || count < 0 || count > stride) {
        return nullptr;
    }
    const std::size_t offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
    // The offset is compared first so that the subtraction cannot wrap. Row 2 with a stride of 48
    // and a count of 16 needs bytes 96 to 111, hence at least 112 bytes.
    if (offset > dataSize || static_cast<std::size_t>(count) > dataSize - offset) {
        return nullptr;
    }
    return data + offset;
}
