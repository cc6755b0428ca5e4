// A texture's record in a project stream: its size, and in a packed picture the row where its
// pixels begin. The pixels lie in the packed picture upside down (the texture's last row
// first), left-aligned.

#include "projects/TextureRecord.h"

#include "gfx/GLTexture.h"
#include "gfx/TexturePixels.h"
#include "projects/ProjectStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Copies pixels of four bytes each and exchanges bytes 0 and 2 in the destination only, so the
// source keeps its order. The two rows must not overlap.
void copyRow(std::uint8_t* to, const std::uint8_t* from, int pixelCount, bool swapRedBlue) {
    std::memcpy(to, from, static_cast<std::size_t>(pixelCount) * 4);
    if (swapRedBlue) {
        for (int x = 0; x < pixelCount; ++x) {
            std::swap(to[x * 4], to[x * 4 + 2]);
        }
    }
}

} // namespace

bool readTextureRecord(ProjectStream& stream, bool withPixels, int packedRowBytes, bool swapRedBlue,
                       TextureRecord& record) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (!stream.readInt32(w) || !stream.readInt32(h)) {
        return false;
    }
    // Both sides are checked before any arithmetic uses them, since they come straight from the
    // stream.
    if (!isValidTextureSide(w) || !isValidTextureSide(h)) {
        return stream.fail();
    }
    record.width = w;
    record.height = h;
    record.withPixels = withPixels;
    if (!withPixels) {
        return true;
    }
    std::int32_t first = 0;
    if (!stream.readInt32(first)) {
        return false;
    }
    const int rowBytes = w * 4;
    const int stride = packedRowBytes > 0 ? packedRowBytes : rowBytes;
    // The rows the stream's bytes fill, and those earlier pictures took, are not free.
    const std::size_t streamRows = (stream.totalLength() + static_cast<std::size_t>(stride) - 1) /
                                   static_cast<std::size_t>(stride);
    const bool overlaps = static_cast<std::size_t>(first) < streamRows || first < stream.rowCounter;
    // Rows first .. first + h - 1 must all lie in the packed picture.
    if (first < 0 || overlaps || first > INT32_MAX - h ||
        stream.packedRow(first, stride, rowBytes) == nullptr ||
        stream.packedRow(first + h - 1, stride, rowBytes) == nullptr) {
        return stream.fail();
    }
    // Later records must start at or below this mark's row number or higher, so pictures have to
    // be read in increasing row order; gaps between them are accepted.
    stream.rowCounter = first + h;
    record.firstRow = first;
    // Allocated only after the rows were found to exist, so a false size cannot ask for more
    // memory than the picture's data justifies.
    record.pixels.resize(static_cast<std::size_t>(rowBytes) * h);
    for (int i = 0; i < h; ++i) {
        // Undoes the upside-down order: with first 5 and h 3, texture rows 0, 1 and 2 come from
        // packed rows 7, 6 and 5.
        copyRow(record.pixels.data() + static_cast<std::size_t>(i) * rowBytes,
                stream.packedRow(first + h - 1 - i, stride, rowBytes), w, swapRedBlue);
    }
    return true;
}

void applyTextureRecord(TextureRecord& record, GLTexture& texture) {
    if (!record.withPixels) {
        texture.width = record.width;
        texture.height = record.height;
        return;
    }
    texture.firstRow = record.firstRow;
    // The pixels move to the texture before the upload, which reads them from there. The record is
    // left without them, so it can be applied only once.
    texture.pixels = std::move(record.pixels);
    texture.upload(record.width, record.height, 4, texture.pixels.data(), false, false, false,
                   false);
}

void GLTexture::writeRecord(ProjectStream& stream, bool withPixels, bool useStreamRow,
                            bool swapRedBlue) {
    stream.writeInt32(width);
    stream.writeInt32(height);
    if (!withPixels) {
        return;
    }
    // In the counting pass this number is provisional and only its size matters. In the writing
    // pass the counter starts after the stream's rows, so the same calls yield the real row.
    const int first = useStreamRow ? stream.rowCounter : firstRow;
    stream.writeInt32(first);
    if (useStreamRow) {
        stream.rowCounter += height;
    }
    if (stream.counting()) {
        if (!useStreamRow) {
            // The pixels start on the first row after the stream's bytes.
            firstRow = stream.rowsForBytes(width * 4);
        }
        return;
    }
    const std::size_t needed = static_cast<std::size_t>(width) * height * 4;
    // The size and row fields are already written by now, so the stream keeps its counted layout
    // even when no pixels are copied.
    if (bytesPerPixel != 4 || pixels.size() < needed) {
        return;
    }
    // A texture wider than the packed row is cut off there instead of running into the next row.
    const int rowPixels = std::min(width, stream.packedRowBytes / 4);
    for (int i = 0; i < height; ++i) {
        // The mirror of readTextureRecord(): with first 5 and height 3, texture row 0 goes to
        // packed row 7.
        std::uint8_t* row = stream.packedRowForWriting(first + height - 1 - i);
        if (row != nullptr) {
            copyRow(row, pixels.data() + static_cast<std::size_t>(i) * width * 4, rowPixels,
                    swapRedBlue);
        }
    }
}

bool GLTexture::readRecord(ProjectStream& stream, bool withPixels, int packedRowBytes,
                           bool swapRedBlue) {
    TextureRecord record;
    // Parsing fills a separate record, so a failed read leaves this texture as it was.
    if (!readTextureRecord(stream, withPixels, packedRowBytes, swapRedBlue, record)) {
        return false;
    }
    applyTextureRecord(record, *this);
    return true;
}
