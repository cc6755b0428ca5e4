#pragma once
// Bitmap fonts: text drawn from glyphs that are rectangles of an image atlas, one drawQuad per
// glyph, so a whole string is one run of the batch.
//
// Font file (.fnt, beside the atlas files in Icons/<atlas>/): decimal ints separated by white
// space: the line height, then per glyph "code x0 y0 x1 y1 offsetX offsetY" with inclusive
// corners in low-res atlas units.
//
// Rules:
//   - Glyphs have no advance of their own: they are drawn edge to edge, the spacing being part
//     of each glyph's rectangle. A space advances by spaceWidth.
//   - Only codes 0..127 with a glyph draw and measure; other bytes add nothing.
//   - In drawText, "$u" raises the rest of the text by 3 units and "$$u" lowers it again; a
//     "$" followed by another byte swallows that byte. textWidth counts these bytes like any
//     other.
//   - A missing or malformed font file is reported once; the font then draws nothing. A record
//     with a field that is not a number, a code outside 0..255, a negative corner or a corner
//     outside the atlas picture is skipped.

#include "ui/Colour.h"
#include "ui/TextRecords.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class ImageAtlas;

// One glyph: a rectangle of the atlas (low-res units, right and bottom exclusive, mirrored when
// right < left or bottom < top) and where it sits relative to the pen.
struct Glyph {
    int width() const { return right > left ? right - left : left - right; }
    int height() const { return bottom > top ? bottom - top : top - bottom; }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int offsetX = 0; // from the pen to the rectangle's left edge
    int offsetY = 0; // from the line's top to the rectangle's top edge
};

class BitmapFont {
public:
    static constexpr int kGlyphCount = 256;
    static constexpr int kDefaultSpaceWidth = 5;

    std::array<std::optional<Glyph>, kGlyphCount> glyphs; // by character code
    ImageAtlas* atlas = nullptr;                          // whose texture holds the glyphs
    int glyphCount = kGlyphCount;
    int spaceWidth = kDefaultSpaceWidth; // advance of a space, logical units
    int lineHeight = 0;                  // from the file, logical units
};

// Horizontal alignment of drawText: x is the left end, the centre or the right end.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;
// Vertical alignment: y is the top of the line, or its middle.
inline constexpr int kAlignTop = 0;
inline constexpr int kAlignMiddle = 1;

// Loads `fileName` from the folder of atlas `atlasName` into `font`, replacing what it held.
// False (reported) when the file is missing or malformed.
bool loadFont(const std::string& atlasName, const std::string& fileName, BitmapFont& font);
// Reads the line height and glyph records of a font file into `font`, whose atlas is set
// (records are checked against its picture, and offsets must lie within 4096 units). False
// when the file has no line height.
bool readGlyphRecords(const TextRecords& file, BitmapFont& font, TextRecords::Skipped& skipped);
// Draws a string of bytes in `colour`.
void drawText(const BitmapFont& font, std::string_view text, int x, int y, int horizontalAlign,
              int verticalAlign, Colour colour);
// The width the string occupies, logical units.
int textWidth(const BitmapFont& font, std::string_view text);
