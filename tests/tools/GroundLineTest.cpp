// The bot's side view of a level: heights and slopes of profiles and of the
// props it can stand on, and where a flight comes down.
#include "content/levels/LevelFile.h"
#include "tools/ridebot/GroundLine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A plateau 3 m up that drops at x = 20 onto flat ground, a 10 m ramp rising to 2 m at x = 40,
// a box 1 m high at x = 60, and a slope down at 10 degrees from x = 80.
content::LevelData fixture() {
    const auto read = content::LevelFile::read(R"({
        "format": 1, "target_time_for_3_stars": 30,
        "start": {"position": [0, 3.9, 0]}, "finish": {"position": [120, 0, 0]},
        "track": [
          {"kind": "profile", "points": [[-10, 3], [20, 3]], "thickness": 10},
          {"kind": "profile", "points": [[20, 0], [80, 0], [100, -3.5265]], "thickness": 10}
        ],
        "props": [
          {"kind": "ramp", "position": [30, 0, 0], "settings": {"length": 10, "height": 2}},
          {"kind": "box", "position": [60, 0.5, 0], "settings": {"size": [4, 1, 8]}}
        ]})", "fixture.json");
    EXPECT_TRUE(read.level.has_value());
    for (const auto& m : read.messages) ADD_FAILURE() << m;
    return *read.level;
}

TEST(GroundLineTest, HeightsAndSlopesOfProfilesAndProps) {
    const ridebot::GroundLine ground(fixture());
    struct Case {
        float x, below;                // metres
        std::optional<float> height;   // metres, none: nothing solid under that point
        float slope;                   // degrees
        const char* name;
    } cases[] = {
        {0, 5, 3.0f, 0, "on the plateau"},
        {10, 2, std::nullopt, 0, "under the plateau's top there is nothing to stand on"},
        {25, 5, 0.0f, 0, "past the drop"},
        {35, 5, 1.0f, 11.31f, "half way up the ramp"},
        {60, 5, 1.0f, 0, "on the box"},
        {60, 0.5f, 0.0f, 0, "under the box's top: the ground it stands on"},
        {90, 5, -1.763f, -10, "on the slope down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto h = ground.heightAt(c.x, c.below);
        ASSERT_EQ(h.has_value(), c.height.has_value());
        if (!h) continue;
        EXPECT_NEAR(*h, *c.height, 0.01f);
        EXPECT_NEAR(ground.slopeAt(c.x, c.below), c.slope, 0.5f);
    }
    EXPECT_NEAR(ground.lowest(), -13.53f, 0.01f);
}

TEST(GroundLineTest, AFlightOffThePlateauComesDownOnTheGroundBelow) {
    const ridebot::GroundLine ground(fixture());
    // 10 m/s off the edge at x = 20, 3.5 m up with the bike's body half a metre over its wheels:
    // 3 m of fall takes 0.78 s, so it lands near x = 27.8.
    EXPECT_NEAR(ground.landingX(20, 3.5f, 10, 0), 27.8f, 0.3f);
    // Slow enough, it lands on the ramp's rising face rather than the flat before it.
    const float onRamp = ground.landingX(20, 3.5f, 15, 2);
    EXPECT_GT(onRamp, 30);
    EXPECT_LT(onRamp, 40);
    // Standing on the ground it is where it is.
    EXPECT_NEAR(ground.landingX(50, 0.5f, 10, 0), 50, 0.3f);
}

} // namespace
