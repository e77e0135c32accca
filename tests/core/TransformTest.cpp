/*
 * Checks how a parent's position, rotation and scale combine with a child's, and what reparenting
 * keeps or refuses. The fixture builds a moved, turned and doubled parent and a separate child,
 * and each test links them as it needs.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each axis on its own with a small tolerance, since rotations leave rounding errors.
void expectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        parent = GameObject::create("Parent");
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setRotation(Quaternion::euler(0, 90, 0));
        parent->transform().setLocalScale({2, 2, 2});
        child = GameObject::create("Child");
        child->transform().setPosition({0, 1, 0});
    }
    EngineHost host;
    Engine& engine = host.engine();
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, ParentPoseAppliesToPointsAndDirections) {
    Transform& p = parent->transform();
    expectNear(p.forward(), {1, 0, 0}, "+z turned 90 degrees about +y is +x");
    // (0,0,1) is doubled to (0,0,2), turned to (2,0,0) and moved by 10 to (12,0,0).
    expectNear(p.transformPoint({0, 0, 1}), {12, 0, 0}, "scale, then rotation, then position");
    expectNear(p.inverseTransformPoint(p.transformPoint({0.3f, -2, 5})), {0.3f, -2, 5}, "round trip");
    expectNear(p.transformDirection({0, 0, 1}), {1, 0, 0}, "directions ignore scale");
    expectNear(p.transformVector({0, 0, 1}), {2, 0, 0}, "vectors keep scale");
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    // Keeping the world pose means rewriting the local one: position becomes (0,0.5,-5) and scale
    // 0.5, which the parent turns back into (0,1,0) and 1.
    child->transform().setParent(&parent->transform(), true);
    expectNear(child->transform().position(), {0, 1, 0}, "world position kept");
    expectNear(child->transform().lossyScale(), {1, 1, 1}, "world scale kept");
    EXPECT_EQ(child->parent(), parent);

    // Detached and placed again so that its local position is (0,1,0) before the second way of
    // attaching.
    child->transform().setParent(nullptr, true);
    child->transform().setPosition({0, 1, 0});
    child->transform().setParent(&parent->transform(), false);
    expectNear(child->transform().localPosition(), {0, 1, 0}, "local position kept");
    // (0,1,0) doubles to (0,2,0), the turn about y leaves it alone, and the parent's position adds
    // 10 on x.
    expectNear(child->transform().position(), {10, 2, 0}, "so the world one moves with the parent");

    parent->transform().setPosition({0, 0, 0});
    expectNear(child->transform().position(), {0, 2, 0}, "children follow their parent's moves");
}

TEST_F(TransformTest, EulerRotationsAndReparentingGuards) {
    Transform& c = child->transform();
    c.setEulerAngles({0, 0, 30});
    c.rotate({0, 0, 45});
    EXPECT_NEAR(c.eulerAngles().z, 75, 1e-3);
    c.setEulerAngles({0, 0, -30});
    EXPECT_NEAR(c.eulerAngles().z, 330, 1e-3) << "angles come back in [0, 360)";

    child->transform().setParent(&parent->transform());
    Log::clear();
    // This would close a loop in the tree, so the call must log and leave the parent at the top
    // level.
    parent->transform().setParent(&child->transform());
    EXPECT_TRUE(Log::contains("own descendant"));
    EXPECT_EQ(parent->parent(), nullptr);
}

} // namespace
