/*
 * Pins the vector maths to small hand-checked results: normalizing, cross products, angles,
 * projections, limiters and damping for three dimensions, and a shorter set for two. Most results
 * are compared with a tolerance through the near helper, and exact comparison is kept for values
 * that must come out precisely, such as the zero vector. Angles are also checked against
 * quaternion rotation, so both must keep one sign convention.
 */
#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::near;

TEST(Vector3, NormalizedKeepsDirectionAndZeroStaysZero) {
    // The length is 5, so the parts become 3/5 and 4/5.
    EXPECT_TRUE(near(Vector3(3, 0, 4).normalized(), {0.6f, 0.0f, 0.8f}));
    EXPECT_FLOAT_EQ(Vector3(-2, 7, 1).normalized().magnitude(), 1.0f);
    const Vector3 tiny = Vector3(1e-7f, 0, 0).normalized();
    EXPECT_EQ(tiny.x, 0.0f) << "a length below the cut-off has no direction";
    EXPECT_FALSE(std::isnan(Vector3::zero().normalized().x));
}

TEST(Vector3, CrossOfTheBasisFollowsTheWorldAxes) {
    struct Case {
        Vector3 a, b, expected;
        const char* name;
    };
    const std::vector<Case> cases = {
        {Vector3::up(), Vector3::forward(), Vector3::right(), "up x forward"},
        {Vector3::forward(), Vector3::right(), Vector3::up(), "forward x right"},
        {Vector3::right(), Vector3::up(), Vector3::forward(), "right x up"},
        {Vector3::forward(), Vector3::up(), Vector3::left(), "order matters"},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(Vector3::cross(c.a, c.b), c.expected)) << c.name;
}

TEST(Vector3, SignedAngleAgreesWithQuaternionRotation) {
    // Rotating `from` by signedAngle about the axis must land on `to`: the sign
    // convention of angles and of rotations is one and the same.
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    // The last row is the edge case: forward and back have a zero cross product, which gives no
    // sign, and the result must still be +180.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90.0f},
        {Vector3::up(), Vector3::forward(), Vector3::right(), 90.0f},
        {Vector3::right(), Vector3::up(), Vector3::forward(), 90.0f},
        {Vector3(1, 0, 1), Vector3(-1, 0, 1), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f},
    };
    for (const auto& c : cases) {
        const float a = Vector3::signedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(a, c.expected, 1e-3f);
        EXPECT_NEAR(Vector3::angle(c.from, c.to), std::fabs(c.expected), 1e-3f);
        // Both ends are normalized because rotation keeps length and only the directions should be
        // compared; (1, 0, 1) has length sqrt(2).
        EXPECT_TRUE(near(Quaternion::angleAxis(a, c.axis) * c.from.normalized(), c.to.normalized()));
    }
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f) << "zero vector has no angle";
    // A cosine rounded to just above 1 would make acos return NaN.
    EXPECT_EQ(Vector3::angle(Vector3(1, 1, 0), Vector3(1, 1, 0)), 0.0f) << "rounding must not give NaN";
}

TEST(Vector3, ProjectionsSplitAVectorIntoParts) {
    const Vector3 v(3, 4, 5);
    // The length of 2 shows that project divides by the squared length: dot is 8, 8 / 4 = 2, and 2
    // * (0, 2, 0) gives (0, 4, 0).
    const Vector3 n(0, 2, 0);
    EXPECT_TRUE(near(Vector3::project(v, n), {0, 4, 0}));
    EXPECT_TRUE(near(Vector3::projectOnPlane(v, n), {3, 0, 5}));
    EXPECT_TRUE(near(Vector3::project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(near(Vector3::reflect(Vector3(1, -1, 0), Vector3::up()), {1, 1, 0}));
}

TEST(Vector3, LimitersNeverPassTheirBound) {
    EXPECT_TRUE(near(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // The step of 3 is longer than the distance of 1, so the move ends on the target.
    EXPECT_TRUE(near(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), {1, 0, 0}));
    // The length is 10, so the vector is scaled by 5 / 10.
    EXPECT_TRUE(near(Vector3::clampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4}));
    EXPECT_TRUE(near(Vector3::clampMagnitude({0, 1, 1}, 5.0f), {0, 1, 1}));
    // lerp holds the factor 2 at 1 and returns the end point, while lerpUnclamped below follows
    // -0.5 to before the start.
    EXPECT_TRUE(near(Vector3::lerp({0, 0, 0}, {2, 4, 6}, 2.0f), {2, 4, 6}));
    EXPECT_TRUE(near(Vector3::lerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), {-1, -2, -3}));
    EXPECT_TRUE(near(Vector3::min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(near(Vector3::max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
    EXPECT_TRUE(near(Vector3::scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3}));
}

TEST(Vector3, SmoothDampReachesTargetWithoutPassingIt) {
    const Vector3 target(10, -4, 2);
    Vector3 value = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    for (int step = 0; step < 500; ++step) {
        // velocity is carried from one call to the next, so it must live outside the loop. 500
        // steps of 0.02 make 10 seconds, 40 times the smooth time.
        value = Vector3::smoothDamp(value, target, velocity, 0.25f, Mathf::Infinity, 0.02f);
        // The path starts at the origin, so this dot product turns positive only once value lies
        // beyond the target; 1e-4 allows for rounding.
        ASSERT_LE(Vector3::dot(value - target, target), 1e-4f) << "passed the target at step " << step;
    }
    EXPECT_TRUE(near(value, target, 1e-3f));
}

TEST(Vector2, SignedAngleIsCounterClockwise) {
    EXPECT_NEAR(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::angle(Vector2::zero(), Vector2::up()), 0.0f);
    EXPECT_EQ(Vector2::perpendicular({2, 1}), Vector2(-1, 2));
    EXPECT_EQ(Vector2(0, 0.0000001f).normalized(), Vector2::zero());
    // The distance is 5, so one unit of travel is (3/5, 4/5).
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {3, 4}, 1.0f), Vector2(0.6f, 0.8f));
}

} // namespace
} // namespace engine
