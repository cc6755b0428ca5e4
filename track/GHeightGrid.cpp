/*
 * Keeps a landscape as a square grid of vertices, x and z running from 0 to 1, and offers ways to
 * sample, sculpt, pick and store it. The heights inside positions are the one source: texture
 * coordinates and triangle indices are derived from the grid, so fillPositions runs first, then
 * computeTexCoords and buildIndices. With wrap set the landscape repeats, and its last column and
 * row are copies of the first, which setVertexHeight keeps equal. Brushes go through
 * forBrushVertices and may hand over indices outside the grid; vertexHeight and setVertexHeight
 * fold or reject them.
 */
#include "track/GHeightGrid.h"

#include "gfx/GLTexture.h"
#include "projects/ProjectStream.h"
#include "track/LandscapeBrush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// floor() as an int, kept far inside the int range whatever the input.
int floorIndex(float value) {
    const double floored = std::floor(static_cast<double>(value));
    // Written as a negated comparison so that NaN lands here too. Converting NaN or a value
    // outside the int range would be undefined behaviour, and the limit leaves room for callers to
    // add to the result.
    if (!(floored > -1.0e7)) {
        return -10000000;
    }
    return floored > 1.0e7 ? 10000000 : static_cast<int>(floored);
}

// A landscape point in grid cells: the cell (j, i) it lies in and where inside it, 0..1 each way.
struct CellPoint {
    int j;
    int i;
    float fx;
    float fz;
};

// With 64 cells x = 0.26 becomes 16.64, so cell 16 and 0.64 of the way across. A negative x =
// -0.01 becomes -0.64, which floors to cell -1 with 0.36 inside it, so the fraction still counts
// upwards.
CellPoint cellPoint(float x, float z, int cellsX, int cellsY) {
    const float X = x * static_cast<float>(cellsX);
    const float Z = z * static_cast<float>(cellsY);
    return {floorIndex(X), floorIndex(Z), X - std::floor(X), Z - std::floor(Z)};
}

int wrapIndex(int index, int count) {
    // The remainder takes the sign of index in C++: -1 % 64 is -1, which the next line turns into
    // 63. count must be positive.
    const int r = index % count;
    return r < 0 ? r + count : r;
}

// The curve runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape its slopes. It can
// overshoot: heights 0, 1, 1, 0 give 1.125 at t = 0.5.
float catmullRom(float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

// x minus its floor, kept below 1 where rounding would reach it.
float fraction(float value) {
    // A tiny negative value such as -1e-9 gives exactly 1 in float arithmetic; that is the same
    // place as 0 on a repeating landscape.
    const float f = value - std::floor(value);
    return f < 1.0f ? f : 0.0f;
}

} // namespace

GHeightGrid::GHeightGrid(bool colourRamp) : colourRamp(colourRamp) {
    // Flat and complete from the start, so that sampling an unset grid reads real vertices.
    fillPositions(0.0f);
    // Needs the vertexCount just set by fillPositions, and on a ramp grid the heights as well.
    computeTexCoords();
    buildIndices();
}

// Starts the grid over: all heights are lost and the size returns to kCells each way, but wrap
// keeps its value. The texture pointer is stored and read again by later calls of
// computeTexCoords.
void GHeightGrid::setup(GLTexture* newTexture, int left, int top, int right, int bottom,
                        float newMinHeight, float newMaxHeight) {
    texture = newTexture;
    sourceRect[0] = left;
    sourceRect[1] = top;
    sourceRect[2] = right;
    sourceRect[3] = bottom;
    sourceWidth = right - left;
    sourceHeight = bottom - top;
    minHeight = newMinHeight;
    maxHeight = newMaxHeight;
    cellsX = kCells;
    cellsY = kCells;
    cellSize[0] = 1.0f / kCells;
    cellSize[1] = 1.0f / kCells;
    vertsX = cellsX + 1;
    vertsY = cellsY + 1;
    // A ramp grid starts at half its greatest height, any other at 0. The limits and vertex counts
    // above must be set before this.
    fillPositions(colourRamp ? maxHeight * 0.5f : 0.0f);
    computeTexCoords();
    buildIndices();
}

// Stores the rectangle only; the texture coordinates follow it the next time computeTexCoords
// runs.
void GHeightGrid::setSourceRect(int width, int height) {
    sourceRect[0] = 0;
    sourceRect[1] = 0;
    sourceRect[2] = width;
    sourceRect[3] = height;
    sourceWidth = width;
    sourceHeight = height;
}

// There is one vertex more than cells each way, so the last column and row lie exactly at 1. With
// 64 cells that makes 65 * 65 = 4225 vertices, stored row by row.
void GHeightGrid::fillPositions(float height) {
    vertexCount = vertsX * vertsY;
    positions.resize(static_cast<std::size_t>(vertexCount) * 3);
    for (int i = 0; i < vertsY; ++i) {
        for (int j = 0; j < vertsX; ++j) {
            float* p = &positions[static_cast<std::size_t>(vertexIndex(j, i)) * 3];
            p[0] = static_cast<float>(j) / static_cast<float>(cellsX);
            p[1] = height;
            p[2] = static_cast<float>(i) / static_cast<float>(cellsY);
        }
    }
}

void GHeightGrid::buildIndices() {
    triangleCount = cellsX * cellsY * 2;
    indices.resize(static_cast<std::size_t>(triangleCount) * 3);
    std::size_t at = 0;
    for (int i = 0; i < cellsY; ++i) {
        for (int j = 0; j < cellsX; ++j) {
            // d is the cell's corner nearest the origin and e the one a row further on. Both
            // triangles share the diagonal from e to d + 1, and heightAt must split cells the same
            // way. The highest index of a 65 by 65 grid is 4224, which fits in 16 bits.
            const int d = vertexIndex(j, i);
            const int e = d + vertsX;
            for (int index : {d, e, d + 1, e, e + 1, d + 1}) {
                indices[at++] = static_cast<std::uint16_t>(index);
            }
        }
    }
}

void GHeightGrid::computeTexCoords() {
    // Without a usable texture the previous uvRect stays in force, which also avoids dividing by
    // zero. A rectangle from 256 to 768 on a picture 1024 wide gives 0.25 to 0.75, so the middle
    // column gets 0.5.
    if (texture != nullptr && texture->width > 0 && texture->height > 0) {
        const float w = static_cast<float>(texture->width);
        const float h = static_cast<float>(texture->height);
        uvRect[0] = static_cast<float>(sourceRect[0]) / w;
        uvRect[1] = static_cast<float>(sourceRect[1]) / h;
        uvRect[2] = static_cast<float>(sourceRect[2]) / w;
        uvRect[3] = static_cast<float>(sourceRect[3]) / h;
    }
    texCoords.resize(static_cast<std::size_t>(vertexCount) * 2);
    for (int i = 0; i < vertsY; ++i) {
        for (int j = 0; j < vertsX; ++j) {
            const int vertex = vertexIndex(j, i);
            if (colourRamp) {
                setRampTexCoord(vertex);
                continue;
            }
            const float s = static_cast<float>(j) / static_cast<float>(cellsX);
            const float t = static_cast<float>(i) / static_cast<float>(cellsY);
            texCoords[static_cast<std::size_t>(vertex) * 2] =
                uvRect[0] + s * (uvRect[2] - uvRect[0]);
            texCoords[static_cast<std::size_t>(vertex) * 2 + 1] =
                uvRect[1] + t * (uvRect[3] - uvRect[1]);
        }
    }
}

void GHeightGrid::setRampTexCoord(int vertex) {
    const int j = vertex % vertsX;
    const int i = vertex / vertsX;
    // On a wrapping grid the height is read through vertexHeight, so a vertex on the last column
    // or row takes its colour from the first and no seam shows.
    const float h = wrap ? vertexHeight(j, i) : positions[static_cast<std::size_t>(vertex) * 3 + 1];
    texCoords[static_cast<std::size_t>(vertex) * 2] = kRampU;
    texCoords[static_cast<std::size_t>(vertex) * 2 + 1] = rampV(h);
}

// Linear in the height: minHeight gives kRampVTop and maxHeight gives kRampVTop + kRampVSpan. The
// two limits must differ, since their difference is the divisor.
float GHeightGrid::rampV(float height) const {
    return kRampVTop + (height - minHeight) * kRampVSpan / (maxHeight - minHeight);
}

float GHeightGrid::vertexHeight(int j, int i) const {
    if (wrap) {
        // Folded by the number of cells, not vertices, because column 64 of a 64-cell grid is
        // column 0 again. A grid that does not wrap reads as height 0 outside its edges.
        j = wrapIndex(j, cellsX);
        i = wrapIndex(i, cellsY);
    } else if (j < 0 || j >= vertsX || i < 0 || i >= vertsY) {
        return 0.0f;
    }
    return positions[static_cast<std::size_t>(vertexIndex(j, i)) * 3 + 1];
}

void GHeightGrid::setVertexHeight(int j, int i, float height) {
    if (!wrap) {
        if (j >= 0 && j < vertsX && i >= 0 && i < vertsY) {
            positions[static_cast<std::size_t>(vertexIndex(j, i)) * 3 + 1] = height;
        }
        return;
    }
    j = wrapIndex(j, cellsX);
    i = wrapIndex(i, cellsY);
    // The last column and row repeat the first ones.
    const int columns[2] = {j, j == 0 ? cellsX : -1};
    const int rows[2] = {i, i == 0 ? cellsY : -1};
    // -1 marks a copy that does not exist. On 64 cells, vertex (0, 0) is written to all four
    // corners, (0, 5) also to (64, 5), and an inner vertex just once. Missing a copy would open a
    // crack where the landscape repeats.
    for (int column : columns) {
        for (int row : rows) {
            if (column >= 0 && row >= 0) {
                positions[static_cast<std::size_t>(vertexIndex(column, row)) * 3 + 1] = height;
            }
        }
    }
}

float GHeightGrid::heightAt(float x, float z) const {
    const auto [j, i, fx, fz] = cellPoint(x, z, cellsX, cellsY);
    const float h00 = vertexHeight(j, i);
    const float h10 = vertexHeight(j + 1, i);
    const float h01 = vertexHeight(j, i + 1);
    const float h11 = vertexHeight(j + 1, i + 1);
    // Picks the drawn triangle the point lies in and follows its plane. With h00 = 0, h10 = 0.1
    // and h01 = 0.2, the point fx = 0.5, fz = 0.25 gets 0.05 + 0.05 = 0.1. On the diagonal both
    // formulas agree, so the surface has no step there.
    if (fx + fz < 1.0f) {
        return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    }
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

// Runs a curve along x through four vertices in each of four rows, then one along z through the
// four results. It meets the grid's heights at the vertices but may rise above or dip below them
// between. The indices are folded whatever wrap says, so the reads stay inside the grid.
float GHeightGrid::smoothHeightAt(float x, float z) const {
    const auto [j, i, tx, tz] = cellPoint(x, z, cellsX, cellsY);
    float rows[4];
    for (int r = 0; r < 4; ++r) {
        const int row = wrapIndex(i - 1 + r, cellsY);
        float p[4];
        for (int c = 0; c < 4; ++c) {
            const int column = wrapIndex(j - 1 + c, cellsX);
            p[c] = positions[static_cast<std::size_t>(vertexIndex(column, row)) * 3 + 1];
        }
        rows[r] = catmullRom(p[0], p[1], p[2], p[3], tx);
    }
    return catmullRom(rows[0], rows[1], rows[2], rows[3], tz);
}

// Calls visit for the vertices closer than radius, with their distance. On a wrapping grid j and i
// are passed unfolded, so distances stay right across the seam: x = 0.02 and radius 0.1 on 64
// cells reach from column -5, which is column 59, to column 7. Up to a radius of 0.5 no vertex is
// visited twice, because its copies lie 1 apart.
template <typename Visit>
void GHeightGrid::forBrushVertices(float x, float z, float radius, Visit visit) const {
    int jStart = floorIndex((x - radius) * static_cast<float>(cellsX));
    int jEnd = floorIndex((x + radius) * static_cast<float>(cellsX)) + 1;
    int iStart = floorIndex((z - radius) * static_cast<float>(cellsY));
    int iEnd = floorIndex((z + radius) * static_cast<float>(cellsY)) + 1;
    if (!wrap) {
        jStart = std::max(jStart, 0);
        iStart = std::max(iStart, 0);
        // cellsX is the index of the last vertex, and the loops below include their end.
        jEnd = std::min(jEnd, cellsX);
        iEnd = std::min(iEnd, cellsY);
    }
    for (int i = iStart; i <= iEnd; ++i) {
        for (int j = jStart; j <= jEnd; ++j) {
            const float dz = z - static_cast<float>(i) / static_cast<float>(cellsY);
            const float dx = x - static_cast<float>(j) / static_cast<float>(cellsX);
            const float d = scalar::sqrtf(dz * dz + dx * dx);
            if (d < radius) {
                visit(j, i, d);
            }
        }
    }
}

// A positive strength digs and a negative one lifts, fading with distance by brushWeight. The
// result is held between minHeight and maxHeight.
void GHeightGrid::raise(float x, float z, float radius, float strength, bool updateRamp) {
    forBrushVertices(x, z, radius, [&](int j, int i, float d) {
        const float raised = vertexHeight(j, i) - strength * brushWeight(d, radius);
        setVertexHeight(j, i, std::max(minHeight, std::min(maxHeight, raised)));
        if (!updateRamp) {
            return;
        }
        // setRampTexCoord needs a real vertex, so the index is folded first. The copies on the
        // last column and row have texture coordinates of their own and must be refreshed too, or
        // the colours would break at the seam.
        const int column = wrap ? wrapIndex(j, cellsX) : j;
        const int row = wrap ? wrapIndex(i, cellsY) : i;
        setRampTexCoord(vertexIndex(column, row));
        if (wrap && column == 0) {
            setRampTexCoord(vertexIndex(cellsX, row));
        }
        if (wrap && row == 0) {
            setRampTexCoord(vertexIndex(column, cellsY));
        }
        if (wrap && column == 0 && row == 0) {
            setRampTexCoord(vertexIndex(cellsX, cellsY));
        }
    });
}

// Works in two passes because the mean has to come from the heights before the first of them is
// changed. Each height then moves part of the way to that weighted mean: with strength 0.1 and
// weight 1, a height of 0.2 over a mean of 0.1 becomes 0.19.
void GHeightGrid::smooth(float x, float z, float radius, float strength) {
    double weightSum = 0.0;
    double weightedHeights = 0.0;
    const auto weightAt = [radius](float d) { return brushWeight(d, radius); };
    forBrushVertices(x, z, radius, [&](int j, int i, float d) {
        const float w = weightAt(d);
        weightSum += w;
        weightedHeights += static_cast<double>(w) * vertexHeight(j, i);
    });
    // A brush that covers no vertex, or gives them no weight, has no mean to divide out.
    if (weightSum == 0.0) {
        return;
    }
    const float mean = static_cast<float>(weightedHeights / weightSum);
    forBrushVertices(x, z, radius, [&](int j, int i, float d) {
        const float w = strength * weightAt(d);
        setVertexHeight(j, i, (1.0f - w) * vertexHeight(j, i) + w * mean);
    });
}

namespace {

// Cells are picked in square blocks: only the cells of a block whose bounds the ray meets are
// tried triangle by triangle.
constexpr int kPickBlockCells = 8;
// Rounds up, so that a last partial block counts: 64 cells make 8 blocks, 65 would make 9.
constexpr int kMaxPickBlocks = (kHeightGridCells + kPickBlockCells - 1) / kPickBlockCells;
// Room around a block's bounds, landscape units: far above the rounding of a hit point, far
// below a cell's width.
constexpr double kPickBoundsMargin = 1.0e-3;

struct PickBounds {
    Vec3 low;
    Vec3 high;
};

// Whether the ray meets the box grown by the margin at or ahead of its origin (slab test).
bool rayMeetsBox(Vec3 origin, Vec3 direction, const PickBounds& box, float ox, float oz) {
    const double from[3] = {origin.x, origin.y, origin.z};
    const double along[3] = {direction.x, direction.y, direction.z};
    const double low[3] = {static_cast<double>(box.low.x) + ox, box.low.y,
                           static_cast<double>(box.low.z) + oz};
    const double high[3] = {static_cast<double>(box.high.x) + ox, box.high.y,
                            static_cast<double>(box.high.z) + oz};
    // enter and leave are the stretch of the ray inside all the slabs seen so far. Starting at 0
    // drops boxes wholly behind the origin. From height 1 going down 1 per unit, a slab from 0 to
    // 0.2 is crossed between 0.8 and 1, the margin aside.
    double enter = 0.0;
    double leave = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const double a = low[axis] - kPickBoundsMargin;
        const double b = high[axis] + kPickBoundsMargin;
        // A ray parallel to this slab never crosses its faces: it is inside for its whole length
        // or not at all. Dividing by zero here could give NaN and spoil the comparisons.
        if (along[axis] == 0.0) {
            if (from[axis] < a || from[axis] > b) {
                return false;
            }
            continue;
        }
        const double ta = (a - from[axis]) / along[axis];
        const double tb = (b - from[axis]) / along[axis];
        enter = std::max(enter, std::min(ta, tb));
        leave = std::min(leave, std::max(ta, tb));
    }
    return enter <= leave;
}

} // namespace

// Finds the nearest hit in two stages: a bounding box for each block of cells, then the triangles
// of the blocks whose box the ray meets. The boxes are rebuilt at each call, so they match the
// current heights.
GridPick GHeightGrid::pick(Vec3 origin, Vec3 direction) const {
    GridPick result;
    // The bounds array below has a fixed size and the loops index positions unchecked, so a grid
    // that is too large or incomplete gives no hit.
    if (cellsX < 1 || cellsY < 1 || cellsX > kHeightGridCells || cellsY > kHeightGridCells ||
        vertsX < cellsX + 1 || vertsY < cellsY + 1 ||
        positions.size() <
            static_cast<std::size_t>(vertsX) * static_cast<std::size_t>(vertsY) * 3) {
        return result;
    }
    // The bounds of each block's vertices, its edges shared with the next blocks included.
    const int blocksX = (cellsX + kPickBlockCells - 1) / kPickBlockCells;
    const int blocksY = (cellsY + kPickBlockCells - 1) / kPickBlockCells;
    std::array<PickBounds, static_cast<std::size_t>(kMaxPickBlocks * kMaxPickBlocks)> bounds;
    for (int bi = 0; bi < blocksY; ++bi) {
        for (int bj = 0; bj < blocksX; ++bj) {
            // Rows of the array are kMaxPickBlocks apart even when fewer blocks are used; the
            // lookup further down must use the same stride.
            PickBounds& box = bounds[static_cast<std::size_t>(bi * kMaxPickBlocks + bj)];
            const float* first = &positions[static_cast<std::size_t>(vertexIndex(
                                                bj * kPickBlockCells, bi * kPickBlockCells)) *
                                            3];
            box.low = box.high = {first[0], first[1], first[2]};
            // The last vertex is included here: block 0 spans vertices 0 to 8 but only cells 0 to
            // 7. Leaving it out would let the ray miss the block's outer cells.
            const int lastI = std::min((bi + 1) * kPickBlockCells, cellsY);
            const int lastJ = std::min((bj + 1) * kPickBlockCells, cellsX);
            for (int i = bi * kPickBlockCells; i <= lastI; ++i) {
                for (int j = bj * kPickBlockCells; j <= lastJ; ++j) {
                    const float* p = &positions[static_cast<std::size_t>(vertexIndex(j, i)) * 3];
                    box.low = {std::min(box.low.x, p[0]), std::min(box.low.y, p[1]),
                               std::min(box.low.z, p[2])};
                    box.high = {std::max(box.high.x, p[0]), std::max(box.high.y, p[1]),
                                std::max(box.high.z, p[2])};
                }
            }
        }
    }
    float nearest = 0.0f;
    // A wrapping landscape is also tried in its eight neighbouring copies, each moved by -1, 0 or
    // 1 along x and z, so that ground beyond the edge can be picked.
    const int reach = wrap ? 1 : 0;
    for (int oz = -reach; oz <= reach; ++oz) {
        for (int ox = -reach; ox <= reach; ++ox) {
            for (int bi = 0; bi < blocksY; ++bi) {
                for (int bj = 0; bj < blocksX; ++bj) {
                    if (!rayMeetsBox(origin, direction,
                                     bounds[static_cast<std::size_t>(bi * kMaxPickBlocks + bj)],
                                     static_cast<float>(ox), static_cast<float>(oz))) {
                        continue;
                    }
                    const int lastI = std::min((bi + 1) * kPickBlockCells, cellsY);
                    const int lastJ = std::min((bj + 1) * kPickBlockCells, cellsX);
                    for (int i = bi * kPickBlockCells; i < lastI; ++i) {
                        for (int j = bj * kPickBlockCells; j < lastJ; ++j) {
                            const auto corner = [&](int a, int b) {
                                const float* p =
                                    &positions[static_cast<std::size_t>(vertexIndex(j + a, i + b)) *
                                               3];
                                return Vec3{p[0] + static_cast<float>(ox), p[1],
                                            p[2] + static_cast<float>(oz)};
                            };
                            const Vec3 p00 = corner(0, 0);
                            const Vec3 p10 = corner(1, 0);
                            const Vec3 p01 = corner(0, 1);
                            const Vec3 p11 = corner(1, 1);
                            // Picking splits each cell along the other diagonal from the drawn
                            // one.
                            for (const Vec3& first : {p10, p01}) {
                                float t = 0.0f;
                                float u = 0.0f;
                                float v = 0.0f;
                                // Blocks are not visited in order of distance, so the search
                                // cannot stop at the first hit. t > 0 rejects hits at or behind
                                // the origin, and nearest means nothing until a hit has been
                                // recorded.
                                if (rayTriangle(origin, direction, first, p00, p11, t, u, v) &&
                                    t > 0.0f && (!result.hit || t < nearest)) {
                                    result.hit = true;
                                    nearest = t;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    if (result.hit) {
        // The raw point may lie in a neighbouring copy: x = 1.25 stays so here and becomes 0.25 in
        // wrappedPoint, with the height unchanged.
        result.rawPoint = origin + direction * nearest;
        result.wrappedPoint = {fraction(result.rawPoint.x), result.rawPoint.y,
                               fraction(result.rawPoint.z)};
    }
    return result;
}

// The order and types must match read exactly, maxHeight before minHeight included. Only heights
// are stored for the vertices, since x and z follow from the counts.
void GHeightGrid::write(ProjectStream& stream) const {
    stream.writeInt32(sourceWidth);
    stream.writeInt32(sourceHeight);
    stream.writeInt32(vertsX);
    stream.writeInt32(vertsY);
    stream.writeFloat(maxHeight);
    stream.writeFloat(minHeight);
    stream.writeBool(wrap);
    for (std::int32_t edge : sourceRect) {
        stream.writeInt32(edge);
    }
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        stream.writeFloat(positions[static_cast<std::size_t>(vertex) * 3 + 1]);
    }
}

// Everything goes into locals first, so a stream that fails or holds unusable values leaves the
// grid as it was.
bool GHeightGrid::read(ProjectStream& stream) {
    std::int32_t storedWidth = 0;
    std::int32_t storedHeight = 0;
    std::int32_t storedVertsX = 0;
    std::int32_t storedVertsY = 0;
    float storedMax = 0.0f;
    float storedMin = 0.0f;
    bool storedWrap = false;
    std::int32_t storedRect[4] = {};
    stream.readInt32(storedWidth);
    stream.readInt32(storedHeight);
    stream.readInt32(storedVertsX);
    stream.readInt32(storedVertsY);
    stream.readFloat(storedMax);
    stream.readFloat(storedMin);
    stream.readBool(storedWrap);
    for (std::int32_t& edge : storedRect) {
        stream.readInt32(edge);
    }
    if (!stream.ok()) {
        return false;
    }
    // The renderer, the brushes and the race all work on 64 x 64 cells, and the source
    // rectangle lies on a picture (sizes are subtracted and multiplied with it).
    const bool rectOnAPicture =
        std::all_of(std::begin(storedRect), std::end(storedRect),
                    [](std::int32_t edge) { return edge >= 0 && edge <= kMaxSourceEdge; });
    // Checked before the heights are read, so a wrong count can neither size the vector below nor
    // reach the fixed-size code.
    if (storedVertsX != kCells + 1 || storedVertsY != kCells + 1 || !rectOnAPicture) {
        return stream.fail();
    }
    std::vector<float> heights(static_cast<std::size_t>(storedVertsX) * storedVertsY);
    for (float& h : heights) {
        stream.readFloat(h);
    }
    if (!stream.ok()) {
        return false;
    }
    sourceWidth = storedWidth;
    sourceHeight = storedHeight;
    vertsX = storedVertsX;
    vertsY = storedVertsY;
    cellsX = vertsX - 1;
    cellsY = vertsY - 1;
    maxHeight = storedMax;
    minHeight = storedMin;
    wrap = storedWrap;
    std::copy(std::begin(storedRect), std::end(storedRect), sourceRect);
    // Sets vertexCount, x and z for the new size; its flat heights are then overwritten by the
    // stored ones.
    fillPositions(colourRamp ? maxHeight * 0.5f : 0.0f);
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        positions[static_cast<std::size_t>(vertex) * 3 + 1] =
            heights[static_cast<std::size_t>(vertex)];
    }
    // Must follow the copying of the heights, because ramp coordinates are computed from them.
    computeTexCoords();
    buildIndices();
    return true;
}
