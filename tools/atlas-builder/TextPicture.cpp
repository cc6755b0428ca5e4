/*
 * Turns a text entry into two pictures that share one set of line breaks. The words are decoded
 * and measured at both font sizes, wrapped using the wider measurement, and then drawn once per
 * scale. The font's pixel size is shared state, so each measuring or drawing pass sets it first.
 */
#include "TextPicture.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; a continuation byte in this
        // position matches none of them and gets 0.
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            codes.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte, 0x1F for two bytes and 0x0F for
        // three. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(valid ? code : kReplacement);
        // A broken sequence skips one byte only, so a good character after it survives: C3 41
        // gives U+FFFD and then "A".
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return codes;
}

int runWidth(const FontRasterizer& font, const std::u32string& codes) {
    int width = 0;
    for (const char32_t code : codes) {
        // Widths are plain sums of advances without kerning, at whatever size the font is set to,
        // which matches how the pen moves when drawing.
        width += font.advance(code);
    }
    return width;
}

struct Word {
    std::u32string codes;
    int lowWidth = 0;  // low-res pixels at the low-res size
    int highWidth = 0; // high-res pixels at the high-res size
};

// The width of a line of words in low-res units, taking the wider of the two resolutions so
// that the line fits the box at both.
int lineWidth(const std::vector<const Word*>& line, int lowSpace, int highSpace) {
    // Also keeps size() - 1 below from wrapping around for a line without words.
    if (line.empty()) {
        return 0;
    }
    int low = lowSpace * static_cast<int>(line.size() - 1);
    int high = highSpace * static_cast<int>(line.size() - 1);
    for (const Word* word : line) {
        low += word->lowWidth;
        high += word->highWidth;
    }
    // The high-res width is halved rounding up, so an odd pixel still counts: low 40 and high 83
    // give 42.
    return std::max(low, (high + 1) / 2);
}

} // namespace

bool makeTextPicture(FontRasterizer& font, const TextEntry& entry, AtlasPicture& picture,
                     std::string& error) {
    std::vector<std::vector<Word>> paragraphs;
    for (const auto& words : entry.paragraphs) {
        std::vector<Word>& paragraph = paragraphs.emplace_back();
        for (const std::string& text : words) {
            paragraph.push_back({decodeUtf8(text), 0, 0});
        }
    }

    font.setPixelSize(entry.size);
    // These low-res metrics place the lines at both scales; the high-res face's own metrics could
    // round differently and shift them.
    const int ascender = font.ascender();
    const int lineHeight = font.lineHeight();
    const int lowSpace = font.advance(' ');
    for (auto& paragraph : paragraphs) {
        for (Word& word : paragraph) {
            for (const char32_t code : word.codes) {
                // An advance of 0 stands for a missing glyph, so a letter that has no width is
                // refused too.
                if (font.advance(code) == 0) {
                    char codeName[16];
                    std::snprintf(codeName, sizeof codeName, "U+%04X", static_cast<unsigned>(code));
                    error = "text '" + entry.name + "': the font has no letter " + codeName;
                    return false;
                }
            }
            word.lowWidth = runWidth(font, word.codes);
        }
    }
    font.setPixelSize(entry.size * 2);
    const int highSpace = font.advance(' ');
    for (auto& paragraph : paragraphs) {
        for (Word& word : paragraph) {
            word.highWidth = runWidth(font, word.codes);
        }
    }

    // The lines point into `paragraphs`, which must not change from here on.
    std::vector<std::vector<const Word*>> lines;
    for (const auto& paragraph : paragraphs) {
        std::vector<const Word*> line;
        for (const Word& word : paragraph) {
            // Checking the word alone first guarantees that it fits on a fresh line, and that the
            // line closed below still holds at least one word.
            if (lineWidth({&word}, lowSpace, highSpace) > entry.boxWidth) {
                error = "text '" + entry.name + "': a word is wider than the box (" +
                        std::to_string(entry.boxWidth) + ")";
                return false;
            }
            line.push_back(&word);
            // In a box 100 wide with spaces of 5, words of 60 and 30 make 95 and stay together; a
            // following 20 would make 120, so it starts the next line.
            if (lineWidth(line, lowSpace, highSpace) > entry.boxWidth) {
                line.pop_back();
                lines.push_back(line);
                line = {&word};
            }
        }
        // An empty paragraph adds an empty line here, which shows as a blank line in the picture.
        lines.push_back(line);
    }
    const int neededHeight = static_cast<int>(lines.size()) * lineHeight;
    if (neededHeight > entry.boxHeight) {
        error = "text '" + entry.name + "': " + std::to_string(lines.size()) + " lines need " +
                std::to_string(neededHeight) + " pixels, the box is " +
                std::to_string(entry.boxHeight) + " high";
        return false;
    }

    picture.name = entry.name;
    picture.width = entry.boxWidth;
    picture.height = entry.boxHeight;
    GlyphMask glyph;
    for (const int scale : {1, 2}) {
        RgbaImage& image = scale == 1 ? picture.low : picture.high;
        image = RgbaImage(entry.boxWidth * scale, entry.boxHeight * scale);
        font.setPixelSize(entry.size * scale);
        const int space = scale == 1 ? lowSpace : highSpace;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int width = lines[i].empty() ? 0 : space * static_cast<int>(lines[i].size() - 1);
            for (const Word* word : lines[i]) {
                width += scale == 1 ? word->lowWidth : word->highWidth;
            }
            // The remainder cannot be negative, because wrapping already held the line to the box
            // at both scales.
            int pen = entry.centred ? (image.width - width) / 2 : 0;
            // Scaling the low-res position keeps lines aligned across both pictures: line height
            // 20 and ascender 15 put the second baseline at 35 and at 70.
            const int baseline = scale * (static_cast<int>(i) * lineHeight + ascender);
            for (const Word* word : lines[i]) {
                for (const char32_t code : word->codes) {
                    if (font.render(code, glyph)) {
                        image.stampCoverage(glyph.coverage.data(), glyph.width, glyph.rows,
                                            pen + glyph.left, baseline - glyph.top,
                                            entry.colour.data());
                        pen += glyph.advance;
                    }
                }
                // The space after the last word has no effect, as the pen starts afresh on each
                // line.
                pen += space;
            }
        }
    }
    return true;
}
