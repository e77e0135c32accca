// Ray, sphere-cast and overlap queries: masks, triggers, ordering.
#include "PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <string>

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


// raycast answers with the hit raycastAll lists first, though it stops listing once it knows the
// nearest: over stacked triangle sheets (two at exactly the same height, to tie), boxes, balls
// and a trigger, rays in many directions and lengths must agree on collider, distance, point
// and normal to the bit.
TEST_F(QueryTest, RaycastIsTheFirstOfRaycastAllForEveryRay) {
    auto sheet = [](float y) {
        auto mesh = std::make_shared<CollisionMesh>();
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) mesh->vertices.push_back({i - 4.0f, y + 0.1f * std::sin(i * 1.3f + j), j - 4.0f});
        }
        for (unsigned i = 0; i < 8; ++i) {
            for (unsigned j = 0; j < 8; ++j) {
                const unsigned a = i * 9 + j, b = a + 9;
                mesh->indices.insert(mesh->indices.end(), {a, b + 1, b, a, a + 1, b + 1});
            }
        }
        return mesh;
    };
    for (float y : {-1.0f, -1.0f, -2.5f}) GameObject::create("Sheet")->addComponent<MeshCollider>()->setMesh(sheet(y));
    box("Block", Vector3(1, -0.5f, 1), Vector3(1, 1, 1));
    box("Twin", Vector3(1, -0.5f, 1), Vector3(1, 1, 1));  // the very same box: a tie on distance
    ball("Ball", Vector3(-1.5f, -0.2f, 0.5f), 0.4f, 1);
    ball("Ball", Vector3(2.5f, -0.7f, -2), 0.3f, 1);
    steps(1);
    auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    int hits = 0, rays = 0;
    for (float x = -4.5f; x <= 4.5f; x += 0.45f) {
        for (float z = -4.5f; z <= 4.5f; z += 0.9f) {
            for (const Vector3& dir : {Vector3(0, -1, 0), Vector3(0.3f, -1, 0.2f), Vector3(-1, -0.4f, 0), Vector3(0, 1, 0)}) {
                for (float reach : {0.8f, 3.0f, 100.0f}) {
                    for (auto triggers : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
                        const Vector3 from(x, 0.5f, z);
                        const std::vector<RaycastHit> all = Physics::raycastAll(from, dir, reach, Physics::kAllLayers, triggers);
                        RaycastHit hit;
                        const bool found = Physics::raycast(from, dir, reach, hit, Physics::kAllLayers, triggers);
                        const std::string what = "from (" + std::to_string(x) + ", " + std::to_string(z) + ") reach " +
                                                 std::to_string(reach);
                        ++rays;
                        ASSERT_EQ(found, !all.empty()) << what;
                        if (!found) continue;
                        ++hits;
                        EXPECT_EQ(hit.collider, all.front().collider) << what;
                        EXPECT_EQ(hit.distance, all.front().distance) << what;
                        EXPECT_TRUE(same(hit.point, all.front().point)) << what;
                        EXPECT_TRUE(same(hit.normal, all.front().normal)) << what;
                    }
                }
            }
        }
    }
    // Both outcomes well represented (upward and short rays mostly miss), or the check proves little.
    EXPECT_GT(hits, rays / 5);
    EXPECT_LT(hits, rays * 4 / 5);
}

} // namespace
} // namespace physics_test
