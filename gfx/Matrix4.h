#pragma once
// 4 x 4 matrices in OpenGL order (column-major: element (row r, column c) is entry c * 4 + r;
// entries 12, 13, 14 hold the translation), built the way fixed-function GL and GLU build
// them, so they can be loaded into GL directly.

#include "gfx/Vec3.h"

struct Matrix4 {
    float m[16] = {};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* data() const { return m; }
};

// A viewport in GL window coordinates: y grows upwards from the bottom.
struct GLViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

void setIdentity(Matrix4& m);
Matrix4 identityMatrix();
Matrix4 translation(Vec3 v);
// Right-handed rotations about the x, y and z axes (angles in radians), as glRotate makes them.
Matrix4 rotationX(float angle);
Matrix4 rotationY(float angle);
Matrix4 rotationZ(float angle);
// Uniform scaling by s.
Matrix4 scaling(float s);
// a x b: the matrix that applies b first, then a.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
void multiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
// The standard GL orthographic matrix.
Matrix4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
// The GLU perspective matrix: vertical field of view in degrees.
Matrix4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
// m := m x R x translation(-eye), the GLU look-at rule.
void lookAt(Matrix4& m, Vec3 eye, Vec3 centre, Vec3 up);
// Gauss-Jordan inverse with partial pivoting; false when the matrix is singular.
bool invert(const Matrix4& m, Matrix4& out);
// The GLU unproject rule: window coordinates (y up, depth 0..1) back to object coordinates.
bool unproject(const Matrix4& modelView, const Matrix4& projection, float winX, float winY,
               float winZ, const GLViewport& viewport, float& x, float& y, float& z);
// Applies m to the point (x, y, z, w).
void transformPoint(const Matrix4& m, const float in[4], float out[4]);
