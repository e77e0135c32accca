/*
 * Checks scalar helpers for rounding, wrapping, angles, interpolation, comparison and damping,
 * mostly through tables of inputs and expected results. The angle helpers work in degrees and turn
 * the short way, without wrapping their result into one circle. Smooth damping keeps its state in
 * a velocity variable owned by the caller, so the damping tests pass the same variable to every
 * step of a run.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

struct FloatCase {
    float input;
    float expected;
    const char* name;
};

TEST(Mathf, RoundSendsHalvesToEven) {
    // Ties pick the even neighbour: 1.5 and 2.5 both give 2. Among the products, 20 x 0.175 is 3.5
    // and goes up to 4, while 60 x 0.175 is 10.5 and goes down to 10.
    const std::vector<FloatCase> cases = {
        {0.5f, 0.0f, "half below one"},
        {1.5f, 2.0f, "one and a half"},
        {2.5f, 2.0f, "two and a half"},
        {3.5f, 4.0f, "three and a half"},
        {-0.5f, 0.0f, "minus half"},
        {-1.5f, -2.0f, "minus one and a half"},
        {-2.5f, -2.0f, "minus two and a half"},
        {3.7f, 4.0f, "above half"},
        {-3.2f, -3.0f, "negative below half"},
        // One ulp beside a half is not a half: a float-only fraction would call these halves.
        {std::nextafter(-0.5f, 0.0f), 0.0f, "just above minus half"},
        {std::nextafter(0.5f, 1.0f), 1.0f, "just above half"},
        {std::nextafter(2.5f, 0.0f), 2.0f, "just below two and a half"},
        // Products computed in single precision that land exactly on halves (two-star times).
        {20.0f * 0.175f, 4.0f, "20 x 0.175"},
        {60.0f * 0.175f, 10.0f, "60 x 0.175"},
        {100.0f * 0.175f, 18.0f, "100 x 0.175"},
        {16777216.0f, 16777216.0f, "beyond fractions"},
    };
    for (const auto& c : cases) {
        // Minus zero compares equal to zero, so the sign of a zero result is left open.
        EXPECT_EQ(Mathf::round(c.input), c.expected) << c.name;
        EXPECT_EQ(Mathf::roundToInt(c.input), static_cast<int>(c.expected)) << c.name;
    }
}

TEST(Mathf, FloorAndCeilGoTowardInfinities) {
    const std::vector<std::tuple<float, int, int>> cases = {
        {1.5f, 1, 2}, {-1.5f, -2, -1}, {-0.0f, 0, 0}, {2.0f, 2, 2}, {-2.0f, -2, -2}};
    for (const auto& [input, floorValue, ceilValue] : cases) {
        // A plain cast would not do: it truncates -1.5 to -1, where the floor is -2.
        EXPECT_EQ(Mathf::floorToInt(input), floorValue) << input;
        EXPECT_EQ(Mathf::ceilToInt(input), ceilValue) << input;
    }
}

TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    // Adding 360 to -1e-8 rounds to exactly 360 in float, which lies outside the range, so that
    // input must come out as 0.
    const std::vector<std::tuple<float, float, float>> cases = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {360.0f, 360.0f, 0.0f},
        {720.0f, 360.0f, 0.0f},  {-1e-8f, 360.0f, 0.0f},   {2.5f, 1.0f, 0.5f},
        {-2.5f, 1.0f, 0.5f},     {0.0f, 5.0f, 0.0f},
    };
    for (const auto& [t, length, expected] : cases) {
        const float r = Mathf::repeat(t, length);
        EXPECT_NEAR(r, expected, 1e-4f) << t << " in " << length;
        EXPECT_GE(r, 0.0f);
        // The upper bound is checked strictly, since the tolerance above would accept a result
        // equal to the length.
        EXPECT_LT(r, length);
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // With length 2 the pattern repeats every 4: 6.5 is 2.5 into the second period, and 4 - 2.5 =
    // 1.5. Negative input mirrors, so -1 gives 1.
    const std::vector<std::tuple<float, float>> cases = {
        {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.0f}, {4.0f, 0.0f}, {5.0f, 1.0f}, {-1.0f, 1.0f}, {6.5f, 1.5f}};
    for (const auto& [t, expected] : cases) EXPECT_NEAR(Mathf::pingPong(t, 2.0f), expected, 1e-5f) << t;
}

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    // Results lie above -180 and up to 180 inclusive. An exact half turn is therefore positive in
    // both directions, while 181 becomes -179.
    const std::vector<std::tuple<float, float, float>> cases = {
        {10.0f, 30.0f, 20.0f},   {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
        {180.0f, 0.0f, 180.0f},  {0.0f, 181.0f, -179.0f}, {-720.0f, 45.0f, 45.0f}, {90.0f, 90.0f, 0.0f},
        {1080.0f, -1.0f, -1.0f},
    };
    for (const auto& [current, target, expected] : cases) {
        EXPECT_NEAR(Mathf::deltaAngle(current, target), expected, 1e-3f) << current << " -> " << target;
    }
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    // The turn from 350 to 10 is +20, so half of it gives 360, which is not wrapped back to 0.
    EXPECT_NEAR(Mathf::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::lerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::lerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f) << "t is clamped";
    EXPECT_NEAR(Mathf::moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The remaining turn of 20 is within the step, so the target itself is returned, not its
    // equivalent 370.
    EXPECT_EQ(Mathf::moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f) << "lands exactly on the target";
    EXPECT_EQ(Mathf::moveTowards(1.0f, 3.0f, 5.0f), 3.0f);
    EXPECT_EQ(Mathf::moveTowards(3.0f, 1.0f, 0.5f), 2.5f);
}

TEST(Mathf, LerpFamilyClampsWhereItShould) {
    EXPECT_EQ(Mathf::lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::inverseLerp(3.0f, 3.0f, 3.0f), 0.0f) << "empty range must not divide by zero";
    EXPECT_EQ(Mathf::smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // At 0.25 the curve 3t^2 - 2t^3 gives 0.1875 - 0.03125 = 0.15625, scaled by 10.
    EXPECT_NEAR(Mathf::smoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::smoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::sign(7.0f), 1.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.001f));
    // The tolerance grows with the operands, so 0.5 is negligible beside a million.
    EXPECT_TRUE(Mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 0.0f));
    // Next to zero the allowed difference is smaller even than 1e-30.
    EXPECT_FALSE(Mathf::approximately(0.0f, 1e-30f));
}

// One damping run; an infinite maxSpeed means no limit, and deltaTime is the length of every step.
struct DampCase {
    float from;
    float to;
    float smoothTime;
    float maxSpeed;
    float deltaTime;
    const char* name;
};

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    const std::vector<DampCase> cases = {
        {0.0f, 10.0f, 0.3f, Mathf::Infinity, 0.02f, "upward, physics step"},
        {5.0f, -5.0f, 0.3f, Mathf::Infinity, 1.0f / 60.0f, "downward, frame step"},
        {0.0f, 10.0f, 0.05f, Mathf::Infinity, 0.5f, "step much longer than smooth time"},
        {0.0f, 100.0f, 0.2f, 20.0f, 0.02f, "speed limited"},
        {0.0f, 1.0f, 0.0f, Mathf::Infinity, 0.02f, "zero smooth time"},
    };
    for (const auto& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        // Multiplying by the direction lets the same two assertions serve rising and falling runs.
        const float direction = Mathf::sign(c.to - c.from);
        // At 0.02 seconds a step this is 40 seconds. The speed-limited case needs at least 100 /
        // 20 = 5 seconds, or 250 steps, so it has ample time to settle.
        for (int step = 0; step < 2000; ++step) {
            // Velocity is updated by the call and must survive from one step to the next.
            const float next = Mathf::smoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
            ASSERT_GE((next - value) * direction, 0.0f) << c.name << ": moved backwards at step " << step;
            ASSERT_LE((next - c.to) * direction, 0.0f) << c.name << ": overshot at step " << step;
            if (c.maxSpeed < Mathf::Infinity) {
                // For the limited case this allows 20 x 0.02 = 0.4 per step, plus one percent for
                // rounding.
                ASSERT_LE(std::fabs(next - value), c.maxSpeed * c.deltaTime * 1.01f) << c.name << ": too fast";
            }
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.name;
    }
}

TEST(Mathf, SmoothDampKeepsMomentumAndIgnoresEmptySteps) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 5; ++i) value = Mathf::smoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.02f);
    EXPECT_GT(velocity, 0.0f);
    const float held = velocity;
    // A step of zero seconds must return the value unchanged and leave the velocity as it was, so
    // motion can resume afterwards.
    EXPECT_EQ(Mathf::smoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.0f), value) << "paused frame";
    EXPECT_EQ(velocity, held);
}

TEST(Mathf, SmoothDampAngleCrossesZeroTheShortWay) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The target 20 is reached as 380, 30 degrees above the start, so the angle climbs past
        // 360 without wrapping.
        angle = Mathf::smoothDampAngle(angle, 20.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
        ASSERT_GE(angle, 350.0f) << "went the long way round";
    }
    EXPECT_NEAR(angle, 380.0f, 1e-3f);
}

} // namespace
} // namespace engine
