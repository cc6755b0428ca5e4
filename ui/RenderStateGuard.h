#pragma once
// Puts back the GL state a 3D view changes while it draws, so that every view leaves GL as it
// found it: the depth test, blending and its function, fog and its settings, the scissor test and
// box, the clear colour, the current colour, the viewport (GL's and the batch's rectangle) and
// the matrices (GL's and the batch's). The batch's mode comes back too, after a flush of what the
// view left in it, so that 2D quads added afterwards never join a 3D mode.
//
// Rules:
//   - Make one at the start of a 3D draw, before anything is changed; it flushes what the batch
//     holds first, so that earlier drawing is done with the state it was added under.
//   - The batch's bound texture comes back as well, so that the plain-colour rectangles drawn
//     after a view sample the white texel of the atlas they were meant for, not a corner of the
//     view's picture.

#include "gfx/Matrix4.h"
#include "ui/QuadBatch.h"

#include <GL/glew.h>

class RenderStateGuard {
public:
    RenderStateGuard();
    ~RenderStateGuard();
    RenderStateGuard(const RenderStateGuard&) = delete;
    RenderStateGuard& operator=(const RenderStateGuard&) = delete;

private:
    GLboolean depthTest = GL_FALSE;
    GLboolean blend = GL_FALSE;
    GLboolean fog = GL_FALSE;
    GLboolean scissorTest = GL_FALSE;
    GLint blendFunction[4] = {}; // source and destination factors for colour, then for alpha
    GLint fogMode = GL_EXP;
    GLfloat fogStart = 0.0f;
    GLfloat fogEnd = 1.0f;
    GLfloat fogDensity = 1.0f;
    GLfloat fogColour[4] = {};
    GLint scissorBox[4] = {};
    GLint viewportBox[4] = {};
    GLfloat clearColour[4] = {};
    GLfloat currentColour[4] = {};
    GLint matrixMode = GL_MODELVIEW;
    Matrix4 glModelView; // GL's loaded matrices
    Matrix4 glProjection;
    Matrix4 batchModelView; // the batch's copies, loaded at its next flush
    Matrix4 batchProjection;
    ViewportRect batchViewport; // logical rectangle of the batch's 2D projection
    BatchMode batchMode = BatchMode::Sharp2D;
    GLTexture* batchTexture = nullptr; // the batch's bound texture
};

// Clears the rectangle (logical units) of the window to opaque white, colour and depth, by
// clipping to it with the scissor; the scissor test is off afterwards.
void clearRectangleToWhite(int left, int top, int right, int bottom);

// Hands everything drawn so far to the renderer to be done now rather than at the end of the
// frame. A screen of many small views calls it after each: the software renderer holds every
// queued command's memory until it draws, so a frame of hundreds of views would otherwise hold
// them all at once.
void submitDrawing();
