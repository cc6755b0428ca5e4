/*
 * Packs a height grid into the bytes of a relief file and unpacks it again. encodeRelief
 * compresses the heights behind a gap left for the header, then fills in the header, since the
 * payload's size and checksum are known only afterwards. decodeRelief goes the other way, testing
 * the header, the length and the checksum before it unpacks anything, and the heights after. Both
 * reach the header fields through putWord and getWord, so their offsets must stay in step.
 */
#include "sculpt/ReliefFile.h"

#include <libdeflate.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[4] = {'Q', 'R', 'L', 'F'};
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeaderSize = 28;
// Version 1 lacks the four threshold bytes, hence 28 - 4.
constexpr std::size_t kVersion1HeaderSize = 24;
constexpr int kCompressionLevel = 1; // a mostly flat relief packs small even at the fastest

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01. The
// caller must have made room for four bytes from `at`.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Each byte is widened to unsigned before the shift; as a plain int, 0xFF moved up 24 bits would
// run into the sign. The four bytes must exist, as nothing is checked here.
std::uint32_t getWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

// Takes 1, 2, 4 and so on up to 4096, and refuses 0, negatives and sizes such as 3000. The upper
// limit also bounds the memory a header can ask for.
bool validSide(std::int32_t side) {
    return side >= 1 && side <= ReliefGrid::kMaxSide &&
           std::has_single_bit(static_cast<unsigned>(side));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
// Lets the decompressor be freed on whichever return decodeRelief takes.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

} // namespace

// Writes version 2 whatever the grid was read from; a grid without a threshold gets 1. The sides,
// heights and threshold are not checked here, so they must already meet decodeRelief's rules for
// the file to be readable again.
std::vector<std::uint8_t> encodeRelief(const ReliefGrid& grid) {
    static_assert(std::endian::native == std::endian::little, "the payload is written as it lies");
    const std::size_t rawSize = grid.heights.size() * sizeof(float);
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    // Sized for the worst case, so that heights which do not compress still fit; the spare bytes
    // are cut off once the packed size is known.
    std::vector<std::uint8_t> bytes(kHeaderSize +
                                    libdeflate_deflate_compress_bound(compressor.get(), rawSize));
    const std::size_t packed =
        libdeflate_deflate_compress(compressor.get(), grid.heights.data(), rawSize,
                                    bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    bytes.resize(kHeaderSize + packed);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    putWord(bytes, 4, kVersion);
    putWord(bytes, 8, static_cast<std::uint32_t>(grid.width));
    putWord(bytes, 12, static_cast<std::uint32_t>(grid.height));
    putWord(bytes, 16, std::bit_cast<std::uint32_t>(grid.threshold.value_or(1.0f)));
    putWord(bytes, 20, static_cast<std::uint32_t>(packed));
    // Covers the packed bytes only, not the header, so it can be checked before unpacking.
    putWord(bytes, 24, libdeflate_crc32(0, bytes.data() + kHeaderSize, packed));
    return bytes;
}

bool decodeRelief(std::span<const std::uint8_t> bytes, ReliefGrid& grid, std::string& error) {
    // The shorter header is enough to read the version; the full length is tested once that is
    // known.
    if (bytes.size() < kVersion1HeaderSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a relief file";
        return false;
    }
    const std::uint32_t version = getWord(bytes, 4);
    if (version != kVersion && version != 1) {
        error = "a relief file of another version";
        return false;
    }
    // The last two header words are the payload's size and checksum: at 20 and 24 in version 2, at
    // 16 and 20 in version 1.
    const std::size_t headerSize = version == 1 ? kVersion1HeaderSize : kHeaderSize;
    if (bytes.size() < headerSize) {
        error = "not a relief file";
        return false;
    }
    // The payload's size and checksum follow the threshold, or the size where it has none.
    const std::size_t sizeAt = headerSize - 8;
    std::optional<float> threshold;
    if (version != 1) {
        threshold = std::bit_cast<float>(getWord(bytes, 16));
        if (!(*threshold >= 0.0f && *threshold <= 1.0f)) { // also refuses NaN
            error = "the relief's threshold is not possible";
            return false;
        }
    }
    const auto width = static_cast<std::int32_t>(getWord(bytes, 8));
    const auto height = static_cast<std::int32_t>(getWord(bytes, 12));
    if (!validSide(width) || !validSide(height)) {
        error = "the relief's size is not possible";
        return false;
    }
    // The length must match exactly: a version 2 file of 128 bytes has to state 100. The
    // subtraction cannot wrap, because the header's length was tested above.
    const std::uint32_t payload = getWord(bytes, sizeAt);
    if (payload != bytes.size() - headerSize) {
        error = "the relief file is cut short or has bytes to spare";
        return false;
    }
    const std::span<const std::uint8_t> packed = bytes.subspan(headerSize);
    if (libdeflate_crc32(0, packed.data(), packed.size()) != getWord(bytes, sizeAt + 4)) {
        error = "the relief file is damaged";
        return false;
    }
    // Allocated only after both sides have passed, so at most 4096 x 4096 floats, 64 MiB.
    std::vector<float> heights(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    // Only a payload that unpacks to exactly the grid's bytes is taken.
    if (libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(),
                                      heights.data(), heights.size() * sizeof(float),
                                      nullptr) != LIBDEFLATE_SUCCESS) {
        error = "the relief's heights cannot be unpacked";
        return false;
    }
    for (float h : heights) {
        if (!(h >= -1.0f && h <= 1.0f)) { // also refuses NaN
            error = "the relief holds a height out of range";
            return false;
        }
    }
    // The caller's grid is first touched here, when nothing more can be refused, so a failed read
    // leaves it as it was.
    grid.width = width;
    grid.height = height;
    grid.heights = std::move(heights);
    grid.threshold = threshold;
    return true;
}
