/*
 * Copies GL state and the quad batch's settings into fields on construction and writes them back
 * on destruction, so whatever is drawn between the two can change them freely. Both ends flush the
 * batch first, because queued quads must be drawn under the settings they were queued with, not
 * under the ones about to replace them. The two free functions also act on GL at once and save
 * nothing themselves.
 */
#include "ui/RenderStateGuard.h"

#include "ui/ScreenMetrics.h"

#include <algorithm>

namespace {

void setEnabled(GLenum capability, GLboolean enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace

RenderStateGuard::RenderStateGuard() {
    // The flush has to come before the reads below: it can load the batch's matrices into GL, and
    // the values saved must be the ones in force after that.
    flushBatch(true, true);
    const QuadBatch& batch = quadBatch();
    batchModelView = batch.modelView;
    batchProjection = batch.projection;
    batchViewport = batch.viewport;
    batchMode = batch.mode;
    batchTexture = boundTexture();

    depthTest = glIsEnabled(GL_DEPTH_TEST);
    blend = glIsEnabled(GL_BLEND);
    fog = glIsEnabled(GL_FOG);
    scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunction[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendFunction[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunction[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunction[3]);
    glGetIntegerv(GL_FOG_MODE, &fogMode);
    glGetFloatv(GL_FOG_START, &fogStart);
    glGetFloatv(GL_FOG_END, &fogEnd);
    glGetFloatv(GL_FOG_DENSITY, &fogDensity);
    glGetFloatv(GL_FOG_COLOR, fogColour);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetIntegerv(GL_VIEWPORT, viewportBox);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glGetFloatv(GL_CURRENT_COLOR, currentColour);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetFloatv(GL_MODELVIEW_MATRIX, glModelView.m);
    glGetFloatv(GL_PROJECTION_MATRIX, glProjection.m);
}

RenderStateGuard::~RenderStateGuard() {
    // What the view left in the batch is drawn under the view's own state.
    flushBatch(true, true);
    // The batch's fields are overwritten directly, which is only right once the flush has emptied
    // it.
    QuadBatch& batch = quadBatch();
    batch.mode = batchMode;
    batch.modelView = batchModelView;
    batch.projection = batchProjection;
    batch.viewport = batchViewport;
    bindTexture(batchTexture);

    setEnabled(GL_DEPTH_TEST, depthTest);
    setEnabled(GL_BLEND, blend);
    setEnabled(GL_FOG, fog);
    setEnabled(GL_SCISSOR_TEST, scissorTest);
    glBlendFuncSeparate(
        static_cast<GLenum>(blendFunction[0]), static_cast<GLenum>(blendFunction[1]),
        static_cast<GLenum>(blendFunction[2]), static_cast<GLenum>(blendFunction[3]));
    glFogi(GL_FOG_MODE, fogMode);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glFogf(GL_FOG_DENSITY, fogDensity);
    glFogfv(GL_FOG_COLOR, fogColour);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    glViewport(viewportBox[0], viewportBox[1], viewportBox[2], viewportBox[3]);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColor4fv(currentColour);
    glMatrixMode(GL_MODELVIEW);
    // Only the top matrix of each stack is replaced, so a view that pushes matrices must pop as
    // many itself.
    glLoadMatrixf(glModelView.m);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glProjection.m);
    // The matrix mode comes last because the two loads above had to select their stacks with it.
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

void clearRectangleToWhite(int left, int top, int right, int bottom) {
    const ScreenMetrics& metrics = screenMetrics();
    const int s = metrics.scale();
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom of the window, so the box starts at the rectangle's bottom edge.
    // With scale 2 and a logical height of 540, the rectangle (10, 20, 110, 70) gives x = 20, y =
    // 2 * (540 - 70) = 940, width 200 and height 100. A negative size would be a GL error that
    // leaves the old box in place, hence the clamp to 0.
    glScissor(s * left, s * (metrics.logicalHeight() - bottom), s * std::max(0, right - left),
              s * std::max(0, bottom - top));
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void submitDrawing() {
    // Quads still in the batch have not reached GL yet, so they go first; glFlush then starts the
    // work without waiting for it to finish.
    flushBatch();
    glFlush();
}
