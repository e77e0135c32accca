// Ray, sphere-cast and overlap queries: masks, triggers, ordering.
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"

#include <cmath>
#include <vector>

namespace physics_test {
namespace {

class QueryTest : public PhysicsFixture {
protected:
    // Three 1 m plates across the x axis at x = 2, 4, 6 on layers 0, 8, 9; the middle one a trigger.
    void SetUp() override {
        PhysicsFixture::SetUp();
        near_ = box("Near", Vector3(2, 0, 0), Vector3(0.2f, 2, 2));
        middle_ = box("Middle", Vector3(4, 0, 0), Vector3(0.2f, 2, 2));
        middle_->setLayer(8);
        middle_->getComponent<Collider>()->setIsTrigger(true);
        far_ = box("Far", Vector3(6, 0, 0), Vector3(0.2f, 2, 2));
        far_->setLayer(9);
    }
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject()->name());
        return out;
    }
    GameObject* near_ = nullptr;
    GameObject* middle_ = nullptr;
    GameObject* far_ = nullptr;
};

TEST_F(QueryTest, RaycastAllHonoursMasksAndTriggersNearestFirst) {
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
        const char* name;
    };
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggerInteraction::Collide, {"Near", "Middle", "Far"}, "everything"},
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, {"Near", "Far"}, "triggers ignored"},
        {(1u << 8) | (1u << 9), QueryTriggerInteraction::Collide, {"Middle", "Far"}, "layers 8 and 9"},
        {1u << 9, QueryTriggerInteraction::UseGlobal, {"Far"}, "layer 9 only"},
        {1u << 5, QueryTriggerInteraction::Collide, {}, "an empty layer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(Physics::raycastAll(Vector3(-1, 0, 0), Vector3(1, 0, 0), 100, c.mask, c.triggers)), c.expected)
            << c.name;
    }
    const auto back = Physics::raycastAll(Vector3(10, 0, 0), Vector3(-1, 0, 0), 100, Physics::kAllLayers);
    EXPECT_EQ(names(back), (std::vector<std::string>{"Far", "Middle", "Near"}));
}

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndRespectsMaxDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vector3(0, 0.5f, 0), Vector3(2, 0, 0), 100, hit));
    EXPECT_EQ(hit.collider, near_->getComponent<Collider>());
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f) << "direction need not be unit length";
    EXPECT_NEAR(hit.point.x, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::raycast(Vector3(0, 0.5f, 0), Vector3(1, 0, 0), 1.5f)) << "the plate is past maxDistance";
    EXPECT_FALSE(Physics::raycast(Vector3(0, 5, 0), Vector3(1, 0, 0), 100)) << "above the plates";
}

TEST_F(QueryTest, RaysMeetLongAndTurnedBoxesExactly) {
    // A wheel's ground probe looks straight down at track pieces hundreds of metres long, or
    // at ramps turned about z; every ray must land on the face, not short of it or through it.
    struct Case {
        const char* name;
        Vector3 size;
        float turn;     // degrees about z
        Vector3 origin; // the ray goes down from here
        float distance; // metres to the top face
    };
    const float slope = std::tan(20.0f * 3.14159265f / 180.0f);
    const std::vector<Case> cases = {
        {"a 500 m piece", {500, 1, 6}, 0, {0, 0.455f, -10}, 0.455f},
        {"far along it", {500, 1, 6}, 0, {211.37f, 0.455f, -10}, 0.455f},
        {"a 20 degree ramp", {20, 1, 6}, 20, {3, 2, -10}, 2.5f - 3 * slope - 0.5f / std::cos(20.0f * 3.14159265f / 180.0f)},
    };
    for (const Case& c : cases) {
        GameObject* piece = box(c.name, {0, -0.5f, -10}, c.size);
        piece->transform().setRotation(Quaternion::euler(0, 0, c.turn));
        steps(1);
        int wrong = 0;
        for (int i = 0; i < 100; ++i) {
            RaycastHit hit;
            const Vector3 from = c.origin + Vector3(0.013f * float(i), 0, 0);
            const float expected = c.distance - (c.turn != 0 ? 0.013f * float(i) * slope : 0.0f);
            const bool found = Physics::raycast(from, Vector3(0, -1, 0), 5, hit);
            wrong += !found || std::fabs(hit.distance - expected) > 1e-4f || hit.collider != piece->getComponent<Collider>();
        }
        EXPECT_EQ(wrong, 0) << c.name << ": rays that missed or stopped off the face, of 100";
        Engine::current().destroy(piece);
        steps(1);
    }
}

TEST_F(QueryTest, SphereCastFindsWhatARayWouldMissAndStopsAtTheSurface) {
    box("Floor", Vector3(0, -3, 0), Vector3(20, 1, 20));
    RaycastHit hit;
    // A ray at y = 1.2 passes over the plates (they reach 1.0); a 0.5 m sphere clips the near one.
    EXPECT_FALSE(Physics::raycast(Vector3(0, 1.2f, 0), Vector3(1, 0, 0), 100));
    ASSERT_TRUE(Physics::sphereCast(Vector3(0, 1.2f, 0), 0.5f, Vector3(1, 0, 0), hit, 100));
    EXPECT_EQ(hit.collider, near_->getComponent<Collider>());
    // Straight down onto the floor's top at y = -2.5: the sphere stops with its bottom there.
    ASSERT_TRUE(Physics::sphereCast(Vector3(10, 0, 0), 0.5f, Vector3(0, -1, 0), hit, 100));
    EXPECT_NEAR(hit.distance, 2.0f, 0.005f);
    EXPECT_NEAR(hit.point.y, -2.5f, 0.005f);
    EXPECT_GT(hit.normal.y, 0.99f);
}

TEST_F(QueryTest, OverlapSphereListsCollidersInTheOrderTheyJoined) {
    struct Case {
        Vector3 centre;
        float radius;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
        const char* name;
    };
    const Case cases[] = {
        {Vector3(4, 0, 0), 2.5f, QueryTriggerInteraction::Collide, {"Near", "Middle", "Far"}, "all three"},
        {Vector3(4, 0, 0), 2.5f, QueryTriggerInteraction::Ignore, {"Near", "Far"}, "without the trigger"},
        {Vector3(3, 0, 0), 0.5f, QueryTriggerInteraction::Collide, {}, "between plates"},
        {Vector3(6, 1.2f, 0), 0.25f, QueryTriggerInteraction::Collide, {"Far"}, "touching a top edge"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (Collider* col : Physics::overlapSphere(c.centre, c.radius, Physics::kAllLayers, c.triggers))
            got.push_back(col->gameObject()->name());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

} // namespace
} // namespace physics_test
