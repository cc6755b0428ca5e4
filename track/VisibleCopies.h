#pragma once
// Which parts of a landscape's tile copies, and which models standing on them, one view can show,
// so that the rest is never sent to the card, and how finely each shown block needs to be drawn.
// Anything wholly past the fog's end is left out too: it would only draw the fog's white over
// the white the view was cleared to.
//
// Level of detail: a block whose cells appear only a few pixels wide, or whose coarser surface
// strays from the grid's by less than half a pixel, is drawn with coarser cells
// (GridBlockIndices). The step of a block depends only on where it lies in the landscape, so the
// two blocks on either side of an edge, in one copy or in neighbouring copies, agree on the
// vertices along it.
//
// Rules:
//   - Make it after the camera's setProjection and setView(0, 0) of the view.
//   - The tests are conservative: what may touch the view is kept.

#include "gfx/Vec3.h"
#include "gfx/ViewFrustum.h"
#include "track/GHeightGrid.h"
#include "track/GridBlockIndices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CoarseBlockErrors;
class TrackCamera;

// How finely a view needs its landscape.
struct LandscapeDetail {
    // Window pixels one landscape unit across the view covers at unit depth; 0 keeps every
    // block at full detail.
    float focalPixels = 0.0f;
    // The copy the camera stands on keeps every cell (the editor and the race look closely).
    bool fullBaseTile = true;
    // How far the grid's coarser levels stray from its surface; without them only the size of
    // the cells and the block's height range choose coarser levels.
    const CoarseBlockErrors* errors = nullptr;
};

class VisibleCopies {
public:
    static constexpr int kBlockCells = 8; // a block is 8 x 8 cells of the grid
    static constexpr int kMaxStep = 8;    // the coarsest cells: a whole block
    // The widest a coarse cell may appear, and the most a coarser surface may move the
    // landscape, in window pixels.
    static constexpr float kCoarseCellPixels = 8.0f;
    static constexpr float kSurfaceErrorPixels = 0.5f;

    VisibleCopies(const TrackCamera& camera, const GHeightGrid& heights,
                  const LandscapeDetail& detail = {});

    // The copy of the landscape at tile offset (ox, oz), or anything drawn within `margin` of
    // it (rings reaching over its edge, hatching lifted above the ground).
    bool tile(int ox, int oz, float margin = 0.0f) const;
    // Block (bj, bi) of the copy at (ox, oz).
    bool block(int ox, int oz, int bj, int bi) const;
    // Anything lying on the ground within `radius` of the landscape point (x, z), with x and z
    // counted from the base copy (rings drawn on the ground).
    bool ground(float x, float z, float radius) const {
        return frustum.mayShowBox({x - radius, low, z - radius}, {x + radius, high, z + radius});
    }
    // A model within `radius` of `centre`.
    bool model(Vec3 centre, float radius) const { return frustum.mayShowSphere(centre, radius); }
    // The cell step of block (bj, bi) of the copy at (ox, oz), and the steps along its sides.
    BlockDetail blockDetail(int ox, int oz, int bj, int bi) const;
    // Fills `out` with the indices of the visible blocks of the copy at (ox, oz), each at its
    // detail. False, with `out` left empty, when every block is visible at full detail, so that
    // the grid's own indices serve.
    bool gatherBlocks(const GHeightGrid& heights, int ox, int oz,
                      std::vector<std::uint16_t>& out) const;

private:
    static constexpr int kMaxBlocksPerSide = (GHeightGrid::kCells + kBlockCells - 1) / kBlockCells;

    // Lowest and highest ground of one block.
    struct BlockHeights {
        float low = 0.0f;
        float high = 0.0f;
    };

    // The step of the block at (gx, gz) counted in blocks from the base copy's first block.
    int stepAt(int gx, int gz) const;
    const BlockHeights& heightsOf(int bj, int bi) const {
        return blockHeights[static_cast<std::size_t>(bi * kMaxBlocksPerSide + bj)];
    }

    ViewFrustum frustum;
    // The view's eye-space z as a function of a point: weights of x, y, z and the constant.
    std::array<float, 4> depthRow{};
    LandscapeDetail detail;
    bool wraps = false;
    int maxStep = kMaxStep; // the coarsest step that divides the grid's cells
    int blocksX = 0;
    int blocksZ = 0;
    float blockWidth = 0.0f; // landscape units
    float blockDepth = 0.0f;
    float cellSize = 0.0f; // the wider of a cell's two sides
    float low = 0.0f;      // lowest and highest ground of the whole grid
    float high = 0.0f;
    std::array<BlockHeights, kMaxBlocksPerSide * kMaxBlocksPerSide> blockHeights{};
};
