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
template <typename DrawHalf>
void drawMirroredHalves(DrawHalf drawHalf) {
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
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
        drawHalf();
        if (mirrored) {
            glPopMatrix();
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (blending == GL_TRUE) {
        glEnable(GL_BLEND);
    }
}
