#pragma once
// A drawing colour: red, green and blue (0..255) and a transparency (0 opaque .. 255 invisible).
// Vertex colours built from a Colour carry alpha = 255 - transparency.

#include <cstdint>

struct Colour {
    int red = 255;
    int green = 255;
    int blue = 255;
    int transparency = 0; // 0 = opaque, 255 = invisible

    // The vertex alpha: the complement of the low byte of the transparency.
    std::uint8_t alpha() const { return static_cast<std::uint8_t>(~transparency & 0xFF); }
};

// Red, green, blue and alpha of one vertex, as the batch stores it.
struct VertexColour {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    std::uint8_t alpha = 255;
};

// The vertex colour of `colour` with the given alpha.
inline VertexColour vertexColour(Colour colour, std::uint8_t alpha) {
    return {static_cast<std::uint8_t>(colour.red), static_cast<std::uint8_t>(colour.green),
            static_cast<std::uint8_t>(colour.blue), alpha};
}

inline constexpr Colour kOpaqueWhite{255, 255, 255, 0};
inline constexpr Colour kOpaqueBlack{0, 0, 0, 0};
// The program's accent for what is chosen.
inline constexpr Colour kAccentOrange{255, 100, 0, 0};
