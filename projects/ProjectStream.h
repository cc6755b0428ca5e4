#pragma once
// The byte stream in which every project stores its data, in a metaData.mdt file or inside the
// pixels of a packed picture.
//
// Layout: the magic "{>n", the version (int32, written as 14), the total length in bytes with
// the header (int32), then the body. Every field is little-endian with no padding; booleans
// are one byte, read as true only when the byte is 1.
//
// Writing runs the same writer code twice:
//   1. beginCounting(): every write only adds up its size; picture records advance the
//      running row counter by their heights.
//   2. beginWriting(): allocates the buffer of exactly the counted size (or, for a packed
//      picture, the whole picture) and the writes fill it. writeHeader() puts the counted total
//      into the length field.
//
// Reading: open() checks the header against the bytes there are; every read after it fails
// once it would pass the end of the stream, and a failed read leaves the stream failed, so a
// reader may check ok() once after a group of reads. A packed picture's rows are reached with
// packedRow(), which checks them against the whole buffer.

#include <cstdint>
#include <filesystem>
#include <vector>

struct DecodedPicture;

class ProjectStream {
public:
    static constexpr std::uint8_t kMagic[3] = {0x7B, 0x3E, 0x6E};
    static constexpr std::int32_t kVersion = 14;             // written; older versions are read
    static constexpr int kHeaderBytes = 11;                  // magic, version, total length
    static constexpr std::int64_t kMaxFileBytes = 268435456; // largest metaData.mdt read

    // True when the bytes begin with the magic.
    static bool beginsWithMagic(const std::uint8_t* data, std::size_t size);
    // True when a decoded picture carries a project rather than a drawing: RGBA pixels that
    // begin with the magic.
    static bool isPackedPicture(const DecodedPicture& picture);

    // --- writing
    void beginCounting();
    // Ends the counting pass. With packedRowBytes 0 the buffer has the counted size; otherwise
    // it is a packed picture of that many bytes per row: the rows that hold the stream, then
    // `pictureRows` more, and the running row counter starts after the stream's rows.
    void beginWriting(int packedRowBytes = 0, int pictureRows = 0);
    bool counting() const { return isCounting; }
    void writeHeader();
    void writeInt32(std::int32_t value);
    void writeFloat(float value);
    void writeBool(bool value);
    void writeUInt8(std::uint8_t value);
    void writeUInt16(std::uint16_t value);
    // Bytes written or counted so far in this pass.
    std::size_t length() const { return position; }
    // A packed row of the writing pass, or null when it lies outside the buffer.
    std::uint8_t* packedRowForWriting(int row);
    // Rows of `rowBytes` bytes that hold the stream data counted so far (rounded up).
    int rowsForBytes(int rowBytes) const;
    std::vector<std::uint8_t>& buffer() { return bytes; }
    // Saves the written packed picture as a PNG, packed row 0 (the stream's start) as its bottom
    // row, leaving the buffer in the PNG's row order. False, and nothing written, when the
    // picture is beyond what the decoders accept.
    bool savePackedPicture(const std::filesystem::path& path);

    // --- reading
    // Reads a stream file. False when the file is missing, not a plain file (links are not
    // followed), larger than kMaxFileBytes, shorter than its length or does not begin with the
    // magic.
    bool readFile(const std::filesystem::path& path);
    // Reads from bytes held elsewhere (a decoded packed picture, whose rows are packedRowBytes
    // long); they must outlive the reading.
    bool open(const std::uint8_t* data, std::size_t size, int packedRowBytes = 0);
    bool readInt32(std::int32_t& value);
    bool readFloat(float& value);
    bool readBool(bool& value);
    bool readUInt8(std::uint8_t& value);
    bool readUInt16(std::uint16_t& value);
    // Marks the stream failed (a reader found a value it cannot accept).
    bool fail();
    bool ok() const { return !failed; }
    // The total length of the stream being read, header included.
    std::size_t totalLength() const { return end; }
    // Bytes left before the end of the stream.
    std::size_t remaining() const { return failed ? 0 : end - position; }
    // The first `count` bytes of row `row` of the packed picture being read, whose rows are
    // `stride` bytes apart; null when they lie outside the bytes.
    const std::uint8_t* packedRow(int row, int stride, int count) const;

    std::int32_t version = kVersion; // of the stream being read
    // Writing: the running row counter of the pictures in a packed picture. Reading: the first
    // packed row no picture read so far has taken.
    int rowCounter = 0;
    int packedRowBytes = 0; // row length of the packed picture, 0 when there is none

private:
    bool take(std::size_t count, const std::uint8_t*& at);
    std::uint8_t* put(std::size_t count);
    void putLittleEndian(std::uint32_t value, int byteCount);

    std::vector<std::uint8_t> bytes;    // the written stream, or a read file's bytes
    const std::uint8_t* data = nullptr; // the bytes being read
    std::size_t dataSize = 0;           // all bytes there are, packed rows included
    std::size_t position = 0;           // next byte read or written
    std::size_t end = 0;                // end of the stream being read (its total length)
    std::size_t countedLength = 0;      // total of the counting pass
    bool isCounting = false;
    bool failed = false;
};
