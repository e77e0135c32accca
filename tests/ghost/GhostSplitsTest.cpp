// Ahead / behind the ghost: the split's text and colour, and when a rider's box touches a gate.
#include "game/ghost/GhostSplits.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;

// The sign is the rider's: a positive number of seconds means the ghost was there first. The sign
// goes by the rounded value, so 0.004 and -0.004 both read "0.00 s" with neither plus nor minus.
TEST(GhostSplitsTest, TextSaysBehindWithPlusAndAheadWithMinus) {
    struct Case {
        double behind;
        const char* text;
        const char* name;
    };
    const std::vector<Case> cases = {
        {1.24, "+1.24 s", "behind"},
        {-0.8, "-0.80 s", "ahead"},
        {0, "0.00 s", "level"},
        {0.004, "0.00 s", "level within rounding"},
        {-0.004, "0.00 s", "level within rounding, ahead"},
        {0.5, "+0.50 s", "half a second behind"},
        {-12.345, "-12.35 s", "far ahead, rounded"},
        {75.0, "+75.00 s", "over a minute: still seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(GhostSplits::text(c.behind), c.text) << c.name;
}

// Only the stronger channel is checked for ahead and behind, which leaves the exact shades free to
// change; level must be exactly white.
TEST(GhostSplitsTest, ColourTellsAheadFromBehind) {
    const engine::Color behind = GhostSplits::colour(0.3), ahead = GhostSplits::colour(-0.3), level = GhostSplits::colour(0);
    EXPECT_GT(behind.r, behind.g) << "behind reads red";
    EXPECT_GT(ahead.g, ahead.r) << "ahead reads green";
    EXPECT_EQ(level, engine::Color(1, 1, 1, 1));
}

// The rider's box is given by its centre above the bike and its half sizes, while the gate is
// given by its centre and full sizes. A quarter turn about y swaps the box's reach along x and z,
// so the same bike position can touch or miss depending on where it faces.
TEST(GhostSplitsTest, RiderBoxTouchesAGateAsItTurns) {
    const GhostSplits::RiderBox rider{{0, 0.75f, 0}, {0.15f, 0.3f, 0.1f}};
    const engine::Bounds gate({10, 1, 0}, {0.5f, 4, 6}); // a thin wall across the track, x from 9.75 to 10.25
    struct Case {
        Vector3 bike;
        Vector3 euler; // degrees
        bool touches;
        const char* name;
    };
    // The gate begins at x = 9.75. Facing +x, a bike at 9.6 reaches 9.70 and misses, and one at
    // 9.66 reaches 9.76 and touches. Unturned, one at 9.62 reaches 9.77. The flying box has its
    // underside at 8.45, above the gate's top at 3.
    const std::vector<Case> cases = {
        {{10, 0.2f, 0}, {0, 90, 0}, true, "riding through it"},
        {{9.6f, 0.2f, 0}, {0, 90, 0}, false, "just short of it (facing +x the box reaches 0.1 m ahead)"},
        {{9.66f, 0.2f, 0}, {0, 90, 0}, true, "its nose in"},
        {{9.62f, 0.2f, 0}, {0, 0, 0}, true, "turned across the track the box reaches 0.15 m along x"},
        {{10, 8, 0}, {0, 90, 0}, false, "flying over it"},
        {{10, 0.2f, 9}, {0, 90, 0}, false, "beside the track"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GhostSplits::touches({c.bike, Quaternion::euler(c.euler)}, rider, gate), c.touches) << c.name;
    }
}

TEST(GhostSplitsTest, GhostReachesAGateAtItsFirstTouchingFrame) {
    std::vector<engine::PoseSample> samples;
    // One body moving 0.1 along x each frame, from x = 0 at frame 20 to 11.9 at frame 139.
    // Starting at 20 shows up any mix-up between a recording's frame number and a count from the
    // track's start.
    for (int64_t f = 20; f < 140; ++f) samples.push_back({f, "Bike", {0.1f * float(f - 20), 0.2f, 0}, Quaternion::identity()});
    std::string error;
    const PoseTrack track = PoseTrack::fromSamples(samples, error);
    const GhostSplits::RiderBox rider{{0, 0.75f, 0}, {0.15f, 0.3f, 0.1f}};
    // The box's front reaches x + 0.15: it first touches a wall starting at x = 5 at x = 4.9 (frame 69).
    const auto reached = GhostSplits::reachedAt(track, 0, rider, engine::Bounds({5.25f, 1, 0}, {0.5f, 4, 6}));
    ASSERT_TRUE(reached.has_value());
    // One frame earlier, at 68, the bike is at 4.8 and the box reaches only 4.95.
    EXPECT_DOUBLE_EQ(*reached, track.secondsAt(69));
    EXPECT_FALSE(GhostSplits::reachedAt(track, 0, rider, engine::Bounds({50, 1, 0}, {0.5f, 4, 6}))) << "never reached";
    // This wall does lie on the bike's way, so only the body index, 3 in a track of one body, can
    // leave the result empty.
    EXPECT_FALSE(GhostSplits::reachedAt(track, 3, rider, engine::Bounds({5, 1, 0}, {0.5f, 4, 6}))) << "no such body";
}

} // namespace
