#include "gfx/ViewFrustum.h"

ViewFrustum::ViewFrustum(const Matrix4& projection, const Matrix4& modelView, float maxDepth) {
    const Matrix4 clip = multiply(projection, modelView);
    // Each side is the last row of the clip matrix plus or minus one of the others: left and
    // right from x, bottom and top from y, near and far from z.
    for (int p = 0; p < 6; ++p) {
        const int row = p / 2;
        const float sign = (p % 2 == 0) ? 1.0f : -1.0f;
        for (int column = 0; column < 4; ++column) {
            planes[p][column] = clip[column * 4 + 3] + sign * clip[column * 4 + row];
        }
    }
    // Eye-space z (negative in front of the eye) + maxDepth >= 0.
    for (int column = 0; column < 4; ++column) {
        planes[6][column] = modelView[column * 4 + 2];
    }
    planes[6][3] += maxDepth;
    for (float* plane : planes) {
        const float size = length({plane[0], plane[1], plane[2]});
        if (size > 0.0f) {
            for (int k = 0; k < 4; ++k) {
                plane[k] /= size;
            }
        }
    }
}

bool ViewFrustum::mayShowBox(Vec3 min, Vec3 max) const {
    for (const float* plane : planes) {
        // The corner furthest inside along the plane's normal.
        const float x = plane[0] >= 0.0f ? max.x : min.x;
        const float y = plane[1] >= 0.0f ? max.y : min.y;
        const float z = plane[2] >= 0.0f ? max.z : min.z;
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0.0f) {
            return false;
        }
    }
    return true;
}

bool ViewFrustum::mayShowSphere(Vec3 centre, float radius) const {
    for (const float* plane : planes) {
        if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) {
            return false;
        }
    }
    return true;
}
