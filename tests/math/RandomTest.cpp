/*
 * Checks the random streams in three ways: against known generator output, for repeatability by
 * seed and name, and for the bounds and spread of the derived values. Sequences are compared
 * through a helper that collects raw 32-bit draws. The global functions share one seeded state, so
 * tests that use them call Random::seed first, while the others build their own stream. The fixed
 * seeds make the statistical checks give the same result on each run.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Takes the stream by value, so the draws advance this parameter and not a stream object of the
// caller.
std::vector<uint32_t> draw(RandomStream stream, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(stream.nextUInt());
    return out;
}

TEST(Random, GeneratorMatchesThePcg32Reference) {
    // First outputs of the published PCG32 demo (initial state 42, sequence 54).
    const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(draw(RandomStream::fromPcgSeed(42, 54), 6), expected);
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    EXPECT_EQ(draw(RandomStream(7), 50), draw(RandomStream(7), 50));
    EXPECT_NE(draw(RandomStream(7), 50), draw(RandomStream(8), 50));
    EXPECT_EQ(draw(RandomStream("skid", 7), 50), draw(RandomStream("skid", 7), 50));
    EXPECT_NE(draw(RandomStream("skid", 7), 50), draw(RandomStream("skid", 8), 50));
    EXPECT_NE(draw(RandomStream("skid", 7), 50), draw(RandomStream("dust", 7), 50));
}

// "sparks" must depend on the seed and the name alone: 17 draws from "camera" and 17 from the
// global stream may not shift its 20 numbers.
TEST(Random, NamedStreamsIgnoreEveryOtherDraw) {
    Random::seed(1234);
    const std::vector<uint32_t> alone = draw(Random::stream("sparks"), 20);
    Random::seed(1234);
    RandomStream other = Random::stream("camera");
    for (int i = 0; i < 17; ++i) {
        other.nextUInt();
        Random::value();
    }
    EXPECT_EQ(draw(Random::stream("sparks"), 20), alone);
}

TEST(Random, ReseedingRestartsTheGlobalStream) {
    Random::seed(99);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::range(-5.0f, 5.0f));
    Random::seed(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::range(-5.0f, 5.0f), first[static_cast<size_t>(i)]);
    EXPECT_EQ(Random::currentSeed(), 99u);
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    RandomStream stream(5);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        const int r = stream.range(-2, 4);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 4);
        // Maps -2..3 to slots 0..5; the asserts above stop the test before a bad index.
        ++counts[static_cast<size_t>(r + 2)];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 600) << "uneven spread";
    EXPECT_EQ(stream.range(3, 3), 3) << "empty range";
    EXPECT_EQ(stream.range(5, 1), 5) << "inverted range";
    std::set<int> seen;
    // This width, 4294967295, does not fit in an int, so subtracting the bounds as ints would
    // overflow.
    for (int i = 0; i < 1000; ++i) seen.insert(stream.range(INT_MIN, INT_MAX));
    EXPECT_GT(seen.size(), 990u) << "the widest range still spreads";
}

TEST(Random, FloatsAndPointsStayInsideTheirShapes) {
    RandomStream stream(11);
    float lowest = 1.0f, highest = 0.0f;
    Vector3 sum = Vector3::zero();
    for (int i = 0; i < 20000; ++i) {
        const float v = stream.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = stream.range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        ASSERT_LE(stream.insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(stream.insideUnitCircle().sqrMagnitude(), 1.0f);
        const Vector3 on = stream.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sum += on;
        const Quaternion q = stream.rotationUniform();
        ASSERT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // The mean of 20000 independent unit vectors is typically about 1/sqrt(20000) = 0.007 long, so
    // 0.03 leaves ample room.
    EXPECT_LT((sum / 20000.0f).magnitude(), 0.03f) << "points on the sphere lean to one side";
}

} // namespace
} // namespace engine
