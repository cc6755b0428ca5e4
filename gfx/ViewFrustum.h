#pragma once
// The six planes of a perspective view's volume, for skipping what a view cannot show before it
// is sent to the card. The tests are conservative: "may show" is true for anything that touches
// the volume, and for a few things near its corners that do not.

#include "gfx/Matrix4.h"
#include "gfx/Vec3.h"

class ViewFrustum {
public:
    // The volume of projection x modelView in the model-view's object space, cut off where the
    // eye-space depth passes maxDepth (past the fog's end everything has the fog's colour).
    ViewFrustum(const Matrix4& projection, const Matrix4& modelView, float maxDepth);

    // False when the box (min and max corners) lies wholly outside the volume.
    bool mayShowBox(Vec3 min, Vec3 max) const;
    // False when the sphere lies wholly outside the volume.
    bool mayShowSphere(Vec3 centre, float radius) const;

private:
    static constexpr int kPlanes = 7; // left, right, bottom, top, near, far, deepest
    float planes[kPlanes][4] = {};    // a x + b y + c z + d >= 0 inside; (a, b, c) of unit length
};
