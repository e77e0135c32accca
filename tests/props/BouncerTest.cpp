// The launch pad and the jumping ball's own script push the bike ridden.
#include "tests/props/PropsFixture.h"

#include "game/props/JumpingBallScrips.h"
#include "game/props/LoxoScrips.h"
#include "platform/physics/SphereCollider.h"

#include <vector>

namespace props_test {
namespace {

constexpr int kHitLayer = 8;
constexpr int kOtherLayer = 9;

class BouncerTest : public PropsFixture {
protected:
    struct Pad {
        LoxoScrips* script;
        Animator* anim1;
        Animator* anim2;
    };
    /// A launch pad at the origin fired by kHitLayer, with a solid plate of its own on that layer.
    Pad pad() {
        GameObject* o = box("LaunchPad", Vector3::zero(), Vector3(1, 0.1f, 1), "Untagged");
        o->setLayer(kHitLayer);
        auto* script = o->addComponent<LoxoScrips>();
        script->whatToHit = 1u << kHitLayer;
        Animator* a1 = animator(*GameObject::create("Flap", &o->transform()));
        Animator* a2 = animator(*GameObject::create("Spring", &o->transform()));
        script->anim1 = a1;
        script->anim2 = a2;
        return {script, a1, a2};
    }
    /// A floating body ridden as the bike, its small box collider on `layer` at `at`.
    Rigidbody* rider(const Vector3& at, int layer) {
        GameObject* bikes = GameObject::create("Bikes");
        GameObject* o = box("Bike0", at, Vector3(0.4f, 0.4f, 0.4f), "player", kBikeMass, &bikes->transform());
        o->setLayer(layer);
        auto* body = o->getComponent<Rigidbody>();
        body->setUseGravity(false);
        Bike bike;
        bike.root = o;
        ride(bike);
        return body;
    }
};

struct PadCase {
    Vector3 bikeAt;
    int layer;
    bool fires;
    const char* name;
};

TEST_F(BouncerTest, ThePadFiresForWhatIsOnItsLayersWithinHalfAMetre) {
    const std::vector<PadCase> cases = {
        {{0, 0.3f, 0}, kHitLayer, true, "on the pad"},
        {{0, 0.8f, 0}, kHitLayer, false, "0.6 m above: out of reach"},
        {{0, 0.3f, 0}, kOtherLayer, false, "a layer the pad ignores"},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pad p = pad();
        Rigidbody* body = rider(c.bikeAt, c.layer);
        steps(2);
        EXPECT_NEAR(body->velocity().y, c.fires ? liftOf(LoxoScrips::kForce) : 0, 0.01f);
        EXPECT_EQ(p.anim1->enabled(), c.fires);
        EXPECT_EQ(p.anim2->enabled(), c.fires);
        clearScene();
    }
}

TEST_F(BouncerTest, ABikeOnThePadIsLaunchedOncePerContact) {
    pad();
    // Launched at 8.9 m/s, the bike stays within reach for two more frames.
    Rigidbody* body = rider(Vector3(0, 0.3f, 0), kHitLayer);
    steps(6);
    EXPECT_NEAR(body->velocity().y, liftOf(LoxoScrips::kForce), 0.01f) << "one launch for one overlap";
    // Back down onto the pad, later: a new contact, a new launch.
    runFor(BikePush::kContactSeconds);
    body->transform().setPosition(Vector3(0, 0.3f, 0));
    body->setVelocity(Vector3::zero());
    steps(6);
    EXPECT_NEAR(body->velocity().y, liftOf(LoxoScrips::kForce), 0.01f);
}

TEST_F(BouncerTest, TheBallLaunchesTheBikeOnlyForAPlayerPart) {
    const std::vector<std::pair<std::string, float>> cases = {{"player", liftOf(JumpingBallScrips::kForce)},
                                                              {"Untagged", 0}};
    for (const auto& [tag, lift] : cases) {
        SCOPED_TRACE(tag);
        GameObject* ball = GameObject::create("Ball");
        ball->setTag("Untagged");
        ball->addComponent<SphereCollider>()->setRadius(0.5f);
        ball->addComponent<JumpingBallScrips>();
        Rigidbody* body = rider(Vector3(0, 0.69f, 0), 0);
        body->gameObject()->setTag(tag);
        EXPECT_NEAR(peakRise(*body, 3), lift, 0.3f) << "the ball's surface lifts the bike a little by itself";
        clearScene();
    }
}

} // namespace
} // namespace props_test
