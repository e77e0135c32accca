// The test track's pieces fit together: an unbroken road from behind the
// start to the end wall, and ramps whose outlines the mesh builder and the
// convex collider both take as drawn.
#include "content/scenes/TestTrackLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace content_test {
namespace {

using content::TestTrackLayout;

// Walks the slabs in list order with `reach` as the x where the road ends so far, so the list has
// to run from left to right. A gap and an overlap both make the next slab's left edge differ from
// `reach`.
TEST(TestTrackLayoutTest, RoadIsUnbrokenFromBehindTheStartToTheEndWall) {
    const auto slabs = TestTrackLayout::slabs();
    ASSERT_FALSE(slabs.empty());
    // Seeded with the first slab's own left edge, so the first pass compares equal and the check
    // below alone judges how far back the road begins.
    float reach = slabs.front().centre.x - slabs.front().size.x * 0.5f;
    EXPECT_LT(reach, TestTrackLayout::kStartX - 5);
    for (const auto& slab : slabs) {
        const float from = slab.centre.x - slab.size.x * 0.5f;
        EXPECT_NEAR(from, reach, 1e-3f) << "a slab starts where the last ended";
        EXPECT_NEAR(slab.centre.y + slab.size.y * 0.5f, 0.0f, 1e-5f) << "surface at y = 0";
        EXPECT_FLOAT_EQ(slab.size.z, TestTrackLayout::kWidth);
        reach = from + slab.size.x;
    }
    EXPECT_NEAR(reach, TestTrackLayout::kEndWallX, 1e-3f);
    EXPECT_LT(TestTrackLayout::kFinishX, TestTrackLayout::kEndWallX - 40) << "room to brake after the line";
}

TEST(TestTrackLayoutTest, RampsAreConvexCounterClockwiseAndStandOnTheRoad) {
    const auto ramps = TestTrackLayout::ramps();
    ASSERT_GE(ramps.size(), 4u);
    for (size_t r = 0; r < ramps.size(); ++r) {
        const auto& outline = ramps[r].outline;
        const std::string name = "ramp " + std::to_string(r);
        ASSERT_GE(outline.size(), 3u) << name;
        float lowest = 1e9f;
        for (size_t i = 0; i < outline.size(); ++i) {
            // The indices wrap round, so the closing edge is checked too: at the last i, b is
            // outline[0] and c is outline[1].
            const auto a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
            // Cross product of the edges a-b and b-c. For (0,0), (4,0), (4,2) it is 4 * 2 - 0 * 0
            // = 8, a left turn; the opposite order gives a negative value, and three points in a
            // line give 0, which fails as well.
            const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            EXPECT_GT(turn, 0.0f) << name << " corner " << (i + 1) % outline.size() << ": every corner turns left";
            lowest = std::fmin(lowest, a.y);
            EXPECT_GT(a.x, TestTrackLayout::kStartX + 10) << name << ": clear of the start";
            EXPECT_LT(a.x, TestTrackLayout::kFinishX) << name << ": before the line";
        }
        EXPECT_FLOAT_EQ(lowest, 0.0f) << name << " sits on the road";
    }
}

TEST(TestTrackLayoutTest, SurfaceHeightFollowsTheRamps) {
    struct Case {
        float x, height;
        const char* name;
    };
    // The kicker is probed on both sides of its edge: 2.2 at x = 212, back at road level by 216.
    for (const Case& c : {Case{TestTrackLayout::kStartX, 0, "flat at the start"}, Case{117, 1.8f, "table-top"},
                          Case{106, 0.9f, "half way up the table-top"}, Case{212, 2.2f, "kicker lip"},
                          Case{216, 0, "in the gap"}, Case{TestTrackLayout::kFinishX, 0, "flat at the line"}}) {
        EXPECT_NEAR(TestTrackLayout::surfaceHeight(c.x), c.height, 1e-3f) << c.name;
    }
}

} // namespace
} // namespace content_test
