#pragma once
// One font file opened with FreeType: line metrics and anti-aliased glyph masks at a chosen
// pixel size. Glyphs are hinted, so advances are whole pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// A rendered glyph: its coverage mask and where it sits relative to the pen on the baseline.
struct GlyphMask {
    int left = 0;                       // pixels from the pen to the mask's left edge
    int top = 0;                        // pixels from the baseline up to the mask's top row
    int width = 0;                      // mask columns
    int rows = 0;                       // mask rows
    int advance = 0;                    // pixels the pen moves on
    std::vector<std::uint8_t> coverage; // width x rows, 0..255, top row first
};

class FontRasterizer {
public:
    FontRasterizer() = default;
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;
    ~FontRasterizer();

    bool open(const std::filesystem::path& fontFile, std::string& error);
    void setPixelSize(int size);
    // Pixels above the baseline (positive) and below it (positive) at the current size.
    int ascender() const;
    int descender() const;
    int lineHeight() const { return ascender() + descender(); }
    // The glyph of a character code at the current size; false when the font cannot draw it.
    bool render(unsigned code, GlyphMask& glyph) const;
    // The advance of a character code at the current size, 0 when the font has no glyph.
    int advance(unsigned code) const;

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};
