// The wheels' rules on real contacts: a bike of the bikes' mass set down with
// one wheel on a tagged prop (the other on plain ground), or drifting through a
// tagged volume.
#include "tests/props/PropsFixture.h"

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

#include <optional>
#include <vector>

namespace props_test {
namespace {

constexpr float kDropHeight = 0.72f; // metres: the bike's origin, wheels just above the props
constexpr float kNoBody = 0;

struct LandingCase {
    std::string wheel;      // name of the wheel that lands on the prop
    std::string tag;        // the prop's
    float propMass;         // kg of a body the prop already has, or kNoBody
    float lift;             // m/s the bike is thrown up by
    float pieceMass;        // kg of the prop's body afterwards, kNoBody for none
    float pieceSpeedX;      // m/s along world right just after
    bool removed;           // gone 2 s later
    const char* name;
};

class WheelRulesTest : public PropsFixture {
protected:
    /// Ground under the wheel ahead, the prop under the one behind.
    GameObject* landOn(const LandingCase& c, Bike& bike) {
        box("Ground", Vector3(kWheelX, -0.1f, 0), Vector3(0.8f, 0.2f, 1), "Untagged");
        GameObject* prop = box("Prop", Vector3(-kWheelX, -0.1f, 0), Vector3(0.8f, 0.2f, 1), c.tag, c.propMass);
        if (c.propMass > 0) prop->getComponent<Rigidbody>()->setUseGravity(false);
        bike = makeBike(Vector3(0, kDropHeight, 0), "coll_ahead", c.wheel);
        return prop;
    }
};

TEST_F(WheelRulesTest, AWheelLandingOnATaggedPropActsByItsNameAndTheTag) {
    const float none = 0;
    const std::vector<LandingCase> cases = {
        {"coll_rear_wheel", "punch", kNoBody, liftOf(collide::kPunchForce), kNoBody, 0, false, "rear wheel on a punch pad"},
        {"coll_front_wheel", "punch", kNoBody, liftOf(collide::kPunchForce), kNoBody, 0, false, "front wheel on a punch pad"},
        {"coll_rear_wheel", "jumpingBall", kNoBody, liftOf(collide::kBallForce), kNoBody, 0, false,
         "a ball lifts by a one-step force, not an impulse"},
        {"coll_rear_wheel", "Breakable", kNoBody, none, 1000, collide::kBreakImpulse / 1000, true,
         "rear wheel knocks a piece loose along right"},
        {"coll_mid_wheel", "Breakable", kNoBody, none, 1000, collide::kBreakImpulse / 1000, true,
         "a wheel that is not the front one breaks pieces"},
        {"coll_front_wheel", "Breakable", kNoBody, none, kNoBody, 0, false, "the front wheel breaks nothing"},
        {"coll_rear_wheel", "Breakable", 5, none, 5, 0, true, "a piece with a body keeps it, unpushed, and goes"},
        {"coll_rear_wheel", "Untagged", kNoBody, none, kNoBody, 0, false, "plain ground"},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bike bike;
        Ref<GameObject> prop = landOn(c, bike);
        const float lift = peakRise(*bike.body, 15);
        if (c.lift > 0) {
            EXPECT_NEAR(lift, c.lift, 1.0f);
        } else {
            EXPECT_LT(lift, 1.0f) << "no launch";
        }
        ASSERT_TRUE(prop);
        auto* pieceBody = prop->getComponent<Rigidbody>();
        if (c.pieceMass == kNoBody) {
            EXPECT_EQ(pieceBody, nullptr);
        } else {
            ASSERT_NE(pieceBody, nullptr);
            EXPECT_FLOAT_EQ(pieceBody->mass(), c.pieceMass);
            EXPECT_NEAR(pieceBody->velocity().x, c.pieceSpeedX, 0.5f);
        }
        runFor(2.2f);
        EXPECT_EQ(!prop, c.removed) << "removal 2 s after the wheel";
        clearScene();
        BikePush::reset();
    }
}

TEST_F(WheelRulesTest, APunchPadPlaysBothChildrenAndStrikesOnce) {
    // Both wheels land on the pad in the same step: the first strike disables it.
    GameObject* pad = GameObject::create("PunchPad");
    Animator* arm = animator(*GameObject::create("Arm", &pad->transform()));
    Animator* spring = animator(*GameObject::create("Spring", &pad->transform()));
    GameObject* striker = box("Striker", Vector3(0, -0.1f, 0), Vector3(2, 0.2f, 1), "punch", 0, &pad->transform());
    Bike bike = makeBike(Vector3(0, kDropHeight, 0));
    EXPECT_NEAR(peakRise(*bike.body, 15), liftOf(collide::kPunchForce), 1.0f) << "one launch, not one per wheel";
    EXPECT_TRUE(arm->enabled());
    EXPECT_TRUE(spring->enabled());
    EXPECT_FALSE(striker->getComponent<BoxCollider>()->enabled());
}

struct PassCase {
    std::string behind;  // name of the wheel behind (the ahead one is "coll_front_wheel")
    bool changes;        // the volume's rule applies
    const char* name;
};

TEST_F(WheelRulesTest, OnlyTheRearWheelLeavingAHelicopterVolumeMakesItGround) {
    const std::vector<PassCase> cases = {
        {"coll_rear_wheel", true, "the rear wheel leaves it"},
        {"coll_mid_wheel", false, "a wheel that is neither front nor rear"},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* heli = GameObject::create("Heli");
        Animator* takeAway = animator(*heli);
        GameObject* platform = GameObject::create("Platform", &heli->transform());
        GameObject* zone = volume("Zone", Vector3(2, kDropHeight + kAxleY, 0), Vector3(0.4f, 0.6f, 1), "heliTakeAway",
                                  &platform->transform());
        Bike bike = makeBike(Vector3(0, kDropHeight, 0), "coll_front_wheel", c.behind, false);
        bike.body->setVelocity(Vector3(5, 0, 0));
        runFor(1.0f); // both wheels pass through the 0.4 m zone at 5 m/s
        EXPECT_EQ(!zone->getComponent<BoxCollider>()->isTrigger(), c.changes);
        EXPECT_EQ(takeAway->enabled(), c.changes);
        clearScene();
    }
}

TEST_F(WheelRulesTest, TheRearWheelLeavingABreakableVolumeLetsItFallWithoutAPush) {
    Ref<GameObject> piece = volume("Piece", Vector3(2, kDropHeight + kAxleY, 0), Vector3(0.4f, 0.6f, 1), "Breakable");
    Bike bike = makeBike(Vector3(0, kDropHeight, 0), "coll_front_wheel", "coll_rear_wheel", false);
    bike.body->setVelocity(Vector3(5, 0, 0));
    auto* body = [&]() -> Rigidbody* {
        for (int i = 0; i < 100; ++i) {
            steps(1);
            if (auto* b = piece->getComponent<Rigidbody>()) return b;
        }
        return nullptr;
    }();
    ASSERT_NE(body, nullptr) << "the rear wheel left the piece";
    const float caughtAt = Time::time();
    EXPECT_FLOAT_EQ(body->mass(), 1000);
    steps(2);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f) << "no push";
    runFor(1.9f);
    EXPECT_TRUE(piece) << "still there " << Time::time() - caughtAt << " s after";
    runFor(0.2f);
    EXPECT_FALSE(piece) << "gone 2 s after the wheel left it";
}

} // namespace
} // namespace props_test
