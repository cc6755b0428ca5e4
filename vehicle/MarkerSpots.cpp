/*
 * Keeps one bit for each spot of a rectangle, telling the first marker at a spot from later ones.
 * The rectangle must be covered before spots are marked, and clearing starts afresh over the same
 * one.
 */
#include "vehicle/MarkerSpots.h"

#include <algorithm>

namespace {

std::size_t spotCount(const ViewportRect& rect) {
    return static_cast<std::size_t>(std::max(0, rect.right - rect.left)) *
           static_cast<std::size_t>(std::max(0, rect.bottom - rect.top));
}

} // namespace

void MarkerSpots::cover(const ViewportRect& rect) {
    area = rect;
    const std::size_t words = (spotCount(rect) + 63) / 64;
    if (bits.size() < words) {
        bits.resize(words);
    }
    clear();
}

void MarkerSpots::clear() {
    std::fill_n(bits.begin(), (spotCount(area) + 63) / 64, 0);
}

bool MarkerSpots::mark(int x, int y) {
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
        return true;
    }
    // In a rectangle 100 wide, 5 across and 2 down is spot 205: bit 13 of word 3.
    const std::size_t spot =
        static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.right - area.left) +
        static_cast<std::size_t>(x - area.left);
    std::uint64_t& word = bits[spot / 64];
    const std::uint64_t bit = std::uint64_t{1} << (spot % 64);
    const bool fresh = (word & bit) == 0;
    word |= bit;
    return fresh;
}
