#pragma once
// A list of triangles of a vehicle's half mesh, three vertex indices each. A model has one
// group in practice.

#include "platform/UntouchedZeroAllocator.h"
#include "vehicle/VehicleBody.h"

#include <cstdint>
#include <vector>

struct TriangleGroup {
    static constexpr std::int32_t kDefaultCapacity = VehicleBody::kMaxTriangles;
    // Room for the whole capacity, costing memory only where triangles are written.
    using IndexArray = std::vector<std::uint16_t, UntouchedZeroAllocator<std::uint16_t>>;

    explicit TriangleGroup(std::int32_t capacity = kDefaultCapacity)
        : indices(static_cast<std::size_t>(capacity) * 3), triangleCapacity(capacity) {}

    IndexArray indices;             // three vertex indices per triangle, 3 x capacity
    std::int32_t triangleCount = 0; // triangles in use
    std::int32_t reserved = 0;      // not used
    std::int32_t triangleCapacity;  // room for this many triangles
    std::int32_t writeIndex = 0;    // where the next triangle goes; moves with the count
};
