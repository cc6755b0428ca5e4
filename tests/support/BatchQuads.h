#pragma once
// Reading back the quads that 2D drawing calls added to the batch, before it is flushed.

#include <cstdint>

struct BatchQuad {
    float left, top, right, bottom; // destination, logical units
    float u0, v0, u1, v1;           // texture coordinates of the top-left and bottom-right
    std::uint8_t red, green, blue, alpha;
};

// Quads in the batch since it was emptied.
int batchQuadCount();
// The index-th quad (drawQuad's four vertices in order).
BatchQuad batchQuad(int index);
