#pragma once
// The one vertex batch through which the whole program draws, 2D and 3D.
//
// Index:
//   - BatchMode, ViewportRect
//   - QuadBatch: the arrays and counters, allocated once at start-up
//   - state calls: setViewport, setFullViewport, setBatchMode, matrix setters (the texture is
//     bound with bindTexture, BoundTexture.h)
//   - makeRoom: the flush that keeps a 2D add from overflowing the arrays
//   - flushBatch: draws what the batch holds with one indexed triangle call
//
// Rules:
//   - A flush happens on a texture or mode change, when a screen changes the viewport, when a
//     2D add finds the batch full, and at the end of a frame.
//   - Coordinates in the 2D modes are logical units, origin top-left, y downwards.
//   - Nothing here allocates after start-up. Nothing is ever written past the arrays (or the
//     16-bit index range): a 2D add that does not fit flushes what the batch holds first; a 3D
//     triangle that does not fit is dropped, because the 3D batch is kept and drawn again
//     under several matrices (a model placed many times) and must not be flushed half-built.

#include "gfx/BoundTexture.h"
#include "gfx/Matrix4.h"
#include "ui/Colour.h"
#include "ui/ViewportRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

enum class BatchMode {
    Sharp2D = 0,    // textured, nearest filtering, 2D positions, orthographic viewport projection
    Coloured3D = 1, // untextured, 3D positions, the caller's matrices
    Smooth2D = 2,   // textured, mipmapped linear filtering, 2D positions
    Textured3D = 3, // textured, linear filtering, 3D positions, the caller's matrices
};

class QuadBatch {
public:
    static constexpr std::size_t kPositionBytes = 1600000; // 200000 2D or 133333 3D vertices
    static constexpr int kMaxVertices = 200000;
    static constexpr int kMaxTriangles = 100000;
    static constexpr int kMaxIndexedVertices = 65536; // indices are 16 bits

    QuadBatch();

    // True when `vertices` more vertices and `triangles` more triangles fit in the arrays in
    // the current mode.
    bool hasRoom(int vertices, int triangles) const;
    // Floats per position in the current mode: 2 in the 2D modes, 3 in the 3D modes.
    int floatsPerPosition() const { return is3D() ? 3 : 2; }
    bool is3D() const { return mode == BatchMode::Coloured3D || mode == BatchMode::Textured3D; }
    // Writes vertex `index` (z is stored only in the 3D modes); the caller advances
    // vertexCount after writing a group of vertices.
    void putVertex(int index, float x, float y, float z, float u, float v, VertexColour rgba) {
        float* position = positions.get() + index * floatsPerPosition();
        position[0] = x;
        position[1] = y;
        if (is3D()) {
            position[2] = z;
        }
        texCoords[index * 2] = u;
        texCoords[index * 2 + 1] = v;
        std::uint8_t* colour = colours.get() + index * 4;
        colour[0] = rgba.red;
        colour[1] = rgba.green;
        colour[2] = rgba.blue;
        colour[3] = rgba.alpha;
    }
    // Appends the triangle of three vertex indices.
    void putTriangle(int a, int b, int c) {
        std::uint16_t* index = indices.get() + triangleCount * 3;
        index[0] = static_cast<std::uint16_t>(a);
        index[1] = static_cast<std::uint16_t>(b);
        index[2] = static_cast<std::uint16_t>(c);
        ++triangleCount;
    }
    // Forgets the triangles without drawing them.
    void empty() {
        vertexCount = 0;
        triangleCount = 0;
    }

    std::unique_ptr<float[]> positions;       // x, y (2D) or x, y, z (3D) per vertex
    std::unique_ptr<float[]> texCoords;       // u, v per vertex
    std::unique_ptr<std::uint8_t[]> colours;  // red, green, blue, alpha per vertex
    std::unique_ptr<std::uint16_t[]> indices; // three per triangle
    int vertexCount = 0;                      // vertices added since the last reset
    int triangleCount = 0;                    // triangles added since the last reset
    BatchMode mode = BatchMode::Sharp2D;      // how the next flush draws
    Matrix4 modelView = identityMatrix();     // loaded at every flush
    Matrix4 projection = identityMatrix();    // loaded at every flush
    ViewportRect viewport;                    // last rectangle given to setViewport
    long drawCalls = 0;                       // flushes that drew something, since start-up
};

// The batch; created by the first call (start-up makes that call).
QuadBatch& quadBatch();

// Sets the GL viewport to a rectangle in logical units and keeps it for the orthographic
// projection of the next 2D flush. Does not flush.
void setViewport(int left, int top, int right, int bottom);
void setViewport(const ViewportRect& rect);
// The viewport over the whole window.
void setFullViewport();
// Flushes and switches mode when `mode` differs from the current one.
void setBatchMode(BatchMode mode);
void setModelViewMatrix(const Matrix4& matrix);
void setProjectionMatrix(const Matrix4& matrix);
// Makes sure `vertices` and `triangles` more fit, flushing (with reset) what the batch holds
// when they do not; false only when they would not fit in an empty batch either.
bool makeRoom(int vertices, int triangles);
// Draws the batch with one indexed call. With `reset` false the triangles stay, so that they
// can be drawn again under another model-view matrix; with `withColours` false they take the
// GL current colour.
void flushBatch(bool reset = true, bool withColours = true);
