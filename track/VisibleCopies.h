#pragma once
// Which parts of a landscape's tile copies, and which models standing on them, one view can show,
// so that the rest is never sent to the card. Anything wholly past the fog's end is left out
// too: it would only draw the fog's white over the white the view was cleared to.
//
// Rules:
//   - Make it after the camera's setProjection and setView(0, 0) of the view.
//   - The tests are conservative: what may touch the view is kept.

#include "gfx/Vec3.h"
#include "gfx/ViewFrustum.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GHeightGrid;
class TrackCamera;

class VisibleCopies {
public:
    static constexpr int kBlockCells = 8; // a block is 8 x 8 cells of the grid

    VisibleCopies(const TrackCamera& camera, const GHeightGrid& heights);

    // The copy of the landscape at tile offset (ox, oz).
    bool tile(int ox, int oz) const;
    // Block (bj, bi) of the copy at (ox, oz).
    bool block(int ox, int oz, int bj, int bi) const;
    // A model within `radius` of `centre`.
    bool model(Vec3 centre, float radius) const { return frustum.mayShowSphere(centre, radius); }
    // Fills `out` with the grid's indices of the visible blocks of the copy at (ox, oz), in the
    // grid's order. False, with `out` left empty, when every block is visible, so that the grid's
    // own indices serve.
    bool gatherBlocks(const GHeightGrid& heights, int ox, int oz,
                      std::vector<std::uint16_t>& out) const;

private:
    ViewFrustum frustum;
    float blockWidth = 0.0f; // landscape units
    float blockDepth = 0.0f;
    float low = 0.0f; // lowest and highest ground
    float high = 0.0f;
};
