/*
 * Pins down the conventions of the matrix and ray functions: the flat column-by-column layout, the
 * order of multiplication, the clip-space directions and the handling of degenerate input. Points
 * go through apply, which divides by w, so the same helper serves affine and perspective matrices.
 * Expected values are worked out by hand or compared with another matrix, with tolerances chosen
 * per test for float rounding.
 */
#include "gfx/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
    }
}

// The input gets w = 1 and the result is divided by the w that comes out. A matrix that sends the
// point to w = 0 would give infinities or NaN here.
Vec3 apply(const Matrix4& m, Vec3 p) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4];
    transformPoint(m, in, out);
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

} // namespace

TEST(Math, LookAtDownTheZAxisIsATranslationWithoutRotation) {
    Matrix4 m = identityMatrix();
    lookAt(m, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    expectMatrixNear(m, translation({0, 0, -5}));
}

TEST(Math, LookAtTurnsTheCentreOntoTheNegativeZAxis) {
    Matrix4 m = identityMatrix();
    lookAt(m, {1, 2, 3}, {4, -1, 7}, {0, 1, 0});
    const Vec3 centre = apply(m, {4, -1, 7});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    // The eye-to-centre vector is (3, -3, 4), so the centre must end up sqrt(34), about 5.83, in
    // front of the eye, which is the negative z direction.
    EXPECT_NEAR(centre.z, -std::sqrt(9.0f + 9.0f + 16.0f), 1e-5f);
}

TEST(Math, OrthoOfTheDrawingScreenMapsCornersToClipSpace) {
    // Bottom is 600 and top is 0, which flips y: screen y grows downwards, yet y = 0 must land on
    // +1 in clip space.
    const Matrix4 m = ortho(0, 960, 600, 0, -1, 1);
    const Vec3 topLeft = apply(m, {0, 0, 0});
    const Vec3 bottomRight = apply(m, {960, 600, 0});
    EXPECT_NEAR(topLeft.x, -1.0f, 1e-6f);
    EXPECT_NEAR(topLeft.y, 1.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.x, 1.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.y, -1.0f, 1e-6f);
}

TEST(Math, MultiplyAppliesTheRightMatrixFirst) {
    const Matrix4 turn = rotationY(static_cast<float>(M_PI / 2));
    const Matrix4 move = translation({1, 0, 0});
    // Move first, then turn: (1, 0, 0) -> (2, 0, 0) -> (0, 0, -2).
    const Vec3 p = apply(multiply(turn, move), {1, 0, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -2.0f, 1e-6f);
}

TEST(Math, InvertGivesTheIdentityBackAndRefusesSingularMatrices) {
    Matrix4 m = multiply(perspective(45.0f, 1.5f, 0.1f, 8.0f), rotationY(0.7f));
    m = multiply(m, translation({0.3f, -2.0f, 5.0f}));
    Matrix4 inverse;
    ASSERT_TRUE(invert(m, inverse));
    // The tolerance is ten times the default because rounding errors of three products and an
    // inversion add up here.
    expectMatrixNear(multiply(m, inverse), identityMatrix(), 1e-4f);

    Matrix4 singular = identityMatrix();
    singular[5] = 0.0f; // a flattened y axis has no inverse
    EXPECT_FALSE(invert(singular, inverse));
}

TEST(Math, InvertPivotsAroundAZeroOnTheDiagonal) {
    // Swaps x and y: the first pivot is 0 and needs a row exchange.
    Matrix4 swap;
    // Entries 1 and 4 are the off-diagonal pair of x and y. The test counts on a default Matrix4
    // holding zeros elsewhere. Exchanging twice restores the order, so the matrix is its own
    // inverse.
    swap[1] = 1.0f;
    swap[4] = 1.0f;
    swap[10] = 1.0f;
    swap[15] = 1.0f;
    Matrix4 inverse;
    ASSERT_TRUE(invert(swap, inverse));
    expectMatrixNear(inverse, swap);
}

TEST(Math, UnprojectAtBothDepthsGivesTwoPointsOnTheViewingRay) {
    Matrix4 modelView = identityMatrix();
    lookAt(modelView, {0.5f, 2.0f, 3.0f}, {0.5f, 0.0f, 0.5f}, {0, 1, 0});
    const Matrix4 projection = perspective(30.0f, 4.0f / 3.0f, 0.1f, 8.0f);
    const GLViewport viewport{0, 0, 800, 600};

    float nx, ny, nz, fx, fy, fz;
    // Window depth 0 is the near plane and 1 the far plane. Pixel (400, 300) is the middle of the
    // 800 by 600 viewport, whose shape matches the projection's 4:3 aspect.
    ASSERT_TRUE(unproject(modelView, projection, 400, 300, 0, viewport, nx, ny, nz));
    ASSERT_TRUE(unproject(modelView, projection, 400, 300, 1, viewport, fx, fy, fz));
    // The centre of the viewport looks straight at the centre point.
    const Vec3 direction = normalize(fx - nx, fy - ny, fz - nz);
    const Vec3 expected = normalize(Vec3{0.5f, 0.0f, 0.5f} - Vec3{0.5f, 2.0f, 3.0f});
    EXPECT_NEAR(direction.x, expected.x, 1e-4f);
    EXPECT_NEAR(direction.y, expected.y, 1e-4f);
    EXPECT_NEAR(direction.z, expected.z, 1e-4f);
    // The near point lies on the near plane, 0.1 in front of the eye.
    EXPECT_NEAR(length(Vec3{nx, ny, nz} - Vec3{0.5f, 2.0f, 3.0f}), 0.1f, 0.01f);
}

TEST(Math, NormalizeLeavesTheZeroVectorAlone) {
    // Dividing by the length would give NaN here, so a zero vector has to come back unchanged.
    const Vec3 zero = normalize(0, 0, 0);
    EXPECT_EQ(zero, (Vec3{0, 0, 0}));
    const Vec3 unit = normalize(3, 0, 4);
    EXPECT_NEAR(unit.x, 0.6f, 1e-7f);
    EXPECT_NEAR(unit.z, 0.8f, 1e-7f);
}

// For a miss, t, u and v are placeholders that the loop does not compare.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hit;
    float t, u, v;
};

TEST(Math, RayTriangleCases) {
    // The hit point is a + u(b - a) + v(c - a), so with these corners u is simply the x and v the
    // y of the hit. Vertex b therefore gives (1, 0) and vertex c gives (0, 1).
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    const RayCase cases[] = {
        {"straight through the inside", {0.25f, 0.25f, 1}, {0, 0, -1}, true, 1, 0.25f, 0.25f},
        {"through vertex b", {1, 0, 1}, {0, 0, -1}, true, 1, 1, 0},
        {"through vertex c", {0, 1, 2}, {0, 0, -1}, true, 2, 0, 1},
        {"behind the origin counts", {0.2f, 0.2f, -3}, {0, 0, -1}, true, -3, 0.2f, 0.2f},
        {"outside past the hypotenuse", {0.6f, 0.6f, 1}, {0, 0, -1}, false, 0, 0, 0},
        {"parallel to the plane", {0.2f, 0.2f, 1}, {1, 0, 0}, false, 0, 0, 0},
    };
    for (const RayCase& test : cases) {
        float t = 0, u = 0, v = 0;
        const bool hit = rayTriangle(test.origin, test.direction, a, b, c, t, u, v);
        EXPECT_EQ(hit, test.hit) << test.name;
        if (hit && test.hit) {
            EXPECT_NEAR(t, test.t, 1e-6f) << test.name;
            EXPECT_NEAR(u, test.u, 1e-6f) << test.name;
            EXPECT_NEAR(v, test.v, 1e-6f) << test.name;
        }
    }
}

TEST(Math, RotationYIsRightHanded) {
    const Matrix4 m = rotationY(0.5f);
    // Entries 0 to 3 are the first column, the image of the x axis: (cos, 0, -sin). Entry 8 starts
    // the third column, the image of the z axis, hence the opposite sign of its sine.
    EXPECT_FLOAT_EQ(m[0], std::cos(0.5f));
    EXPECT_FLOAT_EQ(m[2], -std::sin(0.5f));
    EXPECT_FLOAT_EQ(m[8], std::sin(0.5f));
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}
