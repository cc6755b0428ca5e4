#pragma once
// A picture in memory for the atlas builder: straight (not premultiplied) RGBA, 8 bits per
// channel, top row first. Everything the builder renders becomes one of these before it is
// copied into the atlas images.

#include <cstdint>
#include <vector>

class RgbaImage {
public:
    RgbaImage() = default;
    // A fully transparent picture of width x height pixels.
    RgbaImage(int width, int height);

    std::uint8_t* pixel(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    // Copies this picture into `target` with its top-left corner at (x, y); what falls outside
    // the target is cut off.
    void copyInto(RgbaImage& target, int x, int y) const;
    // Paints `colour` where `coverage` (a coverageWidth x coverageHeight grey mask, 0..255,
    // top row first) is set, with its top-left corner at (x, y); overlapping glyphs keep the
    // larger coverage. What falls outside is cut off.
    void stampCoverage(const std::uint8_t* coverage, int coverageWidth, int coverageHeight, int x,
                       int y, const std::uint8_t colour[3]);
    // True when every pixel has alpha 0.
    bool fullyTransparent() const;

    int width = 0;                    // pixels
    int height = 0;                   // pixels
    std::vector<std::uint8_t> pixels; // width x height x 4 bytes
};
