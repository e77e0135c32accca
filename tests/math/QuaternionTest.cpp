/*
 * Checks rotations built from axes, Euler angles and directions, and the ways to invert, measure
 * and blend them. Multiplying by a vector rotates it, and in a product of quaternions the
 * right-hand one acts first. Angles are in degrees and positive turns follow left-handed axes.
 * Because q and -q are the same rotation, most comparisons go through a helper that ignores the
 * sign and the length, and unit length is checked separately where it matters.
 */
#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::near;
using test::sameAngles;
using test::sameRotation;

TEST(Quaternion, PositiveTurnsFollowTheLeftHandedAxes) {
    struct Case {
        Vector3 axis;
        float degrees;
        Vector3 input, expected;
        const char* name;
    };
    const std::vector<Case> cases = {
        {Vector3::up(), 90.0f, Vector3::forward(), Vector3::right(), "yaw right: +z to +x"},
        {Vector3::right(), 90.0f, Vector3::up(), Vector3::forward(), "about +x: +y to +z"},
        {Vector3::right(), 90.0f, Vector3::forward(), Vector3::down(), "pitch: nose goes down"},
        {Vector3::forward(), 90.0f, Vector3::right(), Vector3::up(), "about +z: +x to +y"},
        {Vector3::up(), -90.0f, Vector3::forward(), Vector3::left(), "negative yaw"},
        {Vector3(0, 5, 0), 180.0f, Vector3::forward(), Vector3::back(), "axis length does not matter"},
        {Vector3::zero(), 90.0f, Vector3::forward(), Vector3::forward(), "zero axis is no turn"},
    };
    for (const auto& c : cases) {
        // A zero axis must yield no turn, and an axis of length 5 must act like its unit vector.
        EXPECT_TRUE(near(Quaternion::angleAxis(c.degrees, c.axis) * c.input, c.expected)) << c.name;
    }
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // The arguments of euler are ordered x, y, z, but the turns are applied as z by 50, x by 30,
    // then y by 40.
    const Quaternion expected = Quaternion::angleAxis(40, Vector3::up()) * Quaternion::angleAxis(30, Vector3::right()) *
                                Quaternion::angleAxis(50, Vector3::forward());
    EXPECT_TRUE(sameRotation(Quaternion::euler(30, 40, 50), expected));
    // The right-hand factor acts first: pitch then yaw leaves the nose down; yaw then pitch leaves it right.
    const Quaternion pitch = Quaternion::euler(90, 0, 0);
    const Quaternion yaw = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(near((pitch * yaw) * Vector3::forward(), Vector3::right()));
    // Rotating by the product must equal rotating by each factor in turn, starting from the right.
    EXPECT_TRUE(near((yaw * pitch) * Vector3(1, 2, 3), yaw * (pitch * Vector3(1, 2, 3))));
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
        const char* name;
        // The default suits all cases but the near-gimbal one, which sets a wider value.
        float tolerance = 2e-3f;
    };
    // A pitch of 120 reads back as 180 - 120 = 60 with yaw and roll turned by 180. At the poles
    // only one combination of y and z matters and z is reported as 0: nose down gives 40 - 10 =
    // 30, nose up gives 40 + 10 = 50.
    const std::vector<Case> cases = {
        {{30, 40, 50}, {30, 40, 50}, "plain"},
        {{0, 0, 0}, {0, 0, 0}, "identity"},
        {{-10, 0, 0}, {350, 0, 0}, "negative pitch wraps"},
        {{0, -90, 0}, {0, 270, 0}, "negative yaw wraps"},
        {{0, 0, -45}, {0, 0, 315}, "negative roll wraps"},
        {{0, 360, 0}, {0, 0, 0}, "full turn is zero"},
        {{0, 720.5f, 0}, {0, 0.5f, 0}, "two turns and a bit"},
        {{0, 359.9f, 0}, {0, 359.9f, 0}, "just under a turn"},
        {{0.01f, 0, 0}, {0.01f, 0, 0}, "just above zero"},
        {{-0.01f, 0, 0}, {359.99f, 0, 0}, "just below zero"},
        {{120, 0, 0}, {60, 180, 180}, "pitch past vertical flips yaw and roll"},
        {{90, 40, 10}, {90, 30, 0}, "gimbal nose down: z folds into y"},
        {{270, 40, 10}, {270, 50, 0}, "gimbal nose up"},
        {{-90, 40, 10}, {270, 50, 0}, "gimbal nose up, negative input"},
        {{89.99f, 30, 20}, {89.99f, 30, 20}, "near gimbal (float storage blurs y and z there)", 0.05f},
        {{-30, -200, 400}, {330, 160, 40}, "all out of range"},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::euler(c.input);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is checked on the raw values, because sameAngles compares modulo 360 and
            // would accept 360 for 0.
            EXPECT_GE(e[i], 0.0f) << c.name;
            EXPECT_LT(e[i], 360.0f) << c.name;
        }
        // Rebuilding the rotation checks the angles without relying on the table, so a wrong
        // triple is caught even near the poles.
        EXPECT_TRUE(sameRotation(Quaternion::euler(e), q, 0.01f)) << c.name;
        EXPECT_TRUE(sameAngles(e, c.expected, c.tolerance)) << c.name;
    }
}

TEST(Quaternion, EulerAnglesNeverReport360) {
    // Tiny negative angles round up to 360 in float; they must read as 0.
    for (float tiny : {-1e-6f, -1e-8f, -0.0f}) {
        // Floats near 360 are about 0.00003 apart, so 360 - 0.000001 cannot be stored and becomes
        // 360.
        const Vector3 e = Quaternion::euler(tiny, tiny, tiny).eulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_LT(e[i], 360.0f) << tiny;
    }
}

TEST(Quaternion, InverseUndoesAndAngleMeasures) {
    const Quaternion q = Quaternion::euler(25, -70, 110);
    EXPECT_TRUE(sameRotation(q * Quaternion::inverse(q), Quaternion::identity()));
    EXPECT_TRUE(near(Quaternion::inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    // The squared length is now 9. Multiplying by the conjugate alone would give w = 9, and
    // dividing by 9 brings it to 1.
    const Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    const Quaternion product = Quaternion::inverse(scaled) * scaled;
    EXPECT_NEAR(product.w, 1.0f, 1e-5f) << "inverse of a non-unit quaternion divides by its squared length";
    // This comparison normalises its arguments, so only the check of w above can notice a wrong
    // length.
    EXPECT_TRUE(sameRotation(product, Quaternion::identity()));
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 70, 0)), 70.0f, 1e-3f);
    // 290 degrees is the same as -70, and the angle between rotations is the smaller, unsigned
    // one.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 290, 0)), 70.0f, 1e-3f);
    EXPECT_EQ(Quaternion::angle(q, q), 0.0f);
    EXPECT_TRUE(Quaternion(-q.x, -q.y, -q.z, -q.w) == q) << "q and -q are one rotation";
}

TEST(Quaternion, BlendsTakeTheShortWayRound) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    const Quaternion b = Quaternion::euler(0, 350, 0);
    // The same rotation as b with opposite signs. Blending towards it must also pass through 0
    // degrees, which requires choosing the sign that lies nearer to the start.
    const Quaternion bFlipped(-b.x, -b.y, -b.z, -b.w);
    for (const Quaternion& target : {b, bFlipped}) {
        EXPECT_TRUE(sameRotation(Quaternion::slerp(a, target, 0.5f), Quaternion::identity())) << target;
        EXPECT_TRUE(sameRotation(Quaternion::lerp(a, target, 0.5f), Quaternion::identity())) << target;
    }
    // Slerp turns at a constant rate even for a wide angle.
    const Quaternion wide = Quaternion::euler(0, 170, 0);
    // A quarter of 170 is 42.5. A normalised linear blend would reach only about 35.8 here, so
    // this tells the two methods apart.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::slerp(Quaternion::identity(), wide, 0.25f)),
                42.5f, 1e-2f);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, wide, 3.0f), wide)) << "t is clamped";
    const Quaternion l = Quaternion::lerp(Quaternion::identity(), wide, 0.3f);
    // A straight blend of two different unit quaternions is shorter than 1 until it is normalised.
    EXPECT_NEAR(Quaternion::dot(l, l), 1.0f, 1e-5f) << "lerp result is normalised";
}

TEST(Quaternion, RotateTowardsStepsAndStops) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::angle(from, Quaternion::rotateTowards(from, to, 30.0f)), 30.0f, 1e-2f);
    // The step of 200 exceeds the 90 degrees that remain, so the turn ends at the target without
    // passing it.
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(from, to, 200.0f), to));
    // With equal ends the angle is zero, so a fraction computed as step over angle would have no
    // value.
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(to, to, 5.0f), to));
}

TEST(Quaternion, FromToRotationMapsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from, to;
        const char* name;
    };
    // Opposite directions have a zero cross product and so give no axis; any perpendicular one
    // will do. Two such pairs are tried, since a fixed helper axis could itself be parallel to the
    // input.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), "quarter turn"},
        {Vector3(1, 2, 3), Vector3(-3, 1, 0.5f), "arbitrary"},
        {Vector3::up(), Vector3(0, 5, 0), "same direction"},
        {Vector3::forward(), Vector3::back(), "opposite"},
        {Vector3::right(), Vector3::left(), "opposite along the fallback axis"},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        // Both sides are normalised because a rotation keeps length, while the inputs may differ
        // in theirs.
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized())) << c.name;
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f) << c.name;
    }
    // A zero vector has no direction to turn from, so the result is no rotation.
    EXPECT_TRUE(sameRotation(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpright) {
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0)));
    // Positive pitch lowers the nose, so looking equally down and forward is +45 about x.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3(0, -1, 1)), Quaternion::euler(45, 0, 0)));
    const Vector3 dir(2, 1, -3);
    const Quaternion q = Quaternion::lookRotation(dir, Vector3::up());
    EXPECT_TRUE(near(q * Vector3::forward(), dir.normalized()));
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "no roll: right stays horizontal";
    // An upside-down pose would also keep right horizontal, so the sign of up has to be checked as
    // well.
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    // Looking straight down leaves no unique right vector, since forward and up share a line, so
    // only the forward direction is checked.
    EXPECT_TRUE(near(Quaternion::lookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()))
        << "forward parallel to up still points the right way";
    // A zero direction gives the identity instead of a division by zero length.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity()));
}

} // namespace
} // namespace engine
