#pragma once
// How far each block's coarser levels of detail (GridBlockIndices) stray from the grid's own
// surface: for every block and coarse step, the largest height difference at a grid vertex
// between the full grid and any way the block's coarse cells can be cut (the plain split, or a
// fan along sides that follow finer neighbours). A view may draw a block coarser wherever that
// difference stays under half a pixel on the screen. Worked out again only when the heights
// change, so that a frame of unchanged landscapes pays only for the comparison.
//
// Rules:
//   - Blocks are VisibleCopies::kBlockCells cells a side; steps are 2, 4 and 8, and a step that
//     does not divide the grid's cells has no bound (never drawn).

#include <array>
#include <vector>

class GHeightGrid;

class CoarseBlockErrors {
public:
    static constexpr int kSteps = 3; // steps 2, 4 and 8

    // Works the bounds out again unless `grid` has the heights they were made from.
    void update(const GHeightGrid& grid);
    // The bound for block (bj, bi) drawn at `step` (2, 4 or 8), in landscape units; 0 for
    // step 1, infinity for a step or block the grid does not have.
    float error(int bj, int bi, int step) const;

private:
    std::vector<float> heightsSeen; // the heights of the last update, row by row
    int vertsX = 0;                 // the grid's vertex counts at the last update
    int vertsY = 0;
    int blocksX = 0;
    int blocksZ = 0;
    std::vector<std::array<float, kSteps>> errors; // by block, row by row
};
