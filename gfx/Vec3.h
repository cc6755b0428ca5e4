#pragma once
// A point or direction in 3D, and the scalar helpers the 3D code shares. The helpers take and
// return single precision but compute in double precision, so that results do not depend on
// the C library's float variants.

#include <cmath>

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

namespace scalar {
inline float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(double{y}, double{x}));
}
inline float cosf(float a) {
    return static_cast<float>(std::cos(double{a}));
}
inline float sinf(float a) {
    return static_cast<float>(std::sin(double{a}));
}
inline float sqrtf(float a) {
    return static_cast<float>(std::sqrt(double{a}));
}
inline float absf(float a) {
    return static_cast<float>(std::fabs(double{a}));
}
// a minus its floor, in [0, 1): a result that rounds up to 1 becomes 0.
inline float fraction(float a) {
    const float f = a - std::floor(a);
    return f < 1.0f ? f : 0.0f;
}
} // namespace scalar

// The vector divided by its length; unchanged when the length is 0.
Vec3 normalize(float x, float y, float z);
inline Vec3 normalize(Vec3 v) {
    return normalize(v.x, v.y, v.z);
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 v) {
    return scalar::sqrtf(dot(v, v));
}

// Moller-Trumbore ray-triangle test in double precision. On a hit returns true with the ray
// parameter t (which may be negative: callers compare it themselves) and the barycentric u, v.
bool rayTriangle(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b, Vec3 c, float& t, float& u, float& v);
