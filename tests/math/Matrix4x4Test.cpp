/*
 * Checks matrix inversion, composition of transforms, and the projection and view builders.
 * Vectors multiply on the right, so the rightmost matrix of a product acts first. View space looks
 * along +z with +x to the right, and the projections map it to depths from -1 to 1. A view matrix
 * brings world points into that space before a projection is applied.
 */
#include "MathTestUtil.h"
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::near;

TEST(Matrix4x4, InverseRoundTripsAffineAndProjective) {
    Matrix4x4 skewed = Matrix4x4::trs({4, -2, 7}, Quaternion::euler(15, 80, -40), {0.5f, 3.0f, 1.5f});
    // An inverse that assumed an affine matrix would fail on this one.
    skewed(3, 0) = 0.1f; // a bottom row that is not (0, 0, 0, 1)
    skewed(3, 2) = -0.3f;
    const std::vector<Matrix4x4> cases = {
        Matrix4x4::trs({1, 2, 3}, Quaternion::euler(30, 40, 50), {2, 2, 2}),
        skewed,
        Matrix4x4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::lookAt({5, 3, -2}, {0, 1, 0}),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Both orders are checked, as a true inverse must cancel on either side.
        EXPECT_EQ(cases[i] * cases[i].inverse(), Matrix4x4::identity()) << "case " << i;
        EXPECT_EQ(cases[i].inverse() * cases[i], Matrix4x4::identity()) << "case " << i;
    }
    // Flattening y makes the determinant zero, and the inverse is then the zero matrix instead of
    // a division by zero.
    Matrix4x4 flat = Matrix4x4::scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero()) << "a singular matrix has no inverse";
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Vector3 p(1, 2, 3);
    const Quaternion q = Quaternion::euler(0, 90, 0);
    const Vector3 s(2, 1, 1);
    const Matrix4x4 m = Matrix4x4::trs(p, q, s);
    // The point becomes (2, 0, 0), then (0, 0, -2) after the yaw, then (1, 2, 1) once (1, 2, 3) is
    // added.
    EXPECT_TRUE(near(m.multiplyPoint3x4({1, 0, 0}), {1, 2, 1})) << "+x scaled to 2, yawed to -z, moved";
    // This variant divides by w, which is 1 for an affine matrix, so both agree.
    EXPECT_TRUE(near(m.multiplyPoint({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(near(m.multiplyVector({1, 0, 0}), {0, 0, -2})) << "directions ignore the translation";
    EXPECT_EQ(m, Matrix4x4::translate(p) * Matrix4x4::rotate(q) * Matrix4x4::scale(s));
    // Column-major storage: the translation sits in floats 12..14, ready for glUniformMatrix4fv.
    EXPECT_EQ(m.data()[12], 1.0f);
    EXPECT_EQ(m.data()[13], 2.0f);
    EXPECT_EQ(m.data()[14], 3.0f);
    EXPECT_EQ(m.getPosition(), p);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoGlClipSpace) {
    const float nearPlane = 0.5f, farPlane = 100.0f, aspect = 2.0f;
    const Matrix4x4 proj = Matrix4x4::perspective(90.0f, aspect, nearPlane, farPlane);
    struct Case {
        Vector3 view, ndc;
        const char* name;
    };
    // Fov 90: at distance d the frustum reaches d up and d * aspect right.
    const std::vector<Case> cases = {
        {{0, 0, nearPlane}, {0, 0, -1}, "near plane to depth -1"},
        {{0, 0, farPlane}, {0, 0, 1}, "far plane to depth +1"},
        {{0, 10, 10}, {0, 1, 0}, "top edge"},
        {{-20, 0, 10}, {-1, 0, 0}, "left edge uses the aspect"},
        {{2 * farPlane, -farPlane, farPlane}, {1, -1, 1}, "far bottom right corner"},
    };
    for (const auto& c : cases) {
        const Vector3 ndc = proj.multiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.name;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.name;
        // A zero depth in the table means the depth is not checked. Perspective depth is not
        // linear: at distance 10 it is about 0.91.
        if (c.ndc.z != 0.0f) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.name;
        }
    }
    // Before the divide, w holds the distance along the view axis, here 10.
    const Vector4 clip = proj * Vector4(0, 0, 10, 1);
    EXPECT_FLOAT_EQ(clip.w, 10.0f) << "+z in front of the camera gives positive w (not clipped)";
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheUnitCube) {
    const Matrix4x4 proj = Matrix4x4::ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(near(proj.multiplyPoint({-4, -3, 1}), {-1, -1, -1}));
    EXPECT_TRUE(near(proj.multiplyPoint({4, 3, 11}), {1, 1, 1}));
    // The depth range runs from 1 to 11, so its middle is 6 and maps to 0.
    EXPECT_TRUE(near(proj.multiplyPoint({0, 0, 6}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    const Vector3 eye(5, 3, -2), target(0, 1, 0);
    const Matrix4x4 view = Matrix4x4::lookAt(eye, target);
    EXPECT_TRUE(near(view.multiplyPoint3x4(eye), Vector3::zero()));
    // The target lies on the +z axis at its true distance, the square root of 33, since a view
    // matrix does not scale.
    EXPECT_TRUE(near(view.multiplyPoint3x4(target), {0, 0, Vector3::distance(eye, target)}));
    EXPECT_GT(view.multiplyVector(Vector3::up()).y, 0.0f) << "world up stays up on screen";
    const Matrix4x4 cameraPose = Matrix4x4::trs(eye, Quaternion::lookRotation(target - eye), Vector3::one());
    EXPECT_EQ(view, cameraPose.inverse()) << "the view matrix is the inverse of the camera's pose";
    // A point to the camera's right lands at +x on screen: no mirroring.
    const Matrix4x4 ahead = Matrix4x4::lookAt(Vector3::zero(), Vector3::forward());
    // The view matrix is on the right, so the point enters camera space first and is then
    // projected.
    EXPECT_GT((Matrix4x4::perspective(60, 1, 0.1f, 10) * ahead).multiplyPoint({1, 0, 5}).x, 0.0f);
}

} // namespace
} // namespace engine
