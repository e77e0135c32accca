/*
 * Checks that a Bounds box can be built from opposite corners, grows to cover points and other
 * boxes, and counts its surface as inside. A box written as two vectors is a centre and a full
 * size, so half the size lies on each side.
 */
#include "MathTestUtil.h"
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::near;

TEST(Bounds, BuildsFromCornersInAnyOrderAndGrows) {
    Bounds box = Bounds::fromMinMax({2, 5, -1}, {-2, 1, 3});
    EXPECT_TRUE(near(box.min(), {-2, 1, -1}));
    EXPECT_TRUE(near(box.max(), {2, 5, 3}));
    EXPECT_TRUE(near(box.size(), {4, 4, 4}));
    box.encapsulate(Vector3(0, 9, 0));
    EXPECT_TRUE(near(box.max(), {2, 9, 3}));
    EXPECT_TRUE(near(box.min(), {-2, 1, -1})) << "growing one side leaves the others";
    // This box spans 9 to 11 in x and -1 to 1 in y, so it also lowers the minimum y from 1 to -1.
    box.encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(near(box.max(), {11, 9, 3}));
    box.expand(2.0f);
    // Expanding by 2 moves each face by 1: (-2, -1, -1) becomes (-3, -2, -2).
    EXPECT_TRUE(near(box.min(), {-3, -2, -2}));
}

TEST(Bounds, ContainmentOverlapAndDistanceCountTheSurface) {
    const Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 point;
        bool inside;
        float sqrDistance;
    };
    // The faces lie at 1, so x = 1.5 gives 0.5 squared, and (2, 2, 0) gives 1 + 1.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true, 0.0f}, {{1, 1, 1}, true, 0.0f}, {{1.5f, 0, 0}, false, 0.25f}, {{2, 2, 0}, false, 2.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(box.contains(c.point), c.inside) << c.point;
        EXPECT_NEAR(box.sqrDistance(c.point), c.sqrDistance, 1e-6f) << c.point;
    }
    EXPECT_TRUE(box.intersects(Bounds({2, 0, 0}, {2, 2, 2}))) << "touching faces overlap";
    EXPECT_FALSE(box.intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.intersects(Bounds({0, 0, 5}, {2, 2, 2}))) << "one separated axis is enough";
}

} // namespace
} // namespace engine
