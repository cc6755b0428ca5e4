#pragma once
// The edges of a list of triangles, each once. Two triangles that share an edge would otherwise
// draw it twice: twice the work for the outline views, and a darker line inside the model than
// on its rim.
//
// Rules:
//   - An edge is the same whichever way round its corners come; an edge whose two corners are
//     one point is left out (it has no length to draw).
//   - The list is sorted by its first corner, then its second, the smaller corner first.
//   - The scratch is allocated once, for three edges of every triangle of the largest group:
//     neither collect() nor linesLongerThan() allocates.
//   - linesLongerThan() gives the edges as pairs of 16-bit corners, ready to be drawn as lines
//     in one call over the points' screen positions; the edges too short to be seen are left
//     out there.

#include "ui/Drawing.h"

#include <cstdint>
#include <span>
#include <vector>

class MeshEdges {
public:
    struct Edge {
        int a = 0; // the smaller corner
        int b = 0;
    };

    explicit MeshEdges(int maxTriangles);

    // Refills the list from the first `triangleCount` triangles of `indices`, three corners
    // each; triangles beyond the scratch or the indices are left out.
    void collect(std::span<const std::uint16_t> indices, int triangleCount);
    int count() const { return edgeCount; }
    Edge at(int i) const;
    // The edges whose corners lie more than `minLength` apart in `points` (a position for each
    // corner), two corners each, in the list's order; an edge with a corner beyond `points` is
    // left out. Valid until the next call.
    std::span<const std::uint16_t> linesLongerThan(std::span<const Point2> points, float minLength);

private:
    std::vector<std::uint32_t> keys;    // smaller corner << 16 | larger corner
    std::vector<std::uint16_t> corners; // two for each edge kept by linesLongerThan
    int edgeCount = 0;
};
