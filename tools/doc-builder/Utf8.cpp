/*
 * Decodes UTF-8 strictly, one sequence at a time. Both public functions step through the text with
 * decodeAt(), so they agree on what is well formed; one reports the first bad offset, the other
 * passes on the values.
 */
#include "Utf8.h"

namespace {

// Length and value of the sequence at `offset`, or a length of 0 when it is malformed.
struct Decoded {
    std::size_t length = 0;
    char32_t value = 0;
};

// The offset must lie inside the text, since the lead byte is read unchecked.
Decoded decodeAt(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0; // the lowest value this length may carry; below it is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    // Catches a sequence cut off by the end of the text before its missing bytes are read.
    if (text.size() - offset < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // C0 80, for example, decodes to 0, below the 0x80 that two bytes must reach.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {length, value};
}

} // namespace

std::optional<std::size_t> findMalformedUtf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const Decoded decoded = decodeAt(text, offset);
        if (decoded.length == 0) {
            return offset;
        }
        offset += decoded.length;
    }
    return std::nullopt;
}

void forEachCodePoint(std::string_view text, const std::function<void(char32_t)>& visit) {
    for (std::size_t offset = 0; offset < text.size();) {
        const Decoded decoded = decodeAt(text, offset);
        // Stops quietly at a malformed sequence, so callers should check the text with
        // findMalformedUtf8() first.
        if (decoded.length == 0) {
            return;
        }
        visit(decoded.value);
        offset += decoded.length;
    }
}
