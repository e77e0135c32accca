// Joints: hinge limits, the cone of a character joint, fixed joints and breaking.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"

#include "platform/core/Instantiate.h"

#include <cmath>

namespace physics_test {
namespace {

constexpr float kRadToDeg = 57.29578f;

class JointTest : public PhysicsFixture {
protected:
    // A 1 m bar hanging from the world by its top end at the origin, pointing down.
    Rigidbody* bar(const char* name) {
        GameObject* o = box(name, Vector3(0, -0.5f, 0), Vector3(0.1f, 1, 0.1f), 1.0f);
        return o->getComponent<Rigidbody>();
    }
    // Angle of the bar from hanging straight down, degrees, in the x-y plane.
    static float swing(const Rigidbody& rb) {
        const Vector3 down = rb.rotation() * Vector3::down();
        return std::atan2(down.x, -down.y) * kRadToDeg;
    }
};

TEST_F(JointTest, HingeTurnsAboutItsAxisWithinItsLimits) {
    Rigidbody* rb = bar("Door");
    auto* hinge = rb->gameObject()->addComponent<HingeJoint>();
    hinge->setAnchor(Vector3(0, 0.5f, 0));
    hinge->setAxis(Vector3(0, 0, 1));
    hinge->setUseLimits(true);
    hinge->setLimits({-30, 30});
    steps(1);
    rb->addForceAtPosition(Vector3(2, 0, 0), Vector3(0, -1, 0), ForceMode::Impulse);  // 6 rad/s
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::max(widest, std::fabs(swing(*rb)));
        ASSERT_NEAR((rb->rotation() * Vector3::forward()).z, 1.0f, 1e-3f) << "turns about z only";
    }
    EXPECT_GT(widest, 25.0f) << "the push swings it up to the limit";
    EXPECT_LT(widest, 33.0f) << "and no further";
    EXPECT_NEAR(rb->transform().transformPoint(Vector3(0, 0.5f, 0)).magnitude(), 0.0f, 0.02f)
        << "the anchor stays at the pivot";
}

TEST_F(JointTest, CharacterJointKeepsTheLimbInsideItsCone) {
    Rigidbody* rb = bar("Arm");
    auto* joint = rb->gameObject()->addComponent<CharacterJoint>();
    joint->setAnchor(Vector3(0, 0.5f, 0));
    joint->setAxis(Vector3(0, -1, 0));  // twist along the limb
    joint->setSwingLimits(20, 20);
    joint->setTwistLimits(-10, 10);
    steps(1);
    rb->addForceAtPosition(Vector3(2, 0, 0), Vector3(0, -1, 0), ForceMode::Impulse);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::max(widest, std::fabs(swing(*rb)));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 24.0f);
}

TEST_F(JointTest, FixedJointHoldsTheRelativePoseAndBreaksPastItsForce) {
    GameObject* base = box("Base", Vector3(0, 0, 0), Vector3(1, 1, 1), 10.0f);
    GameObject* load = box("Load", Vector3(1.5f, 0, 0), Vector3(1, 1, 1), 1.0f);
    base->getComponent<Rigidbody>()->setUseGravity(false);
    load->getComponent<Rigidbody>()->setUseGravity(false);
    auto* weld = load->addComponent<FixedJoint>();
    weld->setConnectedBody(base->getComponent<Rigidbody>());
    weld->setBreakForce(500);
    steps(1);
    // Pushing only the base sets the pair moving and turning together, as one rigid piece.
    base->getComponent<Rigidbody>()->setVelocity(Vector3(0, 2, 0));
    steps(25);
    const Vector3 offset = base->transform().inverseTransformPoint(load->transform().position());
    EXPECT_NEAR(offset.x, 1.5f, 0.01f);
    EXPECT_NEAR(offset.y, 0.0f, 0.01f);
    EXPECT_GT(std::fabs(base->getComponent<Rigidbody>()->angularVelocity().z), 0.3f);
    EXPECT_FALSE(weld->broken());
    load->getComponent<Rigidbody>()->addForce(Vector3(0, 0, 100), ForceMode::Impulse);  // 5000 N for a step
    steps(2);
    EXPECT_TRUE(weld->broken());
    steps(10);
    EXPECT_GT(std::fabs(base->transform().inverseTransformPoint(load->transform().position()).z), 0.5f)
        << "and lets go";
}

TEST_F(JointTest, InstantiatedRagdollPieceJoinsItsOwnCopies) {
    // A template: a torso and an arm hinged to it. The copy's hinge must tie the copied arm to
    // the copied torso, and the two ragdolls must move on their own.
    auto ragdoll = GameObject::createDetached("Ragdoll");
    ragdoll->addComponent<BoxCollider>()->setSize(Vector3(0.4f, 0.6f, 0.2f));
    ragdoll->addComponent<Rigidbody>()->setMass(30);
    GameObject* arm = GameObject::create("Arm", &ragdoll->transform());
    arm->transform().setLocalPosition(Vector3(0.5f, 0, 0));
    arm->addComponent<BoxCollider>()->setSize(Vector3(0.6f, 0.1f, 0.1f));
    arm->addComponent<Rigidbody>()->setMass(3);
    auto* hinge = arm->addComponent<HingeJoint>();
    hinge->setConnectedBody(ragdoll->getComponent<Rigidbody>());
    hinge->setAnchor(Vector3(-0.3f, 0, 0));
    hinge->setAxis(Vector3(0, 0, 1));

    GameObject* first = instantiate(*ragdoll, Vector3(0, 10, 0), Quaternion::identity());
    GameObject* second = instantiate(*ragdoll, Vector3(5, 20, 0), Quaternion::identity());
    HingeJoint* copied = first->findChild("Arm")->getComponent<HingeJoint>();
    EXPECT_EQ(copied->connectedBody(), first->getComponent<Rigidbody>());
    steps(20);
    for (GameObject* doll : {first, second}) {
        const Vector3 shoulder = doll->transform().transformPoint(Vector3(0.2f, 0, 0));
        const Vector3 armEnd = doll->findChild("Arm")->transform().transformPoint(Vector3(-0.3f, 0, 0));
        EXPECT_LT((shoulder - armEnd).magnitude(), 0.02f) << doll->name() << ": the arm stays at its shoulder";
    }
    EXPECT_GT(second->transform().position().y - first->transform().position().y, 9.0f) << "each falls on its own";
}

} // namespace
} // namespace physics_test
