/*
 * Reduces a triangle list to its distinct edges, then picks those long enough on screen to draw.
 * Collecting leaves sorted, packed keys at the front of one array; picking unpacks them and writes
 * corner pairs to another. The span handed out views that second array, so the next picking
 * overwrites it.
 */
#include "vehicle/MeshEdges.h"

#include <algorithm>

MeshEdges::MeshEdges(int maxTriangles)
    : keys(static_cast<std::size_t>(std::max(maxTriangles, 0)) * 3), corners(keys.size() * 2) {}

void MeshEdges::collect(std::span<const std::uint16_t> indices, int triangleCount) {
    // The smallest count wins, so triangles beyond the index list or the room in `keys` are
    // ignored.
    const std::size_t triangles = std::min({static_cast<std::size_t>(std::max(triangleCount, 0)),
                                            indices.size() / 3, keys.size() / 3});
    std::size_t n = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint16_t* corner = &indices[t * 3];
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t p = corner[e];
            const std::uint32_t q = corner[(e + 1) % 3];
            if (p != q) {
                // The smaller corner goes in the high half, so that neighbouring triangles give
                // one key: 7 to 2 and 2 to 7 both make 131079.
                keys[n++] = std::min(p, q) << 16 | std::max(p, q);
            }
        }
    }
    std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
    edgeCount = static_cast<int>(
        std::unique(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n)) - keys.begin());
}

std::span<const std::uint16_t> MeshEdges::linesLongerThan(std::span<const Point2> points,
                                                          float minLength) {
    const float minSquared = minLength * minLength;
    std::size_t n = 0;
    for (int i = 0; i < edgeCount; ++i) {
        const Edge edge = at(i);
        // `b` is the larger corner, so this test covers `a` too.
        if (static_cast<std::size_t>(edge.b) >= points.size()) {
            continue;
        }
        const Point2 p = points[static_cast<std::size_t>(edge.a)];
        const Point2 q = points[static_cast<std::size_t>(edge.b)];
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        // Squares save the root; with a minimum of 5, an edge of 3 by 4 is left out.
        if (dx * dx + dy * dy > minSquared) {
            corners[n++] = static_cast<std::uint16_t>(edge.a);
            corners[n++] = static_cast<std::uint16_t>(edge.b);
        }
    }
    return {corners.data(), n};
}

MeshEdges::Edge MeshEdges::at(int i) const {
    const std::uint32_t key = keys[static_cast<std::size_t>(i)];
    return {static_cast<int>(key >> 16), static_cast<int>(key & 0xFFFF)};
}
