/*
 * Normalises vectors and tests rays against triangles, widening to double for the arithmetic and
 * narrowing only the results.
 */
#include "gfx/Vec3.h"

Vec3 normalize(float x, float y, float z) {
    // Squaring in double keeps large floats finite: 1e30 squared is 1e60, beyond a float's range.
    const double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z);
    if (length == 0.0) {
        return {x, y, z};
    }
    return {static_cast<float>(x / length), static_cast<float>(y / length),
            static_cast<float>(z / length)};
}

namespace {

struct Vec3d {
    double x, y, z;
};

Vec3d toDouble(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3d sub(Vec3d a, Vec3d b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

bool rayTriangle(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b, Vec3 c, float& t, float& u,
                 float& v) {
    // The parallel bound is the single-precision value of 1e-6.
    const double epsilon = static_cast<double>(0.000001f);
    const Vec3d d = toDouble(direction);
    const Vec3d e1 = sub(toDouble(b), toDouble(a));
    const Vec3d e2 = sub(toDouble(c), toDouble(a));
    const Vec3d p = cross(d, e2);
    const double det = dot(e1, p);
    // A det near zero means the ray runs along the triangle's plane or the triangle has no area.
    // Either sign passes, so both faces can be hit.
    if (det > -epsilon && det < epsilon) {
        return false;
    }
    const Vec3d s = sub(toDouble(origin), toDouble(a));
    const double uu = dot(s, p) / det;
    if (uu < 0.0 || uu > 1.0) {
        return false;
    }
    const Vec3d q = cross(s, e1);
    const double vv = dot(d, q) / det;
    if (vv < 0.0 || uu + vv > 1.0) {
        return false;
    }
    // Outputs are written only on a hit. For a (0,0,0), b (1,0,0), c (0,1,0), a ray from
    // (0.25,0.25,1) along (0,0,-1) gives det 1, u 0.25, v 0.25, t 1.
    t = static_cast<float>(dot(e2, q) / det);
    u = static_cast<float>(uu);
    v = static_cast<float>(vv);
    return true;
}
