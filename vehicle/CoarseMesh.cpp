#include "vehicle/CoarseMesh.h"

#include "vehicle/G3DModelProject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

constexpr int kCells = CoarseMesh::kCellsAcross * CoarseMesh::kCellsAcross * CoarseMesh::kCellsDeep;
static_assert(kCells <= 65536, "cell vertices are indexed with 16 bits");

// Mixes 32-bit words into a 64-bit fingerprint; any change of a word changes it in practice.
class Fingerprint {
public:
    void add(std::uint32_t word) {
        value = (value ^ word) * 0x100000001b3ULL;
        value ^= value >> 29;
    }
    void add(float f) { add(std::bit_cast<std::uint32_t>(f)); }
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

std::uint64_t meshFingerprint(const G3DModelProject& model) {
    Fingerprint print;
    print.add(static_cast<std::uint32_t>(model.vertexCount));
    for (int i = 0; i < model.vertexCount; ++i) {
        const Vec3& v = model.vertices[static_cast<std::size_t>(i)];
        print.add(v.x);
        print.add(v.y);
        print.add(v.z);
    }
    for (const std::unique_ptr<TriangleGroup>& group : model.triangleGroups) {
        print.add(static_cast<std::uint32_t>(group->triangleCount));
        const std::size_t count = static_cast<std::size_t>(group->triangleCount) * 3;
        for (std::size_t k = 0; k < count && k < group->indices.size(); ++k) {
            print.add(static_cast<std::uint32_t>(group->indices[k]));
        }
    }
    return print.value;
}

// The cell along one axis of a value in [low, low + extent].
int cellAlong(float value, float low, float extent, int cells) {
    if (!(extent > 0.0f)) {
        return 0;
    }
    const auto cell =
        static_cast<int>(std::floor((value - low) / extent * static_cast<float>(cells)));
    return std::clamp(cell, 0, cells - 1);
}

// A triangle of cell vertices, with its corners also sorted so that duplicates meet.
struct CellTriangle {
    std::array<std::uint16_t, 3> sorted;
    std::array<std::uint16_t, 3> corners; // in the model's winding
};

// Calls `use` with the corners of every triangle whose indices are all vertices of the model.
template <typename Use>
void forEachTriangle(const G3DModelProject& model, Use use) {
    for (const std::unique_ptr<TriangleGroup>& group : model.triangleGroups) {
        const std::size_t count =
            std::min(static_cast<std::size_t>(std::max(0, group->triangleCount)) * 3,
                     group->indices.size()) /
            3;
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint16_t* corner = &group->indices[t * 3];
            if (corner[0] < model.vertexCount && corner[1] < model.vertexCount &&
                corner[2] < model.vertexCount) {
                use(corner);
            }
        }
    }
}

} // namespace

bool CoarseMesh::update(const G3DModelProject& model) {
    if (made && meshFingerprint(model) == fingerprint) {
        return false;
    }
    build(model);
    return true;
}

void CoarseMesh::build(const G3DModelProject& model) {
    vertices.clear();
    indices.clear();
    made = true;
    fingerprint = meshFingerprint(model);

    // The bounding box of the vertices the triangles use.
    Vec3 low{0.0f, 0.0f, 0.0f};
    Vec3 high{0.0f, 0.0f, 0.0f};
    bool any = false;
    forEachTriangle(model, [&](const std::uint16_t* corner) {
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = model.vertices[corner[k]];
            low = any ? Vec3{std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)} : v;
            high =
                any ? Vec3{std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)} : v;
            any = true;
        }
    });
    if (!any) {
        return;
    }
    const Vec3 extent = high - low;
    const auto cellOf = [&](const Vec3& v) {
        const int cx = cellAlong(v.x, low.x, extent.x, kCellsAcross);
        const int cy = cellAlong(v.y, low.y, extent.y, kCellsAcross);
        const int cz = cellAlong(v.z, low.z, extent.z, kCellsDeep);
        return (cz * kCellsAcross + cy) * kCellsAcross + cx;
    };

    // Each occupied cell's vertex: the mean of the model's vertices in it, on the mirror plane
    // when one of them is. A vertex used by several triangles counts once for each, which
    // leans the mean towards where the mesh is dense.
    struct Cell {
        Vec3 sum;
        int count = 0;
        bool onPlane = false;
        int vertex = -1; // index in `vertices`
    };
    std::vector<Cell> cells(kCells);
    forEachTriangle(model, [&](const std::uint16_t* corner) {
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = model.vertices[corner[k]];
            Cell& cell = cells[static_cast<std::size_t>(cellOf(v))];
            cell.sum = cell.sum + v;
            ++cell.count;
            cell.onPlane = cell.onPlane || v.z <= 0.0f;
        }
    });
    for (Cell& cell : cells) {
        if (cell.count == 0) {
            continue;
        }
        Vec3 mean = cell.sum * (1.0f / static_cast<float>(cell.count));
        if (cell.onPlane) {
            mean.z = 0.0f;
        }
        cell.vertex = static_cast<int>(vertices.size());
        vertices.push_back(mean);
    }

    // The triangles whose corners fall into three different cells, each once.
    std::vector<CellTriangle> kept;
    forEachTriangle(model, [&](const std::uint16_t* corner) {
        std::array<std::uint16_t, 3> c{};
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = model.vertices[corner[k]];
            c[static_cast<std::size_t>(k)] =
                static_cast<std::uint16_t>(cells[static_cast<std::size_t>(cellOf(v))].vertex);
        }
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            return;
        }
        std::array<std::uint16_t, 3> sorted = c;
        std::sort(sorted.begin(), sorted.end());
        kept.push_back({sorted, c});
    });
    std::sort(kept.begin(), kept.end(),
              [](const CellTriangle& a, const CellTriangle& b) { return a.sorted < b.sorted; });
    const auto end =
        std::unique(kept.begin(), kept.end(), [](const CellTriangle& a, const CellTriangle& b) {
            return a.sorted == b.sorted;
        });
    indices.reserve(static_cast<std::size_t>(end - kept.begin()) * 3);
    for (auto t = kept.begin(); t != end; ++t) {
        indices.insert(indices.end(), t->corners.begin(), t->corners.end());
    }
}
