#pragma once
// The relief of a sculpture as triangles: the picture cut out along its silhouette (texels whose
// red is below the threshold) and lifted by the heights, over a grid of 2048 x 2048 cells in
// 128 x 128 tiles of 16 x 16 cells. One mesh serves every sculpture; its buffers are allocated
// once, at full size.
//
// Grid vertex (column c, row g) lies at x = c / 2048, y = g / 2048, at the height of the cell
// GSculptProject places nearest there (cellColumnAt, cellRowAt), and shows the picture texel
// nearest there, the picture spread over the grid by its own size. A quad exists where the
// texel at its lower-left corner is in the silhouette.
//
// Keeping it cheap: only tiles over cells that changed are refilled, and each tile is drawn at a
// detail (a step of 1, 2, 4, 8 or 16 cells) chosen from its size on screen. Where a tile meets a
// coarser neighbour its edge vertices are folded onto the coarser step, so the two share the
// same edge and no crack opens between them.
//
// The two halves close along the cut-out's edge: a vertex of the edge of the quads, at the step
// they are drawn with, is drawn at z = 0 whatever its cell's height, so that no eye sees into
// the relief between the halves, and triangles seen from inside it can be culled. What draw()
// sends is gathered once and then kept: a brush that only moves heights writes them into it.

#include "gfx/Matrix4.h"

#include <array>
#include <cstdint>
#include <vector>

class GSculptProject;

class ReliefMesh {
public:
    static constexpr int kTiles = 128;               // across and down
    static constexpr int kTileCells = 16;            // across and down
    static constexpr int kTileSide = kTileCells + 1; // vertices across and down
    static constexpr int kGridCells = kTiles * kTileCells;
    static constexpr int kTileVertices = kTileSide * kTileSide;
    static constexpr int kTileIndices = kTileCells * kTileCells * 6;
    static constexpr int kTileCount = kTiles * kTiles;

    ReliefMesh();

    // Brings the tiles up to date with the project: all of them after another project, picture
    // size or threshold, or markAllChanged; otherwise those over the cells its tools changed.
    void build(GSculptProject& project);
    // The picture's pixels changed: the next build refills every tile.
    void markAllChanged() { allChanged = true; }
    // Chooses each tile's step so that it has no more than about one triangle per four pixels
    // it covers under `modelViewProjection` in a viewport of that size (in pixels), and remakes
    // the triangles of tiles whose step or neighbours' steps changed.
    void chooseDetail(const Matrix4& modelViewProjection, int viewportWidth, int viewportHeight);
    // Draws the tiles with the current GL matrices, then again mirrored through z = 0.
    void draw() const;

    // A tile stores its vertices coarsest lattice first, so that a tile drawn at a step of s
    // cells uses only its first (16 / s + 1)^2 vertices and the driver reads no others.
    // vertexSlot gives where vertex (l across, k up) is stored, vertexInSlot which vertex
    // (l + kTileSide x k) a place holds.
    static int vertexSlot(int l, int k);
    static int vertexInSlot(int slot);
    // Tile (column j, row i from the bottom) is number j + kTiles * i.
    int step(int tile) const { return steps[static_cast<std::size_t>(tile)]; }
    int triangles(int tile) const { return triangleCounts[static_cast<std::size_t>(tile)]; }
    const float* positions(int tile) const;
    const std::uint16_t* indices(int tile) const;
    // Tiles refilled by the last build.
    int tilesRefilled() const { return refilled; }
    int totalTriangles() const;
    // Whether the vertex stored in `slot` of the tile is on the cut-out's edge at the tile's
    // present detail, and so drawn at z = 0.
    bool onEdge(int tile, int slot) const {
        return tileEdges[static_cast<std::size_t>(tile) * kTileVertices +
                         static_cast<std::size_t>(slot)] != 0;
    }

private:
    void fillTile(const GSculptProject& project, int tile);
    // The heights alone, where a brush changed them: the colours and the quads stay.
    void fillHeights(const GSculptProject& project, int tile);
    // Writes the tile's heights into the gathered draw arrays, where it has a place there.
    void writePackedHeights(int tile) const;
    void makeTriangles(int tile);
    // Marks the vertices of the tile's lattice that lie on the cut-out's edge.
    void findEdges(int tile);
    // Whether the quad whose lower-left corner is grid vertex (column, row) is in the silhouette;
    // none is beyond the grid.
    bool quadInside(int column, int row) const;
    // The step the edge of a tile shares with its neighbour `dx`, `dy` away.
    int edgeStep(int column, int row, int dx, int dy) const;
    // The coarsest step of the tiles around the tiles' corner (column, row), counted in tiles.
    int cornerStep(int column, int row) const;
    // The steps a tile's triangles and edge vertices depend on: its own, its edges' and its
    // corners', packed; never 0.
    std::uint32_t detailKey(int column, int row) const;
    void refreshTriangles();
    // Gathers the vertices the tiles' triangles use into one array, so that each half is one
    // draw call that reads no vertex twice.
    void pack() const;

    std::vector<float> tilePositions;       // kTileCount x kTileVertices x (x, y, z)
    std::vector<std::uint8_t> tileColours;  // kTileCount x kTileVertices x RGBA
    std::vector<std::uint16_t> tileIndices; // kTileCount x kTileIndices
    std::vector<std::uint8_t> tileInside;   // kTileCount x 16 x 16: the quad is in the silhouette
    std::vector<std::int32_t> triangleCounts;
    std::vector<std::uint8_t> steps;
    std::vector<std::uint8_t> tileEdges; // kTileCount x kTileVertices, by slot: see onEdge()
    // What each tile's triangles and edge vertices were made for (detailKey), or 0.
    std::vector<std::uint32_t> madeFor;
    // Which height cell each grid vertex column and row reads.
    std::array<int, kGridCells + 1> columnCell{};
    std::array<int, kGridCells + 1> rowCell{};
    std::array<int, kGridCells + 1> columnTexel{};
    std::array<int, kGridCells + 1> rowTexel{};

    const GSculptProject* lastProject = nullptr;
    int lastPictureWidth = 0;
    int lastPictureHeight = 0;
    int lastHeightsWidth = 0;
    int lastHeightsHeight = 0;
    float lastThreshold = -1.0f;
    bool allChanged = true;
    int refilled = 0;
    // What draw() sends, gathered again after any tile changed; the vectors keep their room.
    mutable std::vector<float> drawPositions;
    mutable std::vector<std::uint8_t> drawColours;
    mutable std::vector<std::uint32_t> drawIndices;
    // Where each tile's vertices start in drawPositions, or -1 when it has no triangles.
    mutable std::vector<std::int32_t> packedVertex;
    mutable bool packed = false;
    // The view the tiles' detail was last chosen for.
    bool detailChosen = false;
    Matrix4 detailMatrix = identityMatrix();
    int detailWidth = 0;
    int detailHeight = 0;
};
