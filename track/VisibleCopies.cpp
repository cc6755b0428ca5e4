#include "track/VisibleCopies.h"

#include "track/GHeightGrid.h"
#include "track/TrackCamera.h"

#include <algorithm>

namespace {

constexpr int kIndicesPerCell = 6;

// How deep the view shows anything but fog: the fog's end, when it has a proper range.
float visibleDepth(const TrackCamera& camera) {
    constexpr float kBeyondEverything = 1.0e6f;
    const FogDistances fog = camera.fogDistances();
    return fog.end > fog.start ? fog.end : kBeyondEverything;
}

} // namespace

VisibleCopies::VisibleCopies(const TrackCamera& camera, const GHeightGrid& heights)
    : frustum(camera.projection, camera.modelView, visibleDepth(camera)),
      blockWidth(static_cast<float>(kBlockCells) / static_cast<float>(std::max(1, heights.cellsX))),
      blockDepth(static_cast<float>(kBlockCells) /
                 static_cast<float>(std::max(1, heights.cellsY))) {
    const std::vector<float>& positions = heights.positions;
    if (positions.size() >= 3) {
        low = positions[1];
        high = positions[1];
    }
    for (std::size_t i = 4; i < positions.size(); i += 3) {
        low = std::min(low, positions[i]);
        high = std::max(high, positions[i]);
    }
}

bool VisibleCopies::tile(int ox, int oz) const {
    const auto x = static_cast<float>(ox);
    const auto z = static_cast<float>(oz);
    return frustum.mayShowBox({x, low, z}, {x + 1.0f, high, z + 1.0f});
}

bool VisibleCopies::block(int ox, int oz, int bj, int bi) const {
    const float x = static_cast<float>(ox) + static_cast<float>(bj) * blockWidth;
    const float z = static_cast<float>(oz) + static_cast<float>(bi) * blockDepth;
    return frustum.mayShowBox({x, low, z}, {x + blockWidth, high, z + blockDepth});
}

bool VisibleCopies::gatherBlocks(const GHeightGrid& heights, int ox, int oz,
                                 std::vector<std::uint16_t>& out) const {
    out.clear();
    bool all = true;
    for (int bi = 0; bi * kBlockCells < heights.cellsY; ++bi) {
        for (int bj = 0; bj * kBlockCells < heights.cellsX; ++bj) {
            if (!block(ox, oz, bj, bi)) {
                all = false;
                continue;
            }
            // Each row of the block's cells is a run of the grid's indices.
            const int columns = std::min(kBlockCells, heights.cellsX - bj * kBlockCells);
            const int lastRow = std::min((bi + 1) * kBlockCells, heights.cellsY);
            for (int i = bi * kBlockCells; i < lastRow; ++i) {
                const auto first =
                    heights.indices.begin() +
                    (static_cast<std::ptrdiff_t>(i) * heights.cellsX + bj * kBlockCells) *
                        kIndicesPerCell;
                out.insert(out.end(), first, first + columns * kIndicesPerCell);
            }
        }
    }
    if (all) {
        out.clear();
    }
    return !all;
}
