#include "track/VisibleCopies.h"

#include "track/CoarseBlockErrors.h"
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

// a / b rounded down, for negative a too.
int floorDivide(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

VisibleCopies::VisibleCopies(const TrackCamera& camera, const GHeightGrid& heights,
                             const LandscapeDetail& viewDetail)
    : frustum(camera.projection, camera.modelView, visibleDepth(camera)),
      depthRow{camera.modelView[2], camera.modelView[6], camera.modelView[10],
               camera.modelView[14]},
      detail(viewDetail), wraps(heights.wrap),
      blocksX(std::clamp((heights.cellsX + kBlockCells - 1) / kBlockCells, 1, kMaxBlocksPerSide)),
      blocksZ(std::clamp((heights.cellsY + kBlockCells - 1) / kBlockCells, 1, kMaxBlocksPerSide)),
      blockWidth(static_cast<float>(kBlockCells) / static_cast<float>(std::max(1, heights.cellsX))),
      blockDepth(static_cast<float>(kBlockCells) / static_cast<float>(std::max(1, heights.cellsY))),
      cellSize(1.0f / static_cast<float>(std::max(1, std::min(heights.cellsX, heights.cellsY)))) {
    // Coarse cells must tile every block exactly.
    while (maxStep > 1 && (heights.cellsX % maxStep != 0 || heights.cellsY % maxStep != 0)) {
        maxStep /= 2;
    }
    const std::vector<float>& positions = heights.positions;
    if (positions.size() < static_cast<std::size_t>(heights.vertsX) * heights.vertsY * 3) {
        // A grid without its vertices draws nothing; keep every block at full detail.
        detail.focalPixels = 0.0f;
        return;
    }
    // Each block's heights over its cells' corners, the vertices it shares with its neighbours
    // included.
    for (int bi = 0; bi < blocksZ; ++bi) {
        for (int bj = 0; bj < blocksX; ++bj) {
            BlockHeights& block =
                blockHeights[static_cast<std::size_t>(bi * kMaxBlocksPerSide + bj)];
            const auto heightAt = [&](int j, int i) {
                return positions[static_cast<std::size_t>(j + i * heights.vertsX) * 3 + 1];
            };
            block.low = block.high = heightAt(bj * kBlockCells, bi * kBlockCells);
            const int lastI = std::min((bi + 1) * kBlockCells, heights.vertsY - 1);
            const int lastJ = std::min((bj + 1) * kBlockCells, heights.vertsX - 1);
            for (int i = bi * kBlockCells; i <= lastI; ++i) {
                for (int j = bj * kBlockCells; j <= lastJ; ++j) {
                    const float h = heightAt(j, i);
                    block.low = std::min(block.low, h);
                    block.high = std::max(block.high, h);
                }
            }
        }
    }
    low = heightsOf(0, 0).low;
    high = heightsOf(0, 0).high;
    for (int bi = 0; bi < blocksZ; ++bi) {
        for (int bj = 0; bj < blocksX; ++bj) {
            low = std::min(low, heightsOf(bj, bi).low);
            high = std::max(high, heightsOf(bj, bi).high);
        }
    }
}

bool VisibleCopies::tile(int ox, int oz, float margin) const {
    const auto x = static_cast<float>(ox);
    const auto z = static_cast<float>(oz);
    return frustum.mayShowBox({x - margin, low - margin, z - margin},
                              {x + 1.0f + margin, high + margin, z + 1.0f + margin});
}

bool VisibleCopies::block(int ox, int oz, int bj, int bi) const {
    const float x = static_cast<float>(ox) + static_cast<float>(bj) * blockWidth;
    const float z = static_cast<float>(oz) + static_cast<float>(bi) * blockDepth;
    const BlockHeights& h = heightsOf(bj, bi);
    return frustum.mayShowBox({x, h.low, z}, {x + blockWidth, h.high, z + blockDepth});
}

int VisibleCopies::stepAt(int gx, int gz) const {
    const int ox = floorDivide(gx, blocksX);
    const int oz = floorDivide(gz, blocksZ);
    if (detail.focalPixels <= 0.0f || (detail.fullBaseTile && ox == 0 && oz == 0)) {
        return 1;
    }
    const int bj = gx - ox * blocksX;
    const int bi = gz - oz * blocksZ;
    const BlockHeights& h = heightsOf(bj, bi);
    const float x = static_cast<float>(ox) + static_cast<float>(bj) * blockWidth;
    const float z = static_cast<float>(oz) + static_cast<float>(bi) * blockDepth;
    // The depth of the block's nearest point in front of the eye: a length across the view
    // there covers focalPixels / depth pixels, and nothing of the block appears larger.
    const auto nearestEnd = [](float weight, float low, float high) {
        return weight > 0.0f ? high : low;
    };
    const float depth = -(depthRow[0] * nearestEnd(depthRow[0], x, x + blockWidth) +
                          depthRow[1] * nearestEnd(depthRow[1], h.low, h.high) +
                          depthRow[2] * nearestEnd(depthRow[2], z, z + blockDepth) + depthRow[3]);
    // Near the eye's plane, or behind it, nothing is small.
    constexpr float kNearest = 1.0e-4f;
    if (depth < kNearest) {
        return 1;
    }
    const float pixelsPerUnit = detail.focalPixels / depth;
    // Any surface through the block's own vertices stays between its lowest and highest ground.
    if ((h.high - h.low) * pixelsPerUnit <= kSurfaceErrorPixels) {
        return maxStep;
    }
    int step = 1;
    while (step < maxStep &&
           2.0f * static_cast<float>(step) * cellSize * pixelsPerUnit <= kCoarseCellPixels) {
        step *= 2;
    }
    if (detail.errors != nullptr) {
        for (int coarser = maxStep; coarser > step; coarser /= 2) {
            if (detail.errors->error(bj, bi, coarser) * pixelsPerUnit <= kSurfaceErrorPixels) {
                return coarser;
            }
        }
    }
    return step;
}

BlockDetail VisibleCopies::blockDetail(int ox, int oz, int bj, int bi) const {
    const int gx = ox * blocksX + bj;
    const int gz = oz * blocksZ + bi;
    const int step = stepAt(gx, gz);
    BlockDetail result{step, step, step, step, step};
    if (step == 1) {
        return result;
    }
    // A side follows the finer of the two blocks along it; a grid that does not repeat has no
    // neighbour past its border.
    const auto side = [&](int nx, int nz) {
        const bool beyond = nx < 0 || nz < 0 || nx >= blocksX || nz >= blocksZ;
        const int neighbourX = ox * blocksX + nx;
        const int neighbourZ = oz * blocksZ + nz;
        return (beyond && !wraps) ? step : std::min(step, stepAt(neighbourX, neighbourZ));
    };
    result.northStep = side(bj, bi - 1);
    result.southStep = side(bj, bi + 1);
    result.westStep = side(bj - 1, bi);
    result.eastStep = side(bj + 1, bi);
    return result;
}

bool VisibleCopies::gatherBlocks(const GHeightGrid& heights, int ox, int oz,
                                 std::vector<std::uint16_t>& out) const {
    out.clear();
    bool everyBlockFull = true;
    for (int bi = 0; bi < blocksZ; ++bi) {
        for (int bj = 0; bj < blocksX; ++bj) {
            if (!block(ox, oz, bj, bi)) {
                everyBlockFull = false;
                continue;
            }
            const BlockDetail blockDetail = this->blockDetail(ox, oz, bj, bi);
            if (blockDetail.step > 1) {
                everyBlockFull = false;
                appendBlockIndices(heights, bj, bi, blockDetail, out);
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
    if (everyBlockFull) {
        out.clear();
    }
    return !everyBlockFull;
}
