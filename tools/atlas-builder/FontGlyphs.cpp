/*
 * Renders the whole character range at the entry's size, then at twice that size, and only then
 * builds one picture per character, so a missing glyph fails before any picture is appended. Each
 * glyph remembers its picture by index. fileText() reads the positions back through those indices,
 * so it must run after placement and with the pictures still in the same order.
 */
#include "FontGlyphs.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Integer division truncates towards zero, which would round negative rows the wrong way; here -3
// gives -2, and ceilHalf(-3) gives -1. Rows are negative when ink rises above the top of the line.
int floorHalf(int n) {
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}
int ceilHalf(int n) {
    return -floorHalf(-n);
}

// Rows [top, bottom) of a glyph below the top of the line.
struct InkRows {
    int top = 0;
    int bottom = 0;
    bool empty() const { return bottom <= top; }
};

} // namespace

bool FontGlyphs::make(FontRasterizer& font, const FontEntry& entry, int line,
                      std::vector<AtlasPicture>& pictures, std::string& error) {
    fileName = entry.fileName;
    // The font's size is shared state: the line metrics have to be read here, before the switch to
    // the doubled size below.
    font.setPixelSize(entry.size);
    const int ascender = font.ascender();
    lineHeight = font.lineHeight();

    std::vector<GlyphMask> low(kLastCode - kFirstCode + 1);
    std::vector<GlyphMask> high(low.size());
    for (unsigned code = kFirstCode; code <= kLastCode; ++code) {
        // The low-res advance becomes the picture's width, so a glyph that does not advance is
        // refused as well.
        if (!font.render(code, low[code - kFirstCode]) || low[code - kFirstCode].advance <= 0) {
            error = "font '" + fileName + "': the face has no glyph for '" +
                    std::string(1, static_cast<char>(code)) + "'";
            return false;
        }
    }
    font.setPixelSize(entry.size * 2);
    for (unsigned code = kFirstCode; code <= kLastCode; ++code) {
        if (!font.render(code, high[code - kFirstCode])) {
            error = "font '" + fileName + "': the face has no glyph for '" +
                    std::string(1, static_cast<char>(code)) + "'";
            return false;
        }
    }

    for (unsigned code = kFirstCode; code <= kLastCode; ++code) {
        const GlyphMask& lowGlyph = low[code - kFirstCode];
        const GlyphMask& highGlyph = high[code - kFirstCode];
        const int advance = lowGlyph.advance;
        // The high-res glyph sits on the doubled low-res baseline, centred in the doubled
        // advance (hinting makes its own advance differ from twice the low one by a pixel).
        const int highPen = (2 * advance - highGlyph.advance) / 2;
        // A mask's top counts upwards from the baseline, while rows count downwards from the top
        // of the line. With ascender 15, a mask with top 11 and 11 rows covers rows 4 to 15.
        const InkRows lowInk{ascender - lowGlyph.top, ascender - lowGlyph.top + lowGlyph.rows};
        const InkRows highInk{2 * ascender - highGlyph.top,
                              2 * ascender - highGlyph.top + highGlyph.rows};
        // Starts inside out, so it counts as empty until one of the resolutions contributes ink.
        InkRows rows{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
        if (!lowInk.empty()) {
            rows = {lowInk.top, lowInk.bottom};
        }
        if (!highInk.empty()) {
            // Rounding outwards keeps each high-res row inside the doubled rectangle: high rows 7
            // to 31 become low rows 3 to 16, which widens low ink at 4 to 15.
            rows.top = std::min(rows.top, floorHalf(highInk.top));
            rows.bottom = std::max(rows.bottom, ceilHalf(highInk.bottom));
        }
        if (rows.empty()) {
            rows = {0, 1}; // a glyph without ink keeps one transparent row
        }

        AtlasPicture& picture = pictures.emplace_back();
        picture.name = fileName + " glyph '" + std::string(1, static_cast<char>(code)) + "'";
        picture.line = line;
        picture.width = advance;
        picture.height = rows.bottom - rows.top;
        picture.low = RgbaImage(picture.width, picture.height);
        picture.high = RgbaImage(picture.width * 2, picture.height * 2);
        const std::uint8_t white[3] = {255, 255, 255};
        picture.low.stampCoverage(lowGlyph.coverage.data(), lowGlyph.width, lowGlyph.rows,
                                  lowGlyph.left, lowInk.top - rows.top, white);
        // The high picture starts at row 2 * rows.top of the doubled line, so both pictures show
        // the same part of the line.
        picture.high.stampCoverage(highGlyph.coverage.data(), highGlyph.width, highGlyph.rows,
                                   highPen + highGlyph.left, highInk.top - 2 * rows.top, white);
        // An index stays valid when the vector grows and moves its pictures; a pointer would not.
        glyphs.push_back({code, rows.top, pictures.size() - 1});
    }
    return true;
}

std::string FontGlyphs::fileText(const std::vector<AtlasPicture>& pictures) const {
    std::string text = std::to_string(lineHeight) + "\n";
    char record[96];
    for (const Glyph& glyph : glyphs) {
        const AtlasPicture& picture = pictures[glyph.pictureIndex];
        // Inclusive corners need the -1: a picture at x 10 that is 7 wide ends at 16.
        std::snprintf(record, sizeof record, "%u %d %d %d %d 0 %d\n", glyph.code, picture.x,
                      picture.y, picture.x + picture.width - 1, picture.y + picture.height - 1,
                      glyph.offsetY);
        text += record;
    }
    return text;
}
