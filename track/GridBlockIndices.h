#pragma once
// The triangles of one block of a height grid at a coarser level of detail, for views in which
// its cells are only a few pixels wide. A coarse cell spans `step` x `step` cells and takes the
// grid's own vertices at its corners, so the heights there are exact. Along a side where the
// neighbouring block is drawn finer, the cells take every vertex that neighbour uses (a fan
// from the coarse cell's centre), so that blocks of different levels meet without cracks.
//
// Rules:
//   - Steps are 1, 2, 4 or 8 and divide VisibleCopies::kBlockCells; a side's step divides the
//     block's step. Step 1 gives the grid's own triangles.
//   - Triangles wind as the grid's own do; nothing is allocated while `out` has room (a block
//     never needs more indices at a coarser level than at full detail).

#include <cstdint>
#include <vector>

class GHeightGrid;

// How finely one block is drawn: the size of its cells and of the vertex spacing along each
// side, in grid cells.
struct BlockDetail {
    int step = 1;
    int northStep = 1; // the side at the block's first row (smallest z)
    int southStep = 1; // the side at its last row
    int westStep = 1;  // the side at its first column (smallest x)
    int eastStep = 1;  // the side at its last column
};

// Appends the indices of block (bj, bi) (blocks of VisibleCopies::kBlockCells cells a side) at
// the given detail.
void appendBlockIndices(const GHeightGrid& grid, int bj, int bi, const BlockDetail& detail,
                        std::vector<std::uint16_t>& out);
