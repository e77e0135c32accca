#include "platform/render/WaterLod.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Which grid a tile gets by distance: full near the camera, coarser out to where the waves
// have faded, one quad past that.
TEST(WaterLod, GridByDistance) {
    const struct {
        float distance;
        int fullSegments;
        int segments;
        std::string name;
    } cases[] = {
        {0, 20, 20, "camera over the tile"},
        {30, 20, 20, "edge of the near band"},
        {31, 20, 10, "past 30 m: cells twice as wide"},
        {45, 20, 10, "fade starts"},
        {46, 20, 5, "fading: cells four times as wide"},
        {75, 20, 5, "fade ends"},
        {76, 20, 1, "flat: one quad"},
        {500, 20, 1, "far away"},
        {60, 3, 1, "a coarse grid never drops below one cell"},
        {10, 1, 1, "a one-cell tile stays one cell"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waterLevelSegments(c.fullSegments, waterDetailLevel(c.distance)), c.segments) << c.name;
    }
}

TEST(WaterLod, LevelsNeverGetFinerFartherOut) {
    int previous = 0;
    for (float d = 0; d < 200; d += 0.5f) {
        const int level = waterDetailLevel(d);
        EXPECT_GE(level, previous) << d << " m";
        previous = level;
    }
    EXPECT_EQ(previous, waterlod::kFlat);
}

} // namespace
} // namespace engine
