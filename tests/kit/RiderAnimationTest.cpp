/*
 * Exercises a rider on a moving bike, and separately the arm solver that places a hand. The
 * fixture builds a bike with a physics body, a rider made of plain limb objects, and a detached
 * ragdoll template with the same limb paths. Tests set inputs, a crash flag or hand targets, step
 * the engine, then read limb transforms. A crash hides the rider and yields a ragdoll that takes
 * over its pose and the bike's motion. The solver tests use a bare host and a three-joint arm
 * without any rider.
 */
#include "platform/anim/RiderRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/RiderAnimation.h"
#include "platform/kit/TwoBoneIk.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kStep = 0.02f; // seconds: one physics step a frame

// Builds the RiderRig limbs under `root` (each one 0.3 m above its parent).
void addLimbs(GameObject& root) {
    // Parents must come before their children in the list, since each parent is looked up among
    // the limbs already made. For a path 'A/B' the parent is found as 'A' and the new object is
    // called 'B'; a path without a slash hangs directly under root.
    for (std::string_view path : RiderRig::limbs) {
        const std::string p(path);
        const size_t slash = p.rfind('/');
        GameObject* parent = slash == std::string::npos ? &root : root.findChild(p.substr(0, slash));
        GameObject* limb = GameObject::create(p.substr(slash == std::string::npos ? 0 : slash + 1), &parent->transform());
        limb->transform().setLocalPosition(Vector3(0.0f, 0.3f, 0.0f));
    }
}

class RiderAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::setTimeScale(1);
        Time::setFixedDeltaTime(kStep);
        bike = GameObject::create("Bike");
        bike->transform().setPosition(Vector3(5.0f, 1.0f, 0.0f));
        bike->addComponent<BoxCollider>()->setSize(Vector3(0.4f, 0.6f, 1.6f));
        bikeBody = bike->addComponent<Rigidbody>();
        bikeBody->setUseGravity(false);
        rider = GameObject::create("Rider", &bike->transform());
        rider->transform().setLocalPosition(Vector3(0.0f, 0.5f, -0.2f));
        addLimbs(*rider);
        animation = rider->addComponent<RiderAnimation>();
        animation->setVelocitySource(bikeBody);

        // The template needs the same limb paths as the rider, because the crash test compares the
        // two limb by limb. It stays outside the scene and the fixture owns it.
        ragdollTemplate = GameObject::createDetached("Ragdoll");
        addLimbs(*ragdollTemplate);
        GameObject* hips = ragdollTemplate->findChild(RiderRig::hips);
        // Only the hips get a collider and a body, so theirs is the one velocity the crash test
        // can check.
        hips->addComponent<BoxCollider>()->setSize(Vector3(0.3f, 0.3f, 0.3f));
        hips->addComponent<Rigidbody>()->setMass(20);
        animation->setRagdollTemplate(ragdollTemplate.get());

        engine.tick(kStep); // the bike's body joins the world
        bikeBody->setVelocity(Vector3(12.0f, 0.0f, 0.0f));
        bikeBody->setAngularVelocity(Vector3(0.0f, 0.0f, spin));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kStep);
    }
    // Gives one local Euler angle in degrees, with axis 0 for x and 2 for z. Being local, it is
    // unaffected by the bike's own spin.
    float angle(std::string_view limb, int axis) const {
        return rider->findChild(limb)->transform().localEulerAngles()[axis];
    }

    EngineHost host;
    Engine& engine = host.engine();
    GameObject* bike = nullptr;
    Rigidbody* bikeBody = nullptr;
    GameObject* rider = nullptr;
    RiderAnimation* animation = nullptr;
    std::unique_ptr<GameObject> ragdollTemplate;
    // Default member initialisers run before SetUp, so this value is ready there although it is
    // declared last.
    const float spin = -2.0f; // rad/s about +z: a front flip, the top of the bike going forward faster
};

TEST_F(RiderAnimationTest, ControlsBlendTheRidingPoses) {
    struct Case {
        const char* name;
        RiderInputs inputs;
        std::string_view limb;
        int axis;
        float expectedDegrees;
    };
    // The spine's x angle is 20 degrees when sitting and 45 at full forward lean, so half lean
    // gives 20 + 0.5 * 25 = 32.5. Full back lean goes 25 the other way, to -5. Full throttle adds
    // 7.5. Sideways lean shows on the z axis instead, 15 degrees to either side.
    const std::vector<Case> cases = {
        {"sitting", {}, RiderRig::spine, 0, 20.0f},
        {"full forward lean", {1.0f, 0.0f, 0.0f, false}, RiderRig::spine, 0, 45.0f},
        {"full back lean", {-1.0f, 0.0f, 0.0f, false}, RiderRig::spine, 0, -5.0f},
        {"half forward lean", {0.5f, 0.0f, 0.0f, false}, RiderRig::spine, 0, 32.5f},
        {"throttle tucks a little", {0.0f, 0.0f, 1.0f, false}, RiderRig::spine, 0, 27.5f},
        {"lean left rolls the spine", {0.0f, 1.0f, 0.0f, false}, RiderRig::spine, 2, 15.0f},
        {"lean right rolls it the other way", {0.0f, -1.0f, 0.0f, false}, RiderRig::spine, 2, -15.0f},
    };
    for (const Case& c : cases) {
        animation->setInputs(c.inputs);
        frames(150); // 3 s: far beyond the pose damping
        // Comparing through deltaAngle matters for negative targets: an Euler angle may read 355
        // where -5 is expected, and a plain subtraction would then give 360.
        EXPECT_NEAR(Mathf::deltaAngle(c.expectedDegrees, angle(c.limb, c.axis)), 0.0f, 0.05f) << c.name;
    }
}

TEST_F(RiderAnimationTest, CrashMakesOneRagdollWhereTheRiderWas) {
    animation->setInputs({1.0f, 0.3f, 0.0f, false});
    frames(20);
    // The pose is recorded before the crash, and no tick runs between here and the comparison, so
    // the ragdoll has to match within rounding.
    const Vector3 headAt = rider->findChild(RiderRig::head)->transform().position();
    const Quaternion spineTurn = rider->findChild(RiderRig::spine)->transform().rotation();

    animation->setCrashed(true);
    GameObject* ragdoll = animation->ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(rider->activeSelf()) << "the riding rider is hidden";
    EXPECT_LT(Vector3::distance(ragdoll->findChild(RiderRig::head)->transform().position(), headAt), 1e-4f);
    EXPECT_LT(Quaternion::angle(ragdoll->findChild(RiderRig::spine)->transform().rotation(), spineTurn), 0.01f);
    Rigidbody* hips = ragdoll->findChild(RiderRig::hips)->getComponent<Rigidbody>();
    // A point on a spinning body moves at the body's velocity plus spin cross offset. With -2
    // rad/s about z, a point 1 m above the centre gains 2 m/s along +x, so 12 becomes 14 m/s.
    EXPECT_LT(Vector3::distance(hips->velocity(), bikeBody->getPointVelocity(hips->worldCenterOfMass())), 1e-3f)
        << "it moves as the bike moved at that point";
    EXPECT_GT(hips->velocity().magnitude(), 12.0f) << "the spin adds to the bike's own speed up there";

    animation->setCrashed(true); // the flag stays on for the rest of the ride
    frames(3);
    // The flag is set again both directly and after three frames, so repeated calls and the
    // updates between them must both keep the same ragdoll.
    animation->setCrashed(true);
    EXPECT_EQ(animation->ragdoll(), ragdoll) << "one crash, one ragdoll";

    animation->requestRestart();
    EXPECT_TRUE(rider->activeSelf());
    // The flag was not set to false in between; the restart request alone makes the next call
    // count as a new crash.
    animation->setCrashed(true);
    EXPECT_NE(animation->ragdoll(), ragdoll) << "after a restart request a new crash makes a new one";
}

TEST_F(RiderAnimationTest, CrashWithoutTemplateKeepsTheRider) {
    animation->setRagdollTemplate(nullptr);
    animation->setCrashed(true);
    EXPECT_TRUE(rider->activeSelf());
    // The message gives the rider's path from the bike down, which tells apart riders that share a
    // name.
    EXPECT_TRUE(Log::contains("RiderAnimation on 'Bike/Rider': crashed with no ragdoll template"));
}

} // namespace

namespace {

// An arm lying along +x: shoulder at 0, elbow at 0.3 m, hand at 0.55 m.
struct ArmFixture {
    GameObject* shoulder;
    GameObject* elbow;
    GameObject* hand;
    ArmFixture() {
        shoulder = GameObject::create("Shoulder");
        elbow = GameObject::create("Elbow", &shoulder->transform());
        elbow->transform().setLocalPosition(Vector3(0.3f, 0.0f, 0.0f));
        hand = GameObject::create("Hand", &elbow->transform());
        hand->transform().setLocalPosition(Vector3(0.25f, 0.0f, 0.0f));
    }
};

TEST(TwoBoneIkTest, HandReachesWhatItCanAndStretchesTowardTheRest) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 expectedHand;
    };
    // With bones of 0.3 and 0.25 m the hand can reach distances from 0.05 to 0.55 m. The first two
    // targets lie at about 0.37 and 0.11 m and must be met exactly; the third, at 2 m, leaves the
    // arm straight with the hand at 0.3 + 0.25 = 0.55 m.
    const std::vector<Case> cases = {
        {"bent reach", {0.3f, 0.2f, 0.1f}, {0.3f, 0.2f, 0.1f}},
        {"close to the shoulder", {0.1f, -0.05f, 0.0f}, {0.1f, -0.05f, 0.0f}},
        {"out of reach: straight toward it", {2.0f, 0.0f, 0.0f}, {0.55f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ArmFixture arm;
        const Vector3 pole(0.3f, -0.5f, 0.0f); // elbow down
        TwoBoneIk::solve(arm.shoulder->transform(), arm.elbow->transform(), arm.hand->transform(), c.target, pole);
        EXPECT_LT(Vector3::distance(arm.hand->transform().position(), c.expectedHand), 1e-3f)
            << c.name << ": " << arm.hand->transform().position();
        // The lengths are checked as well because a solver that moved the joints apart could still
        // put the hand on the target.
        EXPECT_NEAR(Vector3::distance(arm.shoulder->transform().position(), arm.elbow->transform().position()), 0.3f,
                    1e-4f) << c.name << ": the upper arm keeps its length";
        EXPECT_NEAR(Vector3::distance(arm.elbow->transform().position(), arm.hand->transform().position()), 0.25f,
                    1e-4f) << c.name << ": the forearm keeps its length";
    }
}

TEST_F(RiderAnimationTest, HandsHoldTheGrips) {
    GameObject* grip = GameObject::create("GripL", &bike->transform());
    const Vector3 shoulder = rider->findChild(RiderRig::upperArmL)->transform().position();
    // The grip is a child of the bike, placed about 0.37 m from the shoulder. The bike covers
    // about 0.72 m in the three frames, so the hand has to follow the grip rather than a fixed
    // point in the world.
    grip->transform().setPosition(shoulder + Vector3(0.2f, 0.1f, 0.3f));
    // Only the left hand gets a target; null stands for no target on the other side.
    animation->setHandTargets(grip, nullptr);
    frames(3);
    const Transform& hand = rider->findChild(RiderRig::handL)->transform();
    EXPECT_LT(Vector3::distance(hand.position(), grip->transform().position()), 1e-3f);
    EXPECT_LT(Quaternion::angle(hand.rotation(), grip->transform().rotation()), 0.01f);
}

} // namespace
