#pragma once
// A 64 x 64-cell mesh over the unit square of a landscape (x and z in 0..1, height along y) with
// one height per vertex, kept ready to draw in one indexed call. A track has three: the shape
// of a repeating landscape, the shape of a single one, and the road mask, whose values are >= 0
// on the road and < 0 off it.
//
// Vertex (column j, row i) is entry j + i * vertsX and lies at (j / cellsX, height, i / cellsY).
// Rules:
//   - With `wrap` the landscape repeats: indices outside the grid are taken modulo the cell
//     counts, and the last row and column always equal the first ones.
//   - Edits change the arrays in place; the landscape renderer draws `positions`, `texCoords`
//     and `indices` directly.

#include "gfx/Vec3.h"
#include "ui/HeightField.h"

#include <cstdint>
#include <vector>

class GLTexture;
class ProjectStream;

struct GridPick {
    bool hit = false;
    Vec3 wrappedPoint; // the hit with x and z reduced to [0, 1)
    Vec3 rawPoint;     // the hit as found, in the neighbouring copy it lies in
};

// Cells along each side of a grid. Fuzzing builds use smaller grids, so that a track stream is
// a few hundred bytes instead of 50 KB and the fuzzer spends its time on the readers' checks,
// which are the same code.
#ifdef QUILLORY_FUZZ_LIMITS
inline constexpr int kHeightGridCells = 4;
#else
inline constexpr int kHeightGridCells = 64;
#endif

class GHeightGrid : public HeightField {
public:
    static constexpr int kCells = kHeightGridCells;
    static constexpr float kDefaultMinHeight = -0.25f;
    static constexpr float kDefaultMaxHeight = 0.35f;
    // The largest source-rectangle edge a stored grid may have, in texture pixels.
    static constexpr std::int32_t kMaxSourceEdge = 65536;

    explicit GHeightGrid(bool colourRamp);

    // The colour ramp of a colour-ramp grid: the strip of the main atlas at u = kRampU whose v
    // runs from kRampVTop (minHeight) over kRampVSpan (to maxHeight).
    static constexpr float kRampU = 255.0f / 256.0f;
    static constexpr float kRampVTop = 57.0f / 128.0f;
    static constexpr float kRampVSpan = 125.0f / 512.0f;

    // Sizes the grid to 64 x 64 cells over texture pixels (left, top)-(right, bottom); heights
    // start at 0, or halfway up for a colour-ramp grid.
    void setup(GLTexture* texture, int left, int top, int right, int bottom, float minHeight,
               float maxHeight);
    // Recomputes `uvRect` and every texture coordinate from `sourceRect` and the texture's size.
    void computeTexCoords();
    // The grid covers the whole of a width x height picture; heights stay as they are. Call
    // computeTexCoords once the texture has that size.
    void setSourceRect(int width, int height);

    // The colour ramp's v for a height: minHeight at the ramp's top, maxHeight at its bottom.
    float rampV(float height) const;

    // Planar height on the drawn triangles.
    float heightAt(float x, float z) const override;
    bool repeats() const override { return wrap; }
    // Catmull-Rom height through the 4 x 4 vertices around the point; always wraps.
    float smoothHeightAt(float x, float z) const;
    // Raise/lower brush of radius r: a negative strength raises, a positive one lowers; heights
    // stay within [minHeight, maxHeight]. With updateRamp the colour-ramp coordinates of the
    // changed vertices follow at once.
    void raise(float x, float z, float radius, float strength, bool updateRamp);
    // Pulls the heights under the brush towards their weighted mean.
    void smooth(float x, float z, float radius, float strength);
    // The nearest hit of a ray with the mesh (and with its eight neighbouring copies when the
    // grid wraps), ahead of the origin.
    GridPick pick(Vec3 origin, Vec3 direction) const;

    void write(ProjectStream& stream) const;
    // Reads a grid written by write(). A grid that is not 65 x 65 vertices, a source rectangle
    // with an edge outside 0..kMaxSourceEdge, or a stream that ends early, fails the stream and
    // leaves this grid as it was.
    bool read(ProjectStream& stream);

    // The height of vertex (j, i) with the indices wrapped or, without wrap, 0 outside.
    float vertexHeight(int j, int i) const;
    // Sets the height of vertex (j, i) (wrapped with `wrap`) and its seam copies.
    void setVertexHeight(int j, int i, float height);

    bool colourRamp;              // texture coordinates come from the mask colour ramp
    GLTexture* texture = nullptr; // size source of the texture coordinates; not owned
    std::int32_t cellsX = kCells;
    std::int32_t cellsY = kCells;
    std::int32_t triangleCount = 0; // cellsX * cellsY * 2
    std::vector<float> positions;   // x, height, z per vertex
    std::int32_t vertsX = kCells + 1;
    std::int32_t vertsY = kCells + 1;
    std::int32_t vertexCount = 0;    // vertsX * vertsY
    std::vector<float> texCoords;    // u, v per vertex
    float uvRect[4] = {0, 0, 1, 1};  // uMin, vMin, uMax, vMax
    std::int32_t sourceRect[4] = {}; // left, top, right, bottom in texture pixels
    float cellSize[2] = {1.0f / kCells, 1.0f / kCells}; // in x and z
    std::vector<std::uint16_t> indices;                 // three per triangle
    std::int32_t sourceWidth = 0;                       // right - left of sourceRect when set up
    std::int32_t sourceHeight = 0;                      // bottom - top of sourceRect when set up
    float maxHeight = kDefaultMaxHeight;
    float minHeight = kDefaultMinHeight;
    bool wrap = false; // the landscape repeats

private:
    void fillPositions(float height);
    void buildIndices();
    void setRampTexCoord(int vertex);
    int vertexIndex(int j, int i) const { return j + i * vertsX; }
    // Calls visit(j, i, d) for the vertices of the brush square whose distance d < r.
    template <typename Visit>
    void forBrushVertices(float x, float z, float radius, Visit visit) const;
};
