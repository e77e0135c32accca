/*
 * Pins down how AnimationCurve evaluates and edits its keys: Hermite interpolation between
 * neighbours, held values outside the range, steps for infinite tangents and fixed answers for
 * degenerate curves. A key is written as time, value, incoming tangent and outgoing tangent. In
 * the last test each edit relies on the indices left by the edits before it.
 */
#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(AnimationCurve, HitsKeysAndHoldsOutsideTheRange) {
    const AnimationCurve curve{{0.0f, 1.0f, 0.0f, 2.0f}, {1.0f, 3.0f, -1.0f, 0.5f}, {4.0f, -2.0f, 0.0f, 0.0f}};
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 1.0f}, {1.0f, 3.0f}, {4.0f, -2.0f}, {-5.0f, 1.0f}, {100.0f, -2.0f}};
    for (const auto& [t, expected] : cases) EXPECT_FLOAT_EQ(curve.evaluate(t), expected) << "t = " << t;
}

TEST(AnimationCurve, SegmentsAreCubicHermite) {
    // Zero tangents: v0 + (v1 - v0)(3s^2 - 2s^3), the steering limit over speed.
    const AnimationCurve steer = AnimationCurve::easeInOut(0.0f, 20.0f, 100.0f, 1.0f);
    for (float speed : {0.0f, 10.0f, 25.0f, 50.0f, 80.0f, 100.0f, 150.0f}) {
        const float u = Mathf::clamp01(speed / 100.0f);
        // At speed 50, u is 0.5 and the cubic gives 0.75 - 0.25 = 0.5, so the result is 20 - 9.5 =
        // 10.5. At 150 the clamp makes u 1, matching the held end value.
        EXPECT_NEAR(steer.evaluate(speed), 20.0f - 19.0f * (3 * u * u - 2 * u * u * u), 1e-4f) << speed;
    }
    EXPECT_NEAR(steer.evaluate(50.0f), 10.5f, 1e-5f);
    // Tangents are slopes per unit of time, so they scale with the segment's length.
    const AnimationCurve sloped{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 0.0f}};
    EXPECT_NEAR(sloped.evaluate(1.0f), 0.0f, 1e-6f);
    // Here s is 0.25, so the tangent weights are 0.140625 and -0.046875. They sum to 0.09375, and
    // the span of 2 doubles that to 0.1875.
    EXPECT_NEAR(sloped.evaluate(0.5f), 0.1875f, 1e-6f) << "half of that if the span were left out";
    const AnimationCurve line = AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(line.evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-4f) << t;
}

TEST(AnimationCurve, InfiniteTangentHoldsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}};
    EXPECT_EQ(step.evaluate(0.99f), 1.0f);
    // The second key takes over at its own time, not just after it.
    EXPECT_EQ(step.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
    EXPECT_EQ((AnimationCurve{{2.0f, 7.0f}}).evaluate(-1.0f), 7.0f);
    EXPECT_EQ(AnimationCurve::linear(1.0f, 4.0f, 1.0f, 9.0f).evaluate(1.0f), 4.0f) << "zero-length line";
    const AnimationCurve flat = AnimationCurve::constant(0.0f, 5.0f, 3.0f);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 6.0f}) EXPECT_EQ(flat.evaluate(t), 3.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    // Given out of order on purpose; of the two keys at time 3, the earlier entry with value 30
    // survives.
    AnimationCurve curve{{3.0f, 30.0f}, {1.0f, 10.0f}, {3.0f, 99.0f}};
    ASSERT_EQ(curve.length(), 2) << "a second key at the same time is dropped";
    EXPECT_EQ(curve[1].value, 30.0f);
    // Adding returns the index where the key lands, or -1 when its time is taken.
    EXPECT_EQ(curve.addKey(2.0f, 20.0f), 1);
    EXPECT_EQ(curve.addKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.addKey(2.0f, 5.0f), -1);
    const std::vector<float> times = {0.0f, 1.0f, 2.0f, 3.0f};
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(curve.keys()[i].time, times[i]);
    // The times become 1, 2, 3, 5, so index 0 now means the key at time 1.
    EXPECT_EQ(curve.moveKey(0, {5.0f, 50.0f}), 3) << "moved key re-sorts to the end";
    EXPECT_EQ(curve.moveKey(0, {2.0f, 1.0f}), -1) << "taken time refused";
    EXPECT_EQ(curve[0].time, 1.0f) << "a refused move leaves the key in place";
    // An index past the end is ignored, so four keys remain.
    curve.removeKey(7);
    EXPECT_EQ(curve.length(), 4);
}

} // namespace
} // namespace engine
