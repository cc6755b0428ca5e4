/*
 * Loads a font's glyph table from text records and draws or measures strings with it. loadFont
 * finds the atlas first, because readGlyphRecords checks every rectangle against it, and then
 * fills the table by character code. drawText and textWidth look bytes up through the same helper,
 * so both pass over the same undrawable bytes. Drawing moves a pen rightwards from a start that
 * alignment derives from the measured width.
 */
#include "ui/BitmapFont.h"

#include "gfx/GLTexture.h"
#include "platform/BaseFolder.h"
#include "ui/AssetReport.h"
#include "ui/Drawing.h"
#include "ui/ImageAtlas.h"
#include "ui/TextRecords.h"

namespace {

constexpr std::size_t kGlyphRecordFields = 7; // code x0 y0 x1 y1 offsetX offsetY
constexpr int kLargestLineHeight = 4096;
// Glyph offsets are added to screen positions: a few glyph sizes, never near the int limits.
constexpr int kLargestGlyphOffset = 4096;
constexpr int kDollarRaise = 3; // units "$u" raises the rest of the text by
constexpr int kFirstUndrawnCode = 128;

bool isGlyphOffset(int offset) {
    return offset >= -kLargestGlyphOffset && offset <= kLargestGlyphOffset;
}

// The glyph of a byte that draws and measures, or null.
const Glyph* drawnGlyph(const BitmapFont& font, char byte) {
    // Plain char may be signed: byte 0xE9 would be a negative index, but as unsigned it is 233 and
    // is turned away by the limit of 128.
    const auto code = static_cast<unsigned char>(byte);
    if (code >= kFirstUndrawnCode || !font.glyphs[code]) {
        return nullptr;
    }
    return &*font.glyphs[code];
}

} // namespace

bool readGlyphRecords(const TextRecords& file, BitmapFont& font, TextRecords::Skipped& skipped) {
    // Clearing comes before the header check, so a file without a usable line height leaves an
    // empty font rather than the previous glyphs.
    font.glyphCount = BitmapFont::kGlyphCount;
    font.glyphs = {};
    font.lineHeight = 0;
    const std::vector<std::string_view> header = file.header(1);
    int lineHeight = 0;
    if (header.empty() || !TextRecords::toInt(header[0], lineHeight) || lineHeight < 0 ||
        lineHeight > kLargestLineHeight) {
        return false;
    }
    font.lineHeight = lineHeight;
    for (const TextRecords::Record& record : file.records(kGlyphRecordFields, 1, skipped)) {
        int values[kGlyphRecordFields] = {};
        bool usable = true;
        for (std::size_t i = 0; i < kGlyphRecordFields; ++i) {
            usable = usable && TextRecords::toInt(record.fields[i], values[i]);
        }
        const int code = values[0];
        // The code is range-checked here because it indexes the table below, and the atlas is
        // tested for null before its corners are checked.
        usable = usable && code >= 0 && code < BitmapFont::kGlyphCount && font.atlas != nullptr &&
                 font.atlas->containsCorners(values[1], values[2], values[3], values[4]) &&
                 isGlyphOffset(values[5]) && isGlyphOffset(values[6]);
        if (!usable) {
            skipped.add(record.line);
            continue;
        }
        const AtlasRectangle rectangle =
            rectangleFromCorners(values[1], values[2], values[3], values[4]);
        // When a code occurs twice, the later record replaces the earlier one.
        font.glyphs[static_cast<std::size_t>(code)] = Glyph{
            rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, values[5], values[6]};
    }
    return true;
}

bool loadFont(const std::string& atlasName, const std::string& fileName, BitmapFont& font) {
    // The old glyphs go before anything can fail, so a failed load never pairs them with the new
    // atlas.
    font.atlas = findAtlas(atlasName);
    font.glyphs = {};
    font.lineHeight = 0;
    if (font.atlas == nullptr || font.atlas->texture == nullptr) {
        return false; // the atlas has reported why it has no picture
    }

    const std::filesystem::path path = dataFolder() / "Icons" / atlasName / fileName;
    TextRecords file;
    std::string error;
    if (!file.read(path, error)) {
        reportAssetProblem(path, error);
        return false;
    }
    TextRecords::Skipped skipped;
    if (!readGlyphRecords(file, font, skipped)) {
        reportAssetProblem(path, "does not start with a line height");
        return false;
    }
    // Skipped records cost only their own glyphs; the load still succeeds and gives one summary.
    if (skipped.count > 0) {
        reportAssetProblem(path, std::to_string(skipped.count) +
                                     " malformed glyph records skipped, the first on line " +
                                     std::to_string(skipped.firstLine));
    }
    return true;
}

int textWidth(const BitmapFont& font, std::string_view text) {
    int width = 0;
    for (const char byte : text) {
        if (byte == ' ') {
            width += font.spaceWidth;
        } else if (const Glyph* glyph = drawnGlyph(font, byte)) {
            width += glyph->width();
        }
    }
    return width;
}

void drawText(const BitmapFont& font, std::string_view text, int x, int y, int horizontalAlign,
              int verticalAlign, Colour colour) {
    if (font.atlas == nullptr || font.atlas->texture == nullptr) {
        return;
    }
    // Alignment turns x into the left end: a width of 31 centred on x = 100 starts at 85, since
    // halving drops the remainder.
    if (horizontalAlign == kAlignRight) {
        x -= textWidth(font, text);
    } else if (horizontalAlign == kAlignCentre) {
        x -= textWidth(font, text) / 2;
    }
    if (verticalAlign == kAlignMiddle) {
        y -= font.lineHeight / 2;
    }
    GLTexture* texture = font.atlas->texture.get();
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
        const char byte = text[i];
        if (byte == ' ') {
            x += font.spaceWidth;
        } else if (byte == '$') {
            // "$u" raises, "$$u" lowers; the byte after a "$" (or "$$") is always consumed.
            if (i + 1 < length && text[i + 1] == '$') {
                // Steps onto the second "$", then onto the byte after it, which the loop's own
                // increment passes. Screen y grows downwards, so from y = 50 "$u" gives 47 and
                // "$$u" returns to 50. A "$" that ends the string draws nothing.
                ++i;
                if (i + 1 < length) {
                    ++i;
                    if (text[i] == 'u') {
                        y += kDollarRaise;
                    }
                }
            } else if (i + 1 < length) {
                ++i;
                if (text[i] == 'u') {
                    y -= kDollarRaise;
                }
            }
        } else if (const Glyph* glyph = drawnGlyph(font, byte)) {
            // Sizes are absolute while the atlas edges keep their order: a glyph with left 20 and
            // right 12 fills 8 units on screen and comes out mirrored.
            const int w = glyph->width();
            const int h = glyph->height();
            const int left = x + glyph->offsetX;
            const int top = y + glyph->offsetY;
            drawQuad(texture, glyph->left, glyph->top, glyph->right, glyph->bottom, left, top,
                     left + w, top + h, texture->width, texture->height, colour);
            // The pen moves by the width alone, so a glyph's offset shifts that glyph without
            // pushing the ones after it.
            x += w;
        }
    }
}
