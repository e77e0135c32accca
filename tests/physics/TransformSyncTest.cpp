// Bodies and their transforms: write-back, teleports, interpolation, moved statics, materials.
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"

#include <cmath>
#include <utility>
#include <vector>

namespace physics_test {
namespace {

using TransformSyncTest = PhysicsFixture;

TEST_F(TransformSyncTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    Rigidbody* rb = floatingBody("Drone", 1.0f);
    steps(1);
    rb->setVelocity(Vector3(1, 0, 0));
    steps(1);
    rb->gameObject()->transform().setPosition(Vector3(10, 5, 0));
    steps(1);
    EXPECT_NEAR(rb->position().x, 10.0f + 1.0f * kStep, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(TransformSyncTest, BodyUnderAMovingBodyFollowsOnlyItsOwnMotion) {
    // The child's body registers before its parent's, so write-back order matters here.
    GameObject* parent = GameObject::create("Torso");
    parent->transform().setPosition(Vector3(0, 10, 0));
    GameObject* child = GameObject::create("Balloon", &parent->transform());
    child->transform().setLocalPosition(Vector3(3, 0, 0));
    child->addComponent<SphereCollider>()->setRadius(0.2f);
    Rigidbody* floating = child->addComponent<Rigidbody>();
    floating->setUseGravity(false);
    parent->addComponent<BoxCollider>();
    parent->addComponent<Rigidbody>();
    steps(50);
    EXPECT_LT(parent->transform().position().y, 6.0f) << "the parent falls";
    EXPECT_NEAR(child->transform().position().y, 10.0f, 1e-3f) << "the weightless child stays where it was";
    EXPECT_NEAR(floating->velocity().magnitude(), 0.0f, 1e-4f);
}

// What the transform shows once a frame, after every update.
class DrawnX : public Component {
public:
    void lateUpdate() override { x = transform().position().x; }
    float x = 0;
};

TEST_F(TransformSyncTest, InterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    Rigidbody* rb = floatingBody("Smooth", 1.0f);
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    auto* drawn = rb->gameObject()->addComponent<DrawnX>();
    steps(1);
    rb->setVelocity(Vector3(1, 0, 0));
    steps(2);
    const float simulated = rb->position().x;
    // Half a step of frame time: no fixed step runs, the drawn pose is half way from the last one.
    engine.tick(kStep * 0.5f);
    EXPECT_NEAR(rb->position().x, simulated, 1e-6f) << "the simulation did not move";
    EXPECT_NEAR(drawn->x, simulated - 0.5f * kStep, 1e-4f);
    EXPECT_NEAR(rb->gameObject()->transform().position().x, simulated, 1e-6f) << "back on the simulated pose";
    // Moved by hand between frames, then a frame with no step: the move is drawn, not undone.
    rb->gameObject()->transform().setPosition(Vector3(5, 0, 0));
    engine.tick(kStep * 0.25f);
    EXPECT_NEAR(drawn->x, 5.0f, 1e-6f);
    engine.tick(kStep * 0.25f);  // the next step teleports, and nothing is left to blend from
    EXPECT_NEAR(rb->position().x, 5.0f + kStep, 1e-4f);
    EXPECT_NEAR(drawn->x, 5.0f, 1e-4f);
    engine.tick(kStep);  // the drawn pose does not count as a teleport
    EXPECT_NEAR(rb->position().x, 5.0f + 2 * kStep, 1e-4f);
}

// Where the transform stands once a frame, after every update (world position).
class DrawnAt : public Component {
public:
    void lateUpdate() override { at = transform().position(); }
    Vector3 at;
};

TEST_F(TransformSyncTest, BodiesUnderAnInterpolatedBodyAreDrawnAndSimulatedAsIfAlone) {
    // Each child rides under a rising, turning interpolated parent; a twin of the pair stands alone
    // at the same place with the same motion. The parent's drawn pose carries the child, and the
    // child must still show its own pose (blended or simulated) and never be taken as moved by hand.
    struct Case {
        RigidbodyInterpolation child;
        float x; // metres: where the pair stands, apart from the others
        const char* name;
    };
    const Case cases[] = {
        {RigidbodyInterpolation::Interpolate, 0, "an interpolated child"},
        {RigidbodyInterpolation::None, 50, "a child that does not interpolate"},
    };
    struct Pair {
        Rigidbody* child;
        DrawnAt* drawn;
    };
    auto pair = [&](const Case& c, bool nested) {
        Rigidbody* parent = floatingBody(nested ? "Parent" : "TwinParent", 1.0f);
        parent->setInterpolation(RigidbodyInterpolation::Interpolate);
        parent->gameObject()->transform().setPosition(Vector3(c.x, 0, 0));
        Rigidbody* child = floatingBody(nested ? "Child" : "TwinChild", 1.0f);
        child->setInterpolation(c.child);
        if (nested) child->gameObject()->transform().setParent(&parent->gameObject()->transform());
        child->gameObject()->transform().setPosition(Vector3(c.x + 3, 0, 0));
        return std::pair{parent, Pair{child, child->gameObject()->addComponent<DrawnAt>()}};
    };
    std::vector<std::pair<Pair, Pair>> pairs; // nested, twin
    std::vector<Rigidbody*> parents;
    for (const Case& c : cases) {
        auto [parent, nested] = pair(c, true);
        auto [twinParent, twin] = pair(c, false);
        parents.insert(parents.end(), {parent, twinParent});
        pairs.push_back({nested, twin});
    }
    steps(1);
    for (Rigidbody* parent : parents) {
        parent->setVelocity(Vector3(0, 2, 0));
        parent->setAngularVelocity(Vector3(0, 0, 1));
    }
    for (auto& [nested, twin] : pairs) {
        nested.child->setVelocity(Vector3(1, 0, 0));
        twin.child->setVelocity(Vector3(1, 0, 0));
    }
    // Frames of 1/60 s against steps of 1/50 s: the drawn poses fall at every share of a step.
    for (int frame = 0; frame < 90; ++frame) {
        engine.tick(1.0f / 60);
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& [nested, twin] = pairs[i];
            ASSERT_NEAR((nested.drawn->at - twin.drawn->at).magnitude(), 0.0f, 1e-4f)
                << cases[i].name << " drawn at frame " << frame;
        }
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [nested, twin] = pairs[i];
        const Vector3 p = nested.child->position(), q = twin.child->position();
        EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z)
            << cases[i].name << " was simulated off its own path: (" << p.x << ", " << p.y << ", " << p.z << ") against ("
            << q.x << ", " << q.y << ", " << q.z << ")";
        EXPECT_NEAR(q.x, cases[i].x + 3 + 90.0f / 60, 0.03f) << cases[i].name << " kept its own motion";
    }
}

TEST_F(TransformSyncTest, MovedStaticColliderIsFoundAtItsNewPlace) {
    GameObject* wall = box("Wall", Vector3(0, 0, 0), Vector3(1, 1, 1));
    steps(1);
    EXPECT_TRUE(Physics::raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), 10));
    wall->transform().setPosition(Vector3(0, 10, 0));
    steps(1);
    EXPECT_FALSE(Physics::raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), 10));
    EXPECT_TRUE(Physics::raycast(Vector3(-5, 10, 0), Vector3(1, 0, 0), 10));
}

TEST_F(TransformSyncTest, BouncinessCombinesByMode) {
    struct Case {
        float bounciness;
        PhysicMaterialCombine mode;
        bool bounces;
        const char* name;
    };
    const Case cases[] = {
        {1.0f, PhysicMaterialCombine::Average, true, "average of 1 and 0.9"},
        {1.0f, PhysicMaterialCombine::Multiply, true, "1 x 0.9"},
        {0.0f, PhysicMaterialCombine::Average, true, "average of 0 and 0.9"},
        {0.0f, PhysicMaterialCombine::Minimum, false, "minimum of 0 and 0.9"},
    };
    float x = 0;
    for (const Case& c : cases) {
        GameObject* floor = box("Floor", Vector3(x, -0.5f, 0), Vector3(2, 1, 2));
        PhysicMaterial floorMaterial;
        floorMaterial.bounciness = 0.9f;
        floor->getComponent<Collider>()->setMaterial(floorMaterial);
        GameObject* ball = this->ball(c.name, Vector3(x, 2, 0), 0.25f, 1.0f);
        PhysicMaterial m;
        m.bounciness = c.bounciness;
        m.bounceCombine = c.mode;
        ball->getComponent<Collider>()->setMaterial(m);
        float peakAfterBounce = 0;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            const float vy = ball->getComponent<Rigidbody>()->velocity().y;
            if (vy > 0.5f) landed = true;
            if (landed) peakAfterBounce = std::max(peakAfterBounce, ball->transform().position().y);
        }
        EXPECT_EQ(peakAfterBounce > 0.45f, c.bounces) << c.name << ": peak " << peakAfterBounce;
        x += 10;
    }
}

TEST_F(TransformSyncTest, StaticPieceGivenABodyFallsAndTakesAnImpulse) {
    GameObject* piece = box("Breakable", Vector3(0, 5, 0), Vector3(1, 1, 1));
    steps(5);
    EXPECT_NEAR(piece->transform().position().y, 5.0f, 1e-6f) << "static: it hangs in the air";
    Rigidbody* rb = piece->addComponent<Rigidbody>();
    rb->setMass(1000);
    rb->addForce(Vector3(10000, 0, 0), ForceMode::Impulse);
    steps(10);
    EXPECT_LT(piece->transform().position().y, 4.9f);
    EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-3f);
}

TEST_F(TransformSyncTest, TriggerMadeSolidCarriesWhatIsOnIt) {
    GameObject* pad = box("Platform", Vector3(0, 0, 0), Vector3(4, 0.2f, 4));
    Collider* padCollider = pad->getComponent<Collider>();
    padCollider->setIsTrigger(true);
    GameObject* crate = box("Crate", Vector3(0, 1, 0), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
    steps(25);
    ASSERT_LT(crate->transform().position().y, 0.0f) << "falls through the trigger";
    crate->transform().setPosition(Vector3(0, 1, 0));
    crate->getComponent<Rigidbody>()->setVelocity(Vector3::zero());
    padCollider->setIsTrigger(false);
    steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.1f + 0.25f, 0.02f) << "now it stands on it";
}

} // namespace
} // namespace physics_test
