/*
 * Wraps one FreeType face whose current pixel size is shared by all the metric and glyph calls.
 * open() must succeed first and setPixelSize() must come before any measuring or rendering.
 * FreeType keeps one glyph slot per face and overwrites it on each load, so render() copies the
 * mask out into the caller's GlyphMask.
 */
#include "FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace {
// FreeType's 26.6 fixed point to whole pixels, rounding up (rounding away from the baseline
// keeps every pixel of the tallest glyphs inside the line).
int ceilPixels(long fixed) {
    // Adding 63/64 before the shift lifts any fraction to the next pixel: 641 gives 11, while an
    // exact 640 stays 10.
    return static_cast<int>((fixed + 63) >> 6);
}
} // namespace

FontRasterizer::~FontRasterizer() {
    // The face goes first, because closing the library also frees the faces that belong to it.
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

bool FontRasterizer::open(const std::filesystem::path& fontFile, std::string& error) {
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        error = fontFile.string() + ": cannot be opened as a font";
        // Keeps the destructor from releasing a face that was never opened; the library handle
        // stays set and is still released there.
        face = nullptr;
        return false;
    }
    return true;
}

void FontRasterizer::setPixelSize(int size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
}

int FontRasterizer::ascender() const {
    return ceilPixels(face->size->metrics.ascender);
}

int FontRasterizer::descender() const {
    // FreeType gives the descender as negative below the baseline. Negating before rounding makes
    // it round away from the baseline: -193 becomes 4, not 3.
    return ceilPixels(-face->size->metrics.descender);
}

bool FontRasterizer::render(unsigned code, GlyphMask& glyph) const {
    // Index 0 is the face's "missing glyph" shape, which would otherwise be drawn as if it were
    // the character.
    if (FT_Get_Char_Index(face, code) == 0 ||
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below relies on one byte per pixel; a glyph without rows, such as a space, passes
    // in any mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) {
        return false;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    // A negative pitch means the rows are stored bottom row first.
    const int pitch = bitmap.pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        const int storedRow = pitch >= 0 ? row : glyph.rows - 1 - row;
        // Rows may be padded, so the step between them is the pitch and only the mask's width is
        // copied.
        const unsigned char* source =
            bitmap.buffer + static_cast<long>(storedRow) * std::abs(pitch);
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return true;
}

int FontRasterizer::advance(unsigned code) const {
    // Uses the same hinting target and rounding as render(), so measured widths agree with how far
    // the pen moves when drawing.
    if (FT_Get_Char_Index(face, code) == 0 ||
        FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
        return 0;
    }
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}
