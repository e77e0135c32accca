#include "platform/render/WaterLod.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Which grid a tile gets by distance: full until the waves start fading, coarser while they
// fade, one quad once they are flat.
TEST(WaterLod, GridByDistance) {
    const struct {
        float distance;
        int fullSegments;
        int segments;
        std::string name;
    } cases[] = {
        {0, 20, 20, "camera over the tile"},
        {45, 20, 20, "fade starts: still the full grid"},
        {46, 20, 10, "fading: cells twice as wide"},
        {60, 20, 10, "waves half faded"},
        {61, 20, 5, "past half faded: cells four times as wide"},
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
