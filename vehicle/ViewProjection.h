#pragma once
// The camera of one view of the outline editor: its matrices and its rectangle on screen, turning
// model points into logical screen positions and pointer positions back into model points.
//
// Rules:
//   - Screen positions are logical units, y downwards, like every pointer position.
//   - set() works the inverse out once, so that a frame's many points cost one product each.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"
#include "ui/Drawing.h"
#include "ui/QuadBatch.h"

struct ViewProjection {
    // Takes the matrices the view draws with and the view's rectangle.
    void set(const Matrix4& modelViewMatrix, const Matrix4& projectionMatrix,
             const ViewportRect& rect);
    // Where a model point lands on screen.
    Point2 toScreen(Vec3 p) const;
    // The model point under a screen position at a depth from 0 (the near plane) to 1 (the far).
    Vec3 toModel(float x, float y, float depth) const;

    Matrix4 modelView = identityMatrix();
    Matrix4 projection = identityMatrix();
    Matrix4 combined = identityMatrix();           // projection x modelView
    Matrix4 inverse = identityMatrix();            // of combined
    float viewport[4] = {0.0f, 0.0f, 1.0f, -1.0f}; // left, bottom, width, top - bottom
};
