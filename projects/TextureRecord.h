#pragma once
// A texture's record read from a project stream and checked, before it touches any texture or
// the graphics card: the picture's size and, in a packed picture, where its rows begin and the
// pixels copied out of them.
//
// Rules of a record with pixels:
//   - Sides are powers of two up to kMaxTextureSide, and the rows must lie in the packed picture.
//   - The rows must start after the stream's own bytes and after the rows of every earlier
//     picture (the writer puts each picture right below the previous one), so the pixels copied
//     out of one packed picture never add up to more than the picture itself.

#include <cstdint>
#include <vector>

class GLTexture;
class ProjectStream;

struct TextureRecord {
    int width = 0;                    // texels, a power of two
    int height = 0;                   // texels, a power of two
    int firstRow = 0;                 // packed row where the pixels begin (with pixels only)
    bool withPixels = false;          // the record carried pixels
    std::vector<std::uint8_t> pixels; // width x height RGBA, top row first (with pixels only)
};

// Reads a record; `packedRowBytes` is the packed picture's row length (the record's own width
// x 4 when 0). False, with the stream failed, when any check fails.
bool readTextureRecord(ProjectStream& stream, bool withPixels, int packedRowBytes, bool swapRedBlue,
                       TextureRecord& record);
// Gives the texture the record's size and, for a record with pixels, its pixels, uploaded.
void applyTextureRecord(TextureRecord& record, GLTexture& texture);
