#pragma once
// The relief is drawn as the two halves of the bug: as its arrays hold it, then mirrored through
// z = 0, from vertex and colour arrays with texturing off, under the caller's matrices. Both the
// editor's relief and the home tile's coarse copy draw through here.

#include <GL/glew.h>

// Calls drawHalf() once for each half, with the arrays switched on and the mirror applied to
// the model-view matrix for one of them. The half that bulges towards the eye when the relief is
// pushed "up" (heights below 0) goes first, so that the depth test turns most of the other away
// before it is shaded. Blending is off while they draw: the relief is opaque, and blending would
// only cost the software renderer a read of every pixel it writes.
//
// The halves must meet along the cut-out's edge (its vertices at z = 0), so that together they
// close: then every triangle seen from inside the relief is hidden, and is culled. Each half's
// outside is the side "up" raises it towards, -z in the arrays, from where its quads (wound
// anticlockwise seen from +z) turn clockwise. The software renderer then spends nothing on the
// half turned away from the eye, and a hollow pushed "down" shows as a hollow rather than as the
// other half's bulge.
template <typename DrawHalf>
void drawMirroredHalves(DrawHalf drawHalf) {
    const GLboolean blending = glIsEnabled(GL_BLEND);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The eye's z in model space: minus the translation turned back by the rotation.
    const float eyeZ = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
    for (const bool mirrored : {eyeZ > 0.0f, eyeZ <= 0.0f}) {
        if (mirrored) {
            glPushMatrix();
            glScalef(1.0f, 1.0f, -1.0f);
        }
        // A mirror in the matrices turns the winding seen on the screen.
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const float determinant = m[0] * (m[5] * m[10] - m[6] * m[9]) -
                                  m[4] * (m[1] * m[10] - m[2] * m[9]) +
                                  m[8] * (m[1] * m[6] - m[2] * m[5]);
        glFrontFace(determinant > 0.0f ? GL_CW : GL_CCW);
        drawHalf();
        if (mirrored) {
            glPopMatrix();
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFrontFace(static_cast<GLenum>(frontFace));
    if (culling == GL_FALSE) {
        glDisable(GL_CULL_FACE);
    }
    if (blending == GL_TRUE) {
        glEnable(GL_BLEND);
    }
}
