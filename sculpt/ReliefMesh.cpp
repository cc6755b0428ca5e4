/*
 * Turns a height field and a picture into tiles of triangles and draws them as two mirrored
 * halves. build() copies heights, colours and silhouette flags into per-tile arrays,
 * chooseDetail() sets the step each tile is drawn at, and both call refreshTriangles(), which
 * remakes the tiles whose detail key has changed. draw() gathers the tiles in use into one set of
 * arrays when `packed` is false. A madeFor of 0 marks triangles that must be remade. New heights
 * alone disturb neither mark and are written straight into the gathered arrays.
 */
#include "sculpt/ReliefMesh.h"

#include "sculpt/GSculptProject.h"
#include "sculpt/MirroredHalves.h"

#include <GL/glew.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Finest first: chooseDetail() takes the first step that fits, and vertexOrder() starts from the
// last. Each is a power of two that divides kTileCells, which the halving loop, the folding of
// edges and detailKey() rely on.
constexpr int kSteps[] = {1, 2, 4, 8, 16};

// Where a tile's part starts in an array that gives each tile `perTile` elements: with 867 floats
// a tile, tile 2 starts at 1734.
std::size_t at(int tile, int perTile) {
    return static_cast<std::size_t>(tile) * static_cast<std::size_t>(perTile);
}

// The pixel area on the screen of the quad with corners (x, y) in model space, at z = 0; the
// whole viewport when a corner lies behind the eye, so that such a tile is drawn in full.
float screenArea(const Matrix4& mvp, float x0, float y0, float x1, float y1, int width,
                 int height) {
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    float sx[4];
    float sy[4];
    for (int i = 0; i < 4; ++i) {
        const float in[4] = {corners[i][0], corners[i][1], 0.0f, 1.0f};
        float out[4];
        transformPoint(mvp, in, out);
        // Dividing by a w near zero or below it would throw the corner far off or mirror it
        // through the eye, and the area would mean nothing.
        if (out[3] <= 1e-6f) {
            return static_cast<float>(width) * static_cast<float>(height);
        }
        // Held to the viewport, so that a tile off the screen counts for little.
        sx[i] = std::clamp(out[0] / out[3], -1.0f, 1.0f) * 0.5f * static_cast<float>(width);
        sy[i] = std::clamp(out[1] / out[3], -1.0f, 1.0f) * 0.5f * static_cast<float>(height);
    }
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The shoelace formula: the sum is twice the area, with a sign that depends on which way
        // round the corners appear, hence the absolute value below. A square from -10 to 10 both
        // ways sums to 800 or -800 and gives 400.
        twice += sx[i] * sy[(i + 1) % 4] - sx[(i + 1) % 4] * sy[i];
    }
    return std::abs(twice) * 0.5f;
}

// Where each vertex of a tile is stored, and which vertex each place holds: the lattice of step
// 16 first, then what each finer step adds.
struct VertexOrder {
    // A tile has 289 vertices, so a slot number does not fit in eight bits.
    std::array<std::uint16_t, ReliefMesh::kTileVertices> slotOf{};
    std::array<std::uint16_t, ReliefMesh::kTileVertices> vertexIn{};
};

const VertexOrder& vertexOrder() {
    static const VertexOrder order = [] {
        VertexOrder made;
        std::array<bool, ReliefMesh::kTileVertices> placed{};
        int next = 0;
        // Each pass walks the lattice of step s and gives the next free slots to vertices not met
        // before. Step 16 puts the four corners in slots 0 to 3 and step 8 adds five more in 4 to
        // 8, so a tile drawn at step 8 needs only its first nine slots.
        for (int s = kSteps[std::size(kSteps) - 1]; s >= 1; s /= 2) {
            for (int k = 0; k < ReliefMesh::kTileSide; k += s) {
                for (int l = 0; l < ReliefMesh::kTileSide; l += s) {
                    const auto vertex = static_cast<std::size_t>(l + ReliefMesh::kTileSide * k);
                    // A coarse lattice is part of each finer one: a tile's corner comes up in all
                    // five passes and must keep its first slot.
                    if (!placed[vertex]) {
                        placed[vertex] = true;
                        made.slotOf[vertex] = static_cast<std::uint16_t>(next);
                        made.vertexIn[static_cast<std::size_t>(next)] =
                            static_cast<std::uint16_t>(vertex);
                        ++next;
                    }
                }
            }
        }
        return made;
    }();
    return order;
}

} // namespace

int ReliefMesh::vertexSlot(int l, int k) {
    return vertexOrder().slotOf[static_cast<std::size_t>(l + kTileSide * k)];
}

int ReliefMesh::vertexInSlot(int slot) {
    return vertexOrder().vertexIn[static_cast<std::size_t>(slot)];
}

// The tile arrays get their full size here and are not resized later. A madeFor of 0 equals no
// detail key, so the first refreshTriangles() makes every tile. Steps start at 1 because the
// lattice sizes divide by them.
ReliefMesh::ReliefMesh()
    : tilePositions(at(kTileCount, kTileVertices * 3)),
      tileColours(at(kTileCount, kTileVertices * 4)), tileIndices(at(kTileCount, kTileIndices)),
      tileInside(at(kTileCount, kTileCells * kTileCells)), triangleCounts(kTileCount, 0),
      steps(kTileCount, 1), tileEdges(at(kTileCount, kTileVertices), 0), madeFor(kTileCount, 0),
      packedVertex(kTileCount, -1) {}

const float* ReliefMesh::positions(int tile) const {
    return tilePositions.data() + at(tile, kTileVertices * 3);
}

const std::uint16_t* ReliefMesh::indices(int tile) const {
    return tileIndices.data() + at(tile, kTileIndices);
}

// Counts the triangles of one half; the mirrored half draws the same ones again.
int ReliefMesh::totalTriangles() const {
    int total = 0;
    for (std::int32_t count : triangleCounts) {
        total += count;
    }
    return total;
}

void ReliefMesh::build(GSculptProject& project) {
    if (project.heightsWidth <= 0 || project.heightsHeight <= 0 ||
        project.heights.size() != static_cast<std::size_t>(project.heightsWidth) *
                                      static_cast<std::size_t>(project.heightsHeight)) {
        // Without heights that match their stated size no index into them would hold. The counts
        // drop to 0, the gathered arrays are given up, and the next build that finds matching
        // heights refills every tile.
        std::fill(triangleCounts.begin(), triangleCounts.end(), 0);
        packed = false;
        allChanged = true;
        return;
    }
    const int width = project.picture.width;
    const int height = project.picture.height;
    // The project is compared by its address, along with the sizes and the threshold that the
    // lookup tables and silhouette flags were made from, so another project of the very same size
    // still refills everything.
    const bool all = allChanged || &project != lastProject || width != lastPictureWidth ||
                     height != lastPictureHeight || project.heightsWidth != lastHeightsWidth ||
                     project.heightsHeight != lastHeightsHeight ||
                     project.silhouetteThreshold != lastThreshold;
    // Taken in either case, since a full refill covers these cells as well.
    const CellRect changed = project.takeChangedCells();
    refilled = 0;
    if (all) {
        // Vertex column v lies at u = v / kGridCells and row g at 1 - g / kGridCells down the
        // grid; each shows the cell there and the picture texel there, the picture spread over
        // the grid by its own size.
        for (int v = 0; v <= kGridCells; ++v) {
            const auto at = static_cast<std::size_t>(v);
            const float along = static_cast<float>(v) / static_cast<float>(kGridCells);
            columnCell[at] = project.cellColumnAt(along);
            rowCell[at] = project.cellRowAt(1.0f - along);
            columnTexel[at] = GSculptProject::nearestIndex(along, width);
            rowTexel[at] = GSculptProject::nearestIndex(1.0f - along, height);
        }
        lastProject = &project;
        lastPictureWidth = width;
        lastPictureHeight = height;
        lastHeightsWidth = project.heightsWidth;
        lastHeightsHeight = project.heightsHeight;
        lastThreshold = project.silhouetteThreshold;
        allChanged = false;
    } else if (changed.empty()) {
        return;
    }
    for (int i = 0; i < kTiles; ++i) {
        // Columns and rows are monotonic in their cells, so a tile reads the cells between
        // those of its corners.
        const int rowA = rowCell[static_cast<std::size_t>(i * kTileCells)];
        const int rowB = rowCell[static_cast<std::size_t>(i * kTileCells + kTileCells)];
        // rowCell falls as the mesh row rises, so the two ends are put in order before the test,
        // while columnCell rises and needs no ordering. Both ends are shared with the next tile,
        // so a changed cell under a shared side refills the tiles on both sides of it, and their
        // copies of the same vertices stay equal.
        if (!all && (std::max(rowA, rowB) < changed.top || std::min(rowA, rowB) > changed.bottom)) {
            continue;
        }
        for (int j = 0; j < kTiles; ++j) {
            if (!all &&
                (columnCell[static_cast<std::size_t>(j * kTileCells + kTileCells)] < changed.left ||
                 columnCell[static_cast<std::size_t>(j * kTileCells)] > changed.right)) {
                continue;
            }
            if (all) {
                fillTile(project, j + kTiles * i);
            } else {
                fillHeights(project, j + kTiles * i);
            }
            ++refilled;
        }
    }
    // Only new pictures, thresholds or grids change which quads exist.
    if (all) {
        // This has to wait until every tile is filled, because findEdges() also reads the
        // silhouette flags of neighbouring tiles.
        refreshTriangles();
    }
}

// The gathered copy keeps a tile's vertices in slot order and stops after its lattice, so slot n
// is vertex start + n; at a step of 4 there are 5 x 5 = 25 of them. The present step always fits
// the gathered copy, because a new step changes the tile's key, and remaking its triangles clears
// `packed`.
void ReliefMesh::writePackedHeights(int tile) const {
    const std::int32_t start = packedVertex[static_cast<std::size_t>(tile)];
    if (!packed || start < 0) {
        return;
    }
    const int lattice = kTileCells / steps[static_cast<std::size_t>(tile)] + 1;
    const float* positions = tilePositions.data() + at(tile, kTileVertices * 3);
    const std::uint8_t* edges = tileEdges.data() + at(tile, kTileVertices);
    float* packedPositions = drawPositions.data() + 3 * static_cast<std::size_t>(start);
    for (int slot = 0; slot < lattice * lattice; ++slot) {
        // Only the drawn copy is flattened. tilePositions keeps the real height, which is needed
        // again when another step moves the edge away from this vertex.
        packedPositions[3 * slot + 2] = edges[slot] != 0 ? 0.0f : positions[3 * slot + 2];
    }
}

// Leaves `packed` and madeFor alone: neither triangles nor edge marks depend on heights, so the
// new ones can simply be written over those already gathered.
void ReliefMesh::fillHeights(const GSculptProject& project, int tile) {
    const int i = tile / kTiles;
    const int j = tile % kTiles;
    float* positions = tilePositions.data() + at(tile, kTileVertices * 3);
    for (int k = 0; k < kTileSide; ++k) {
        const std::size_t rowStart =
            static_cast<std::size_t>(project.heightsWidth) *
            static_cast<std::size_t>(rowCell[static_cast<std::size_t>(i * kTileCells + k)]);
        for (int l = 0; l < kTileSide; ++l) {
            positions[3 * static_cast<std::size_t>(vertexSlot(l, k)) + 2] =
                project.heights[rowStart +
                                static_cast<std::size_t>(
                                    columnCell[static_cast<std::size_t>(j * kTileCells + l)])];
        }
    }
    writePackedHeights(tile);
}

void ReliefMesh::fillTile(const GSculptProject& project, int tile) {
    const int i = tile / kTiles;
    const int j = tile % kTiles;
    const std::vector<std::uint8_t>& pixels = project.picture.pixels;
    const std::size_t pictureWidth = static_cast<std::size_t>(project.picture.width);
    // A picture without its pixel copy shows as blank paper.
    const bool hasPixels =
        pictureWidth > 0 && project.picture.height > 0 &&
        pixels.size() >= pictureWidth * static_cast<std::size_t>(project.picture.height) * 4;
    // Brought to the scale of the pixel bytes and cut to a whole number: 0.5 becomes 127.
    const int threshold = static_cast<int>(project.silhouetteThreshold * 255.0f);
    float* positions = tilePositions.data() + at(tile, kTileVertices * 3);
    std::uint8_t* colours = tileColours.data() + at(tile, kTileVertices * 4);
    std::uint8_t* inside = tileInside.data() + at(tile, kTileCells * kTileCells);
    for (int k = 0; k < kTileSide; ++k) {
        const auto row = static_cast<std::size_t>(i * kTileCells + k);
        for (int l = 0; l < kTileSide; ++l) {
            const auto column = static_cast<std::size_t>(j * kTileCells + l);
            const auto slot = static_cast<std::size_t>(vertexSlot(l, k));
            float* position = positions + 3 * slot;
            position[0] = static_cast<float>(column) / static_cast<float>(kGridCells);
            position[1] = static_cast<float>(row) / static_cast<float>(kGridCells);
            position[2] = project.heights[static_cast<std::size_t>(columnCell[column]) +
                                          static_cast<std::size_t>(project.heightsWidth) *
                                              static_cast<std::size_t>(rowCell[row])];
            const std::size_t texel = (static_cast<std::size_t>(columnTexel[column]) +
                                       pictureWidth * static_cast<std::size_t>(rowTexel[row])) *
                                      4;
            std::uint8_t* colour = colours + 4 * slot;
            for (int c = 0; c < 3; ++c) {
                colour[c] = hasPixels ? pixels[texel + static_cast<std::size_t>(c)] : 255;
            }
            colour[3] = 255;
            // The last row and column of vertices start no quad in this tile; the quads there
            // belong to the next one.
            if (k < kTileCells && l < kTileCells) {
                // hasPixels comes first so that a missing pixel copy is not indexed; no quad is
                // inside then.
                inside[k * kTileCells + l] =
                    hasPixels && GSculptProject::inSilhouette(&pixels[texel], threshold);
            }
        }
    }
    madeFor[static_cast<std::size_t>(tile)] = 0; // its triangles must be made again
    packed = false;
}

// The tile and the place within it come from dividing by 16: column 35, row 18 is tile 2 + 128 x 1
// = 130, place 2 x 16 + 3 = 35. Callers may pass positions off the grid, and negative ones must be
// turned away before the division.
bool ReliefMesh::quadInside(int column, int row) const {
    if (column < 0 || row < 0 || column >= kGridCells || row >= kGridCells) {
        return false;
    }
    const int tile = column / kTileCells + kTiles * (row / kTileCells);
    return tileInside[at(tile, kTileCells * kTileCells) +
                      static_cast<std::size_t>(row % kTileCells * kTileCells +
                                               column % kTileCells)] != 0;
}

// The corner touches tiles column - 1 and column in rows row - 1 and row; on the rim of the grid
// those outside are passed over. Each tile at the corner gets the same answer.
int ReliefMesh::cornerStep(int column, int row) const {
    int coarsest = 1;
    for (int r = row - 1; r <= row; ++r) {
        for (int c = column - 1; c <= column; ++c) {
            if (c >= 0 && c < kTiles && r >= 0 && r < kTiles) {
                coarsest = std::max(
                    coarsest, static_cast<int>(steps[static_cast<std::size_t>(c + kTiles * r)]));
            }
        }
    }
    return coarsest;
}

// Each of the nine steps has its own three bits, 27 in all, so two keys are equal only when all
// nine steps are. A step of 1 is stored as 1 and 16 as 5; no part is 0, which leaves 0 free to
// mean "to be remade" in madeFor.
std::uint32_t ReliefMesh::detailKey(int column, int row) const {
    const int parts[] = {steps[static_cast<std::size_t>(column + kTiles * row)],
                         edgeStep(column, row, 0, -1),
                         edgeStep(column, row, 0, 1),
                         edgeStep(column, row, -1, 0),
                         edgeStep(column, row, 1, 0),
                         cornerStep(column, row),
                         cornerStep(column + 1, row),
                         cornerStep(column, row + 1),
                         cornerStep(column + 1, row + 1)};
    std::uint32_t key = 0;
    for (const int part : parts) {
        // Steps are powers of two up to 16: one more than the power fits in three bits.
        key = key << 3 |
              static_cast<std::uint32_t>(std::countr_zero(static_cast<unsigned>(part)) + 1);
    }
    return key;
}

// Writes only the slots of the present lattice. Later slots may still hold marks from a finer
// step, but writePackedHeights() stops before them.
void ReliefMesh::findEdges(int tile) {
    const int i = tile / kTiles;
    const int j = tile % kTiles;
    const int s = steps[static_cast<std::size_t>(tile)];
    std::uint8_t* edges = tileEdges.data() + at(tile, kTileVertices);
    for (int k = 0; k <= kTileCells; k += s) {
        for (int l = 0; l <= kTileCells; l += s) {
            // A vertex on the tile's side is shared with the tiles beyond it, which must agree
            // about it: it is judged at the coarsest step any of them draws it with.
            const bool side = k == 0 || k == kTileCells;
            const bool end = l == 0 || l == kTileCells;
            int q = s;
            if (side && end) {
                // Up to four tiles meet here, and edgeStep() looks at only two. With steps 1, 1, 1
                // and 16 around the corner, all four tiles must judge it at 16, or some would draw
                // it at z = 0 and others at its height.
                q = cornerStep(j + (l == 0 ? 0 : 1), i + (k == 0 ? 0 : 1));
            } else if (side) {
                q = edgeStep(j, i, 0, k == 0 ? -1 : 1);
            } else if (end) {
                q = edgeStep(j, i, l == 0 ? -1 : 1, 0);
            }
            // On the edge when one of the four quads of that step around it is missing.
            const int c = j * kTileCells + l;
            const int r = i * kTileCells + k;
            // Quads off the grid count as missing, so vertices on the grid's rim are marked too.
            // On a shared side, a vertex that is not a multiple of q also gets a mark, but
            // makeTriangles() folds it away and no triangle uses it.
            const bool edge = !quadInside(c, r) || !quadInside(c - q, r) || !quadInside(c, r - q) ||
                              !quadInside(c - q, r - q);
            edges[vertexSlot(l, k)] = edge ? 1 : 0;
        }
    }
}

// The larger of two steps is the same seen from either tile, so both fold their common side alike.
// On the grid's rim there is nothing to match and the tile keeps its own step.
int ReliefMesh::edgeStep(int column, int row, int dx, int dy) const {
    const int own = steps[static_cast<std::size_t>(column + kTiles * row)];
    const int c = column + dx;
    const int r = row + dy;
    if (c < 0 || c >= kTiles || r < 0 || r >= kTiles) {
        return own;
    }
    return std::max(own, static_cast<int>(steps[static_cast<std::size_t>(c + kTiles * r)]));
}

// A tile makes at most 2 x 16 x 16 = 512 triangles, whose 1536 indices are exactly the room it
// has. The indices are slots within the tile; pack() adds the tile's start.
void ReliefMesh::makeTriangles(int tile) {
    const int i = tile / kTiles;
    const int j = tile % kTiles;
    const int s = steps[static_cast<std::size_t>(tile)];
    const int bottom = edgeStep(j, i, 0, -1);
    const int top = edgeStep(j, i, 0, 1);
    const int left = edgeStep(j, i, -1, 0);
    const int right = edgeStep(j, i, 1, 0);
    // A vertex on an edge shared with a coarser tile folds down onto that tile's step.
    const auto vertex = [&](int l, int k) {
        // With a step of 4 below, l = 5, 6 and 7 on the bottom row all become 4. The shared step
        // is a multiple of the tile's own, so the result stays on the tile's lattice and within
        // the slots that pack() copies. Corners do not move, as 0 and 16 are multiples of every
        // step, so the two folds cannot disturb each other.
        if (k == 0) {
            l -= l % bottom;
        } else if (k == kTileCells) {
            l -= l % top;
        }
        if (l == 0) {
            k -= k % left;
        } else if (l == kTileCells) {
            k -= k % right;
        }
        return static_cast<std::uint16_t>(vertexSlot(l, k));
    };
    const std::uint8_t* inside = tileInside.data() + at(tile, kTileCells * kTileCells);
    std::uint16_t* out = tileIndices.data() + at(tile, kTileIndices);
    int count = 0;
    for (int k = 0; k < kTileCells; k += s) {
        for (int l = 0; l < kTileCells; l += s) {
            // The flag at the lower-left corner decides for the whole quad, whatever its size: at
            // a step of 16 a single flag keeps or drops the entire tile.
            if (!inside[k * kTileCells + l]) {
                continue;
            }
            // Both triangles run counterclockwise seen from positive z; culling needs them to face
            // the same way.
            const std::uint16_t corners[6] = {vertex(l, k),     vertex(l + s, k),
                                              vertex(l, k + s), vertex(l, k + s),
                                              vertex(l + s, k), vertex(l + s, k + s)};
            for (int t = 0; t < 6; t += 3) {
                // A triangle folded flat adds nothing.
                if (corners[t] != corners[t + 1] && corners[t + 1] != corners[t + 2] &&
                    corners[t] != corners[t + 2]) {
                    // With s = 1 and a step of 4 below only, the quad at l = 0 loses its lower
                    // triangle, since (1, 0) folds onto (0, 0), while the quad at l = 3 keeps its
                    // own, now stretched from (0, 0) to (4, 0).
                    std::copy_n(corners + t, 3, out + 3 * count);
                    ++count;
                }
            }
        }
    }
    triangleCounts[static_cast<std::size_t>(tile)] = count;
    findEdges(tile);
    packed = false;
    madeFor[static_cast<std::size_t>(tile)] = detailKey(j, i);
}

// All steps must be set before this runs, because a key takes in the steps of the tiles around.
// One tile's new step can therefore remake its eight neighbours as well.
void ReliefMesh::refreshTriangles() {
    for (int tile = 0; tile < kTileCount; ++tile) {
        if (madeFor[static_cast<std::size_t>(tile)] != detailKey(tile % kTiles, tile / kTiles)) {
            makeTriangles(tile);
        }
    }
}

void ReliefMesh::chooseDetail(const Matrix4& modelViewProjection, int viewportWidth,
                              int viewportHeight) {
    // A still camera (as while a stroke runs) keeps every tile's detail.
    if (detailChosen && viewportWidth == detailWidth && viewportHeight == detailHeight &&
        std::equal(modelViewProjection.data(), modelViewProjection.data() + 16,
                   detailMatrix.data())) {
        // Nothing is missed after a new picture: build() refreshes the triangles itself, at the
        // steps kept here.
        return;
    }
    detailChosen = true;
    detailMatrix = modelViewProjection;
    detailWidth = viewportWidth;
    detailHeight = viewportHeight;
    constexpr float kTileSize = static_cast<float>(kTileCells) / static_cast<float>(kGridCells);
    for (int i = 0; i < kTiles; ++i) {
        for (int j = 0; j < kTiles; ++j) {
            const float x = static_cast<float>(j) * kTileSize;
            const float y = static_cast<float>(i) * kTileSize;
            const float budget = screenArea(modelViewProjection, x, y, x + kTileSize, y + kTileSize,
                                            viewportWidth, viewportHeight) /
                                 4.0f;
            // The fallback when no step fits, so that even a tile of hardly any pixels gets a
            // step.
            int chosen = kSteps[std::size(kSteps) - 1];
            for (int s : kSteps) {
                const int cells = kTileCells / s;
                // Counted as if every quad existed, two triangles each. A tile covering 600 pixels
                // has a budget of 150: step 1 needs 512 and fails, step 2 needs 2 x 8 x 8 = 128
                // and is taken.
                if (static_cast<float>(2 * cells * cells) <= budget) {
                    chosen = s;
                    break;
                }
            }
            steps[static_cast<std::size_t>(j + kTiles * i)] = static_cast<std::uint8_t>(chosen);
        }
    }
    refreshTriangles();
}

void ReliefMesh::pack() const {
    drawPositions.clear();
    drawColours.clear();
    drawIndices.clear();
    std::fill(packedVertex.begin(), packedVertex.end(), -1);
    for (int tile = 0; tile < kTileCount; ++tile) {
        const int count = triangleCounts[static_cast<std::size_t>(tile)];
        // Such a tile keeps its -1, by which writePackedHeights() knows to pass over it.
        if (count == 0) {
            continue;
        }
        const int lattice = kTileCells / steps[static_cast<std::size_t>(tile)] + 1;
        const auto used = static_cast<std::ptrdiff_t>(lattice * lattice);
        // Read before the insertion below: the number of vertices gathered so far is the index of
        // this tile's first one.
        const auto base = static_cast<std::uint32_t>(drawPositions.size() / 3);
        packedVertex[static_cast<std::size_t>(tile)] = static_cast<std::int32_t>(base);
        const float* positions = tilePositions.data() + at(tile, kTileVertices * 3);
        const std::uint8_t* colours = tileColours.data() + at(tile, kTileVertices * 4);
        drawPositions.insert(drawPositions.end(), positions, positions + 3 * used);
        drawColours.insert(drawColours.end(), colours, colours + 4 * used);
        const std::uint16_t* corners = indices(tile);
        for (int i = 0; i < 3 * count; ++i) {
            // Slots begin at 0 in each tile, so slot 5 of a tile that starts at vertex 50 becomes
            // 55. The sum needs 32 bits, as all tiles in full have 4734976 vertices.
            drawIndices.push_back(base + corners[i]);
        }
    }
    // Set before the loop, since writePackedHeights() returns at once while it is false. The loop
    // then flattens the edge vertices, which were copied with their real heights.
    packed = true;
    for (int tile = 0; tile < kTileCount; ++tile) {
        writePackedHeights(tile);
    }
}

void ReliefMesh::draw() const {
    if (!packed) {
        pack();
    }
    // This also guards the range below: with no vertices, size / 3 - 1 would wrap round to a huge
    // number.
    if (drawIndices.empty()) {
        return;
    }
    drawMirroredHalves([this] {
        // GL reads straight from these vectors, and pack() may have moved their storage, so the
        // pointers are given anew at each draw.
        glVertexPointer(3, GL_FLOAT, 0, drawPositions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, drawColours.data());
        // The range spares the driver a search of the indices for the vertices they use.
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(drawPositions.size() / 3 - 1),
                            static_cast<GLsizei>(drawIndices.size()), GL_UNSIGNED_INT,
                            drawIndices.data());
    });
}
