/*
 * Holds pixels in one flat byte buffer and writes to it with clipping, so callers may pass
 * positions partly or wholly outside the target. copyInto() replaces target pixels, alpha
 * included, without blending, while stampCoverage() turns a grey mask into alpha under a flat
 * colour.
 */
#include "RgbaImage.h"

#include <algorithm>

RgbaImage::RgbaImage(int width_, int height_)
    : width(width_), height(height_),
      pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void RgbaImage::copyInto(RgbaImage& target, int x, int y) const {
    // A picture 10 wide at x = -3 in a target 8 wide copies its columns 3 to 9 to target columns 0
    // to 6.
    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(width, target.width - x); // exclusive
    // Without this, a negative column count would turn into a huge byte count.
    if (firstColumn >= lastColumn) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(lastColumn - firstColumn) * 4;
    for (int row = std::max(0, -y); row < height && y + row < target.height; ++row) {
        std::copy_n(pixel(firstColumn, row), rowBytes, target.pixel(x + firstColumn, y + row));
    }
}

void RgbaImage::stampCoverage(const std::uint8_t* coverage, int coverageWidth, int coverageHeight,
                              int x, int y, const std::uint8_t colour[3]) {
    for (int row = 0; row < coverageHeight; ++row) {
        const int targetY = y + row;
        if (targetY < 0 || targetY >= height) {
            continue;
        }
        for (int column = 0; column < coverageWidth; ++column) {
            const int targetX = x + column;
            const std::uint8_t value =
                coverage[static_cast<std::size_t>(row) * coverageWidth + column];
            if (targetX < 0 || targetX >= width || value == 0) {
                continue;
            }
            std::uint8_t* target = pixel(targetX, targetY);
            target[0] = colour[0];
            target[1] = colour[1];
            target[2] = colour[2];
            // Alpha is straight, so the colour is stored at full strength and coverage goes only
            // into alpha; 120 over an existing 200 leaves 200.
            target[3] = std::max(target[3], value);
        }
    }
}

bool RgbaImage::fullyTransparent() const {
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 0) {
            return false;
        }
    }
    return true;
}
