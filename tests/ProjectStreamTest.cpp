/*
 * Checks the binary project stream and the picture records that share its buffer, by comparing
 * written bytes with hand-worked values and reading them back. Writing takes two passes of the
 * same writer, one after beginCounting and one after beginWriting, so that sizes are known before
 * bytes are stored. Pictures fill whole rows behind the stream, and their records hold width,
 * height and first row. Reading starts with open, which checks the header, then takes the fields
 * in the order they were written.
 */
#include "projects/ProjectStream.h"
#include "gfx/GLTexture.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a stream with both passes through the same writer.
template <typename Writer>
Bytes writeStream(Writer writer) {
    // The writer must emit the same fields both times, since the first run settles the length that
    // the header states ahead of them.
    ProjectStream stream;
    stream.beginCounting();
    writer(stream);
    stream.beginWriting();
    writer(stream);
    EXPECT_TRUE(stream.ok());
    return stream.buffer();
}

// Forges a header or record field in place, lowest byte first; at + 3 must lie inside the array.
// The unsigned cast keeps the shifts well defined for negative values: -1 becomes four 0xFF bytes.
void setInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

} // namespace

TEST(ProjectStream, FieldsAreLittleEndianAfterTheHeader) {
    const Bytes bytes = writeStream([](ProjectStream& s) {
        s.writeHeader();
        s.writeInt32(0x01020304);
        s.writeFloat(1.0f);
        s.writeBool(true);
        s.writeBool(false);
        s.writeUInt16(0xBEEF);
    });
    // Three bytes of magic, the version at offset 3, the length at offset 7. The length counts the
    // header too: 11 + 4 + 4 + 1 + 1 + 2 = 23.
    const Bytes expected = {0x7B, 0x3E, 0x6E, 14,   0,    0,    0,    23,   0, 0, 0, // header
                            0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 1, 0, 0xEF, 0xBE};
    EXPECT_EQ(bytes, expected);

    ProjectStream reader;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size()));
    EXPECT_EQ(reader.version, 14);
    std::int32_t i = 0;
    float f = 0.0f;
    bool yes = false;
    bool no = true;
    std::uint16_t u = 0;
    EXPECT_TRUE(reader.readInt32(i) && reader.readFloat(f) && reader.readBool(yes) &&
                reader.readBool(no) && reader.readUInt16(u));
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(u, 0xBEEF);
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ProjectStream, OnlyTheByteOneIsTrue) {
    Bytes bytes = writeStream([](ProjectStream& s) {
        s.writeHeader();
        // Raw bytes let values other than 0 and 1 reach readBool: 2 and 255 come out false
        // although they are nonzero.
        s.writeUInt8(1);
        s.writeUInt8(2);
        s.writeUInt8(255);
    });
    ProjectStream reader;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size()));
    bool values[3] = {};
    for (bool& value : values) {
        reader.readBool(value);
    }
    EXPECT_TRUE(values[0]);
    EXPECT_FALSE(values[1]);
    EXPECT_FALSE(values[2]);
}

TEST(ProjectStream, ReadingPastTheEndFailsAndStaysFailed) {
    Bytes bytes = writeStream([](ProjectStream& s) {
        s.writeHeader();
        s.writeInt32(7);
        s.writeUInt8(9);
    });
    // Bytes beyond the stated length belong to something else (a packed picture's pixels).
    bytes.insert(bytes.end(), {1, 2, 3, 4});
    ProjectStream reader;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size()));
    std::int32_t value = 0;
    EXPECT_TRUE(reader.readInt32(value));
    // The stated length is 11 + 4 + 1 = 16, so one byte is left here. The int fails although the
    // array itself goes on for four more bytes.
    EXPECT_FALSE(reader.readInt32(value));
    EXPECT_EQ(value, 7) << "a failed read leaves its target alone";
    std::uint8_t byte = 0;
    // The one unread byte would have been enough for this read.
    EXPECT_FALSE(reader.readUInt8(byte)) << "failure is sticky";
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ProjectStream, BadHeadersAreRefused) {
    // The valid stream has 15 bytes, so a length of 16 is one too many and 10 is less than the
    // header's 11. Each case changes one field of a fresh copy, so nothing else can cause the
    // refusal.
    const Bytes good = writeStream([](ProjectStream& s) {
        s.writeHeader();
        s.writeInt32(1);
    });
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    const Case cases[] = {{"length beyond the bytes", 7, 16},
                          {"length shorter than the header", 7, 10},
                          {"negative length", 7, -1},
                          {"newer version", 3, 15},
                          {"negative version", 3, -2}};
    for (const Case& c : cases) {
        Bytes bytes = good;
        setInt32(bytes, c.offset, c.value);
        ProjectStream reader;
        EXPECT_FALSE(reader.open(bytes.data(), bytes.size())) << c.what;
    }
    Bytes wrongMagic = good;
    wrongMagic[2] = 'm';
    // This reader is refused three times and then opens a good stream, so open has to start afresh
    // on each call.
    ProjectStream reader;
    EXPECT_FALSE(reader.open(wrongMagic.data(), wrongMagic.size()));
    EXPECT_FALSE(reader.open(good.data(), 10)) << "shorter than a header";
    EXPECT_FALSE(reader.open(nullptr, 0));
    Bytes older = good;
    setInt32(older, 3, 0);
    EXPECT_TRUE(reader.open(older.data(), older.size()));
    EXPECT_EQ(reader.version, 0);
}

class TextureRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }

    // A texture of w x h whose pixel (x, y) is (x, y, 7, 255).
    static void fill(GLTexture& texture, int w, int h) {
        Bytes pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                // Red and green hold column and row, so flipped rows or swapped channels show up
                // in the bytes.
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
                p[3] = 255;
            }
        }
        texture.upload(w, h, 4, pixels.data(), false, true, false, false);
    }
};

TEST_F(TextureRecordTest, PixelsStartRightAfterTheStreamUpsideDown) {
    GLTexture texture;
    fill(texture, 8, 4);
    ProjectStream stream;
    const auto writer = [&](ProjectStream& s) {
        s.writeHeader();
        // The ints push the stream past three rows (96 bytes), so that the picture's first row
        // depends on the stream's length.
        for (int i = 0; i < 20; ++i) {
            s.writeInt32(i);
        }
        texture.writeRecord(s, true, false, false);
    };
    stream.beginCounting();
    writer(stream);
    // 11 + 80 + 12 bytes need four rows of 32 bytes.
    EXPECT_EQ(texture.firstRow, 4);
    // Takes the bytes per row and the number of picture rows: 4 stream rows and 4 picture rows
    // make the 8 checked below.
    stream.beginWriting(8 * 4, texture.height);
    writer(stream);
    const Bytes& packed = stream.buffer();
    ASSERT_EQ(packed.size(), 8u * 4 * 8);
    // Texture row 3 lies in packed row 4, texture row 0 in packed row 7.
    EXPECT_EQ(packed[4 * 32 + 1], 3);
    EXPECT_EQ(packed[7 * 32 + 1], 0);
    EXPECT_EQ(packed[7 * 32 + 5 * 4], 5);

    ProjectStream reader;
    ASSERT_TRUE(reader.open(packed.data(), packed.size(), 32));
    std::int32_t skipped = 0;
    for (int i = 0; i < 20; ++i) {
        reader.readInt32(skipped);
    }
    GLTexture copy;
    ASSERT_TRUE(copy.readRecord(reader, true, 32, false));
    EXPECT_EQ(copy.width, 8);
    EXPECT_EQ(copy.height, 4);
    EXPECT_EQ(copy.pixels, texture.pixels);
}

TEST_F(TextureRecordTest, StreamRowsFollowEachOtherAndRedBlueCanBeSwapped) {
    GLTexture first;
    GLTexture second;
    fill(first, 4, 2);
    fill(second, 2, 4);
    ProjectStream stream;
    // The last argument swaps red and blue and must match between writing and reading. The first
    // picture is swapped, the second is not.
    const auto writer = [&](ProjectStream& s) {
        s.writeHeader();
        first.writeRecord(s, true, true, true);
        second.writeRecord(s, true, true, false);
    };
    stream.beginCounting();
    writer(stream);
    EXPECT_EQ(stream.rowCounter, 6);
    stream.beginWriting(16, stream.rowCounter);
    writer(stream);
    // 35 bytes of stream take three rows of 16; the pictures follow at rows 3 and 5.
    const Bytes& packed = stream.buffer();
    // 3 + 2 + 4 rows; the second picture, 2 pixels wide, uses 8 of the 16 bytes in each of its
    // rows.
    ASSERT_EQ(packed.size(), 16u * 9);
    // The first record starts at 11, so its third int, the first row, is at 19.
    EXPECT_EQ(packed[19], 3) << "the first picture's first row";
    // Row 4 holds texture row 0, as pictures lie upside down. Its pixel 1 was (1, 0, 7, 255) and
    // is stored as (7, 0, 1, 255).
    EXPECT_EQ(packed[4 * 16 + 0 + 2], 0) << "red moved to blue";
    EXPECT_EQ(packed[4 * 16 + 4 * 1 + 2], 1);
    EXPECT_EQ(packed[4 * 16 + 4 * 1 + 0], 7);

    ProjectStream reader;
    ASSERT_TRUE(reader.open(packed.data(), packed.size(), 16));
    GLTexture a;
    GLTexture b;
    ASSERT_TRUE(a.readRecord(reader, true, 16, true));
    ASSERT_TRUE(b.readRecord(reader, true, 16, false));
    EXPECT_EQ(a.pixels, first.pixels);
    EXPECT_EQ(b.pixels, second.pixels);
}

TEST_F(TextureRecordTest, RecordsThatCannotBeTrueAreRefused) {
    struct Case {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        std::int32_t firstRow;
    };
    // The packed picture below has 4 rows of 16 bytes; its 23-byte stream takes the first two.
    const Case cases[] = {{"width not a power of two", 3, 2, 2},
                          {"zero height", 4, 0, 2},
                          {"negative width", -4, 2, 2},
                          {"wider than the largest texture", 16384, 1, 2},
                          {"wider than the packed rows", 8, 1, 2},
                          {"rows past the bottom", 4, 4, 2},
                          {"rows the stream's own bytes fill", 4, 1, 1},
                          {"negative first row", 4, 2, -1},
                          {"first row near the int limit", 4, 2, 2147483647}};
    // A 23-byte stream holding only the record.
    const auto packedRecord = [](std::int32_t width, std::int32_t height, std::int32_t firstRow) {
        Bytes packed(64, 0);
        std::memcpy(packed.data(), ProjectStream::kMagic, 3);
        setInt32(packed, 3, 14);
        setInt32(packed, 7, 23);
        setInt32(packed, 11, width);
        setInt32(packed, 15, height);
        setInt32(packed, 19, firstRow);
        return packed;
    };
    // Some of the limits: width 8 needs 32 bytes a row, first row 1 overlaps stream bytes 16 to
    // 22, rows 2 + 4 exceed 4, and 2147483647 + 2 does not fit in an int.
    for (const Case& c : cases) {
        const Bytes packed = packedRecord(c.width, c.height, c.firstRow);
        ProjectStream reader;
        ASSERT_TRUE(reader.open(packed.data(), packed.size(), 16));
        GLTexture texture;
        const Bytes before = texture.pixels;
        EXPECT_FALSE(texture.readRecord(reader, true, 16, false)) << c.what;
        EXPECT_FALSE(reader.ok()) << c.what;
        // A refused record leaves the texture as it was; 1024 is the width a new GLTexture has.
        EXPECT_EQ(texture.width, 1024) << c.what;
        EXPECT_EQ(texture.pixels, before) << c.what;
    }
    // A record on the first free rows is taken.
    const Bytes packed = packedRecord(4, 2, 2);
    ProjectStream reader;
    ASSERT_TRUE(reader.open(packed.data(), packed.size(), 16));
    GLTexture texture;
    // Rows 2 and 3 are the last of the four, so a picture may end exactly at the bottom.
    EXPECT_TRUE(texture.readRecord(reader, true, 16, false));
    EXPECT_EQ(texture.width, 4);
}
