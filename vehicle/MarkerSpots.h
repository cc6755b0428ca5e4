#pragma once
// Which spots of a view already hold a point's marker in the frame being drawn. Points often
// fall on the same spot of a flat view (a row seen end on, points placed at one depth seen from
// above); the same marker drawn again there changes nothing but the darkness of its soft rim,
// and costs the renderer as much as the first.
//
// Rules:
//   - A spot is a logical unit of the covered rectangle; a spot outside it is never marked, so
//     that a marker partly in the view is always drawn.
//   - cover() sizes the bits for the rectangle (at layout; they only ever grow); clear() and
//     mark() never allocate.

#include "ui/QuadBatch.h"

#include <cstdint>
#include <vector>

class MarkerSpots {
public:
    // Covers the rectangle and forgets every spot.
    void cover(const ViewportRect& rect);
    // Forgets every spot.
    void clear();
    // Marks the spot; false when it was marked already since the last clear (never for a spot
    // outside the rectangle).
    bool mark(int x, int y);

private:
    ViewportRect area;
    std::vector<std::uint64_t> bits; // row by row, one bit a spot
};
