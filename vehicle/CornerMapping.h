#pragma once
// Texture coordinates of a vehicle's model space on its drawing. The four template corners say
// where the unit square of model space lies on the picture (bottom left, bottom right, top left,
// top right, as x, y pairs); a point's coordinates are interpolated between them bilinearly. The
// mesh, the corner-mapped picture card and the triangle tool's preview all use it; with the
// default corners it gives u = x + 0.5 and v = 0.5 - y / (2a).

#include <array>
#include <cstddef>

class CornerMapping {
public:
    // `a` is half the picture's height over its width: the picture spans y from -a to a.
    CornerMapping(const std::array<float, 8>& corners, float a) {
        for (std::size_t i = 0; i < 4; ++i) {
            u[i] = corners[2 * i] + 0.5f;
            v[i] = (corners[2 * i + 1] + a) / (2.0f * a);
        }
    }

    // The texture coordinates (u, v) of model point (x, y).
    void map(float x, float y, float uv[2]) const {
        const float s = x + 0.5f;
        const float r = 1.0f - (y + 0.5f);
        const float topU = u[2] + (u[3] - u[2]) * s;
        const float bottomU = u[0] + (u[1] - u[0]) * s;
        const float topV = v[2] + (v[3] - v[2]) * s;
        const float bottomV = v[0] + (v[1] - v[0]) * s;
        uv[0] = topU + (bottomU - topU) * r;
        uv[1] = 1.0f - (topV + (bottomV - topV) * r);
    }

private:
    float u[4] = {}; // of the corners: bottom left, bottom right, top left, top right
    float v[4] = {};
};
