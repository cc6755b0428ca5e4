/*
 * Decodes quads from the batch's vertex arrays, where four vertices make one quad.
 */
#include "support/BatchQuads.h"

#include "ui/QuadBatch.h"

int batchQuadCount() {
    return quadBatch().vertexCount / 4;
}

BatchQuad batchQuad(int index) {
    const QuadBatch& batch = quadBatch();
    // Quad 2 spans vertices 8 to 11: its corners are floats 16, 17 and 22, 23, and its colour is
    // the first vertex's, from byte 32.
    const int first = index * 4;
    const int last = first + 3;
    const float* position = batch.positions.get();
    const float* uv = batch.texCoords.get();
    const std::uint8_t* colour = batch.colours.get() + first * 4;
    return {position[first * 2], position[first * 2 + 1],
            position[last * 2],  position[last * 2 + 1],
            uv[first * 2],       uv[first * 2 + 1],
            uv[last * 2],        uv[last * 2 + 1],
            colour[0],           colour[1],
            colour[2],           colour[3]};
}
