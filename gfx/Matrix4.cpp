/*
 * Builds 4 x 4 transforms and undoes them to turn a window position back into a point in space. A
 * new Matrix4 starts as all zeros, so the rotation, scaling and projection builders set just the
 * entries that can be non-zero. lookAt appends its view to the matrix it is given, while unproject
 * inverts projection x modelView and sends the point through the result. No state is kept between
 * calls.
 */
#include "gfx/Matrix4.h"

#include <cmath>
#include <numbers>
#include <utility>

void setIdentity(Matrix4& m) {
    for (int i = 0; i < 16; ++i) {
        // The diagonal entries are 0, 5, 10 and 15: one column of four plus one row apart.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

Matrix4 identityMatrix() {
    Matrix4 m;
    setIdentity(m);
    return m;
}

Matrix4 translation(Vec3 v) {
    Matrix4 m = identityMatrix();
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
    return m;
}

// The minus sign lies below the diagonal here, above it in the x and z rotations: a quarter turn
// takes +z to +x.
Matrix4 rotationY(float angle) {
    Matrix4 m;
    const float c = scalar::cosf(angle);
    const float s = scalar::sinf(angle);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    m[5] = 1.0f;
    m[15] = 1.0f;
    return m;
}

Matrix4 rotationX(float angle) {
    Matrix4 m;
    const float c = scalar::cosf(angle);
    const float s = scalar::sinf(angle);
    m[0] = 1.0f;
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    m[15] = 1.0f;
    return m;
}

Matrix4 rotationZ(float angle) {
    Matrix4 m;
    const float c = scalar::cosf(angle);
    const float s = scalar::sinf(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    m[10] = 1.0f;
    m[15] = 1.0f;
    return m;
}

Matrix4 scaling(float s) {
    Matrix4 m;
    m[0] = s;
    m[5] = s;
    m[10] = s;
    m[15] = 1.0f;
    return m;
}

void multiply(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    // Summed in a local matrix so that out may be the same object as a or b.
    Matrix4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            result[column * 4 + row] = sum;
        }
    }
    out = result;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    multiply(out, a, b);
    return out;
}

// Each pair of bounds must differ, as their difference is a divisor. With left 0 and right 800, x
// = 800 gives 800 * 0.0025 - 1 = 1.
Matrix4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Matrix4 out;
    out[0] = 2.0f / (right - left);
    out[5] = 2.0f / (top - bottom);
    out[10] = -2.0f / (farZ - nearZ);
    out[12] = -(right + left) / (right - left);
    out[13] = -(top + bottom) / (top - bottom);
    out[14] = -(farZ + nearZ) / (farZ - nearZ);
    out[15] = 1.0f;
    return out;
}

Matrix4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // Dividing by 360 rather than 180 also halves the angle: 90 degrees gives pi / 4, so f is 1.
    const double radians = fovYDegrees * std::numbers::pi / 360.0;
    const double f = std::cos(radians) / std::sin(radians);
    Matrix4 m;
    m[0] = static_cast<float>(f / aspect);
    m[5] = static_cast<float>(f);
    m[10] = (farZ + nearZ) / (nearZ - farZ);
    // Makes the resulting w equal to -z, so the later division by w shrinks distant things; entry
    // 15 must stay 0.
    m[11] = -1.0f;
    m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    return m;
}

void lookAt(Matrix4& m, Vec3 eye, Vec3 centre, Vec3 up) {
    // Points from the centre back to the eye, because the view looks along -z. Eye and centre must
    // differ, and up must not be parallel to this line, or the cross product is zero.
    const Vec3 f = normalize(eye - centre);
    const Vec3 s = normalize(cross(up, f));
    const Vec3 u = normalize(cross(f, s));
    Matrix4 r;
    r[0] = s.x;
    r[4] = s.y;
    r[8] = s.z;
    r[1] = u.x;
    r[5] = u.y;
    r[9] = u.z;
    r[2] = f.x;
    r[6] = f.y;
    r[10] = f.z;
    r[15] = 1.0f;
    m = multiply(multiply(m, r), translation({-eye.x, -eye.y, -eye.z}));
}

bool invert(const Matrix4& m, Matrix4& out) {
    // Augmented rows [matrix | identity], worked on in row-major form.
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = m[column * 4 + row];
            work[row][column + 4] = (row == column) ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        // Taking the largest entry left in the column avoids dividing by a tiny one, which would
        // magnify rounding errors.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) {
                pivot = row;
            }
        }
        // Only an exact zero counts as singular; out has not been touched yet.
        if (work[pivot][column] == 0.0) {
            return false;
        }
        if (pivot != column) {
            std::swap(work[pivot], work[column]);
        }
        const double scale = 1.0 / work[column][column];
        for (double& value : work[column]) {
            value *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column) {
                continue;
            }
            // Copied first, because the loop overwrites this entry when k reaches column.
            const double factor = work[row][column];
            if (factor != 0.0) {
                for (int k = 0; k < 8; ++k) {
                    work[row][k] -= factor * work[column][k];
                }
            }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[column * 4 + row] = static_cast<float>(work[row][column + 4]);
        }
    }
    return true;
}

// in and out must not overlap: out[0] is written before in[0] is read for the next row. The result
// is not divided by w.
void transformPoint(const Matrix4& m, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

bool unproject(const Matrix4& modelView, const Matrix4& projection, float winX, float winY,
               float winZ, const GLViewport& viewport, float& x, float& y, float& z) {
    // Maps the viewport to -1..1, so its width and height must not be 0: winX 600 in a viewport
    // 800 wide from x = 0 gives 0.5.
    const float p[4] = {2.0f * (winX - viewport.x) / viewport.width - 1.0f,
                        2.0f * (winY - viewport.y) / viewport.height - 1.0f, 2.0f * winZ - 1.0f,
                        1.0f};
    Matrix4 inverse;
    if (!invert(multiply(projection, modelView), inverse)) {
        return false;
    }
    float q[4];
    transformPoint(inverse, p, q);
    // With w = 0 there is no finite point; x, y and z keep their old values on either failure.
    if (q[3] == 0.0f) {
        return false;
    }
    x = q[0] / q[3];
    y = q[1] / q[3];
    z = q[2] / q[3];
    return true;
}
