/*
 * Collects vertices and triangles in one set of client-side arrays and hands them to OpenGL in a
 * single indexed call. The batch mode decides the position stride, the texture use, the filters
 * and whose matrices apply. The viewport and matrix setters do not flush, so triangles still
 * pending are drawn with the values set last.
 */
#include "ui/QuadBatch.h"

#include "gfx/Matrix4.h"
#include "ui/ScreenMetrics.h"

#include <GL/glew.h>

#include <algorithm>

QuadBatch::QuadBatch()
    // Reserved, not touched: the pages cost no memory until drawing reaches them.
    : positions(std::make_unique_for_overwrite<float[]>(kPositionBytes / sizeof(float))),
      texCoords(std::make_unique_for_overwrite<float[]>(kMaxVertices * 2)),
      colours(std::make_unique_for_overwrite<std::uint8_t[]>(kMaxVertices * 4)),
      indices(std::make_unique_for_overwrite<std::uint16_t[]>(kMaxTriangles * 3)) {}

// 1600000 bytes are 400000 floats, enough for 200000 positions in 2D and 133333 in 3D. The 65536
// vertices a 16-bit index can reach are therefore the tightest limit in both.
bool QuadBatch::hasRoom(int vertices, int triangles) const {
    const int positionCapacity =
        static_cast<int>(kPositionBytes / sizeof(float)) / floatsPerPosition();
    const int vertexLimit = std::min({kMaxVertices, positionCapacity, kMaxIndexedVertices});
    return vertexCount + vertices <= vertexLimit && triangleCount + triangles <= kMaxTriangles;
}

QuadBatch& quadBatch() {
    // Never deleted, so the batch stays usable while other static objects are destroyed at exit.
    static QuadBatch* batch = new QuadBatch;
    return *batch;
}

void setViewport(int left, int top, int right, int bottom) {
    const ScreenMetrics& metrics = screenMetrics();
    const int s = metrics.scale();
    const int h = metrics.logicalHeight();
    // GL counts y from the bottom of the window. With scale 2, logical height 600 and bottom 500,
    // the viewport starts at y = 2 * (600 - 500) = 200.
    glViewport(s * left, s * (h - bottom), s * (right - left), s * (bottom - top));
    quadBatch().viewport = {left, top, right, bottom};
}

void setViewport(const ViewportRect& rect) {
    setViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void setFullViewport() {
    const ScreenMetrics& metrics = screenMetrics();
    setViewport(0, 0, metrics.logicalWidth(), metrics.logicalHeight());
}

void setBatchMode(BatchMode mode) {
    QuadBatch& batch = quadBatch();
    if (mode == batch.mode) {
        return;
    }
    // Must come before the mode changes: floatsPerPosition follows the mode, so 2D positions
    // already queued would be read three floats at a time.
    flushBatch(true, true);
    batch.mode = mode;
}

void setModelViewMatrix(const Matrix4& matrix) {
    quadBatch().modelView = matrix;
}

void setProjectionMatrix(const Matrix4& matrix) {
    quadBatch().projection = matrix;
}

bool makeRoom(int vertices, int triangles) {
    QuadBatch& batch = quadBatch();
    if (batch.hasRoom(vertices, triangles)) {
        return true;
    }
    flushBatch(true, true);
    return batch.hasRoom(vertices, triangles);
}

namespace {

void applyTextureFilters(BatchMode mode) {
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    if (mode == BatchMode::Smooth2D) {
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
        magFilter = GL_LINEAR;
    } else if (mode == BatchMode::Textured3D) {
        minFilter = GL_LINEAR;
        magFilter = GL_LINEAR;
    }
    // Filters belong to the bound texture object, not to the batch. They are set at every textured
    // flush because the same texture may last have been drawn in another mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

} // namespace

void flushBatch(bool reset, bool withColours) {
    QuadBatch& batch = quadBatch();
    if (batch.triangleCount <= 0) {
        return;
    }

    // Phase 1: client state and texturing for the mode.
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    if (withColours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    if (batch.mode == BatchMode::Coloured3D) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        applyTextureFilters(batch.mode);
        glTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords.get());
    }

    // Phase 2: matrices. The 2D modes project the viewport rectangle with y downwards.
    if (!batch.is3D()) {
        const ViewportRect& v = batch.viewport;
        // This overwrites the stored matrices, so a 3D draw that follows a 2D flush has to set
        // both of its matrices again.
        batch.projection =
            ortho(static_cast<float>(v.left), static_cast<float>(v.right),
                  static_cast<float>(v.bottom), static_cast<float>(v.top), -1.0f, 1.0f);
        setIdentity(batch.modelView);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(batch.modelView.data());
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(batch.projection.data());

    // Phase 3: blending. Colour blends by source alpha; destination alpha accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);

    // Phase 4: draw.
    if (withColours) {
        glColor4ub(255, 255, 255, 255);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, batch.colours.get());
    }
    glVertexPointer(batch.floatsPerPosition(), GL_FLOAT, 0, batch.positions.get());
    // Client arrays are read before the call returns, so the batch can be emptied and refilled
    // straight afterwards.
    glDrawElements(GL_TRIANGLES, batch.triangleCount * 3, GL_UNSIGNED_SHORT, batch.indices.get());
    ++batch.drawCalls;

    if (withColours) {
        // Left enabled, the colour array would override the GL current colour in a later flush
        // without colours.
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (reset) {
        batch.empty();
    }
}
