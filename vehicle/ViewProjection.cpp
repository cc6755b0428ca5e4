/*
 * Maps points both ways between model space and the screen through one combined matrix, its
 * inverse and a viewport. set() must run first for each new camera or rectangle, as both
 * conversions use only what it stored.
 */
#include "vehicle/ViewProjection.h"

void ViewProjection::set(const Matrix4& modelViewMatrix, const Matrix4& projectionMatrix,
                         const ViewportRect& rect) {
    modelView = modelViewMatrix;
    projection = projectionMatrix;
    combined = multiply(projection, modelView);
    // A matrix without an inverse leaves the identity, so toModel still has defined numbers to
    // work with.
    if (!invert(combined, inverse)) {
        setIdentity(inverse);
    }
    viewport[0] = static_cast<float>(rect.left);
    viewport[1] = static_cast<float>(rect.bottom);
    viewport[2] = static_cast<float>(rect.right - rect.left);
    // Negative, as screen y grows downwards: clip y of 1 lands on rect.top and -1 on rect.bottom.
    viewport[3] = static_cast<float>(rect.top - rect.bottom);
}

Point2 ViewProjection::toScreen(Vec3 p) const {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float clip[4];
    transformPoint(combined, in, clip);
    // A zero w is replaced by 1 to avoid dividing by zero.
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    return {viewport[0] + (clip[0] / w + 1.0f) * 0.5f * viewport[2],
            viewport[1] + (clip[1] / w + 1.0f) * 0.5f * viewport[3]};
}

Vec3 ViewProjection::toModel(float x, float y, float depth) const {
    const float width = viewport[2] != 0.0f ? viewport[2] : 1.0f;
    const float height = viewport[3] != 0.0f ? viewport[3] : -1.0f;
    const float in[4] = {2.0f * (x - viewport[0]) / width - 1.0f,
                         2.0f * (y - viewport[1]) / height - 1.0f, 2.0f * depth - 1.0f, 1.0f};
    float out[4];
    transformPoint(inverse, in, out);
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}
