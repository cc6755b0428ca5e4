#pragma once
// Just enough UTF-8 for the guide's source: checking it, and walking its code points.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// The byte offset of the first malformed sequence (overlong forms, surrogates and values past
// U+10FFFF count as malformed), or nothing when the whole text is well formed.
std::optional<std::size_t> findMalformedUtf8(std::string_view text);

// Calls `visit` with every code point of well-formed UTF-8 text, in order.
void forEachCodePoint(std::string_view text, const std::function<void(char32_t)>& visit);
