// Each prop kind builds an object that works as a level places it: the tags,
// parts and components the rules look for, and the behaviour on a real bike.
#include "tests/props/PropsFixture.h"

#include "content/props/BreakablePieces.h"
#include "content/props/ExplosiveCrate.h"
#include "content/props/JumpingBall.h"
#include "content/props/JumpingCreature.h"
#include "content/props/LaunchPad.h"
#include "content/props/PunchPad.h"
#include "content/props/SpinningObstacle.h"
#include "content/props/TubeProp.h"
#include "game/props/LoxoScrips.h"
#include "game/props/SeeThroughTube.h"
#include "game/props/TNTScripts.h"
#include "game/props/torque.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace props_test {
namespace {

constexpr int kMotorcycle = 8;

class PropKindsTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        Layers::define(kMotorcycle, "Motorcycle");
    }
    void TearDown() override {
        Layers::reset();
        PropsFixture::TearDown();
    }
    GameObject* placed(const char* name, const Vector3& at) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        return o;
    }
    /// The fixture bike on the bikes' layer, ridden.
    Bike bikeAt(const Vector3& at, bool gravity = true) {
        Bike bike = makeBike(at, "coll_front_wheel", "coll_rear_wheel", gravity);
        for (GameObject* part : {bike.root, bike.ahead, bike.behind, bike.box}) part->setLayer(kMotorcycle);
        ride(bike);
        return bike;
    }
};

TEST_F(PropKindsTest, ALaunchPadThrowsTheBikeRollingOntoItOnce) {
    content::LaunchPad{}.build(*placed("Pad", Vector3::zero()));
    box("Ground", Vector3(0, -0.6f, 0), Vector3(20, 1, 4), "Untagged");
    Bike bike = bikeAt(Vector3(-3, 0.72f, 0), false);
    bike.body->setVelocity(Vector3(6, 0, 0));
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        peak = std::max(peak, bike.body->velocity().y);
    }
    EXPECT_NEAR(peak, liftOf(LoxoScrips::kForce), 0.5f) << "one push, however many frames the wheels are near";
}

TEST_F(PropKindsTest, APunchPadStrikesOnceAndPlaysBothChildren) {
    GameObject* pad = placed("Punch", Vector3::zero());
    content::PunchPad{.length = 2.4f}.build(*pad);
    Bike bike = bikeAt(Vector3(0, 0.72f, 0));
    EXPECT_NEAR(peakRise(*bike.body, 15), liftOf(collide::kPunchForce), 1.0f);
    ASSERT_EQ(pad->childCount(), 2u);
    EXPECT_TRUE(pad->child(0)->getComponent<Animator>()->enabled());
    EXPECT_TRUE(pad->child(1)->getComponent<Animator>()->enabled());
    EXPECT_EQ(pad->child(1)->tag(), "punch");
    EXPECT_FALSE(pad->child(1)->getComponent<BoxCollider>()->enabled());
}

TEST_F(PropKindsTest, AJumpingBallLaunchesAWheelThatLandsOnIt) {
    content::JumpingBall{.radius = 1}.build(*placed("Ball", Vector3(-kWheelX, -1, 0)));
    box("Ground", Vector3(kWheelX, -0.1f, 0), Vector3(0.8f, 0.2f, 1), "Untagged");
    Bike bike = bikeAt(Vector3(0, 0.72f, 0));
    EXPECT_NEAR(peakRise(*bike.body, 15), liftOf(collide::kBallForce), 1.0f);
}

TEST_F(PropKindsTest, ASpinningObstacleIsLaidOutForItsSwitches) {
    GameObject* o = placed("Spinner", Vector3(10, 2, 0));
    content::SpinningObstacle{.startsOn = false, .stopAfter = 5}.build(*o);
    GameObject* zone = o->child(0);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->tag(), "rotater");
    torque* spin = zone->child(0)->getComponent<torque>();
    ASSERT_NE(spin, nullptr) << "the switch's direct child spins";
    EXPECT_FALSE(spin->enabled()) << "waits for its switch";
    GameObject* off = zone->child(1);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->tag(), "rotateroff");
    EXPECT_EQ(off->parent()->child(0)->getComponent<torque>(), spin) << "the off switch's parent's first child";
    EXPECT_NEAR((spin->transform().position() - Vector3(10, 2, 0)).magnitude(), 0, 1e-4f) << "the drum at the origin";
    spin->setEnabled(true);
    steps(25);
    EXPECT_LT(spin->rigid->angularVelocity().z, -1.0f) << "switched on, it rolls about forward";
}

TEST_F(PropKindsTest, TheCreatureJumpsAtItsFirstJumpTime) {
    GameObject* o = placed("Creature", Vector3::zero());
    content::JumpingCreature{.firstJump = 2, .height = 3}.build(*o);
    GameObject* body = o->child(0);
    const float rest = body->transform().localPosition().y;
    runFor(1.9f);
    EXPECT_NEAR(body->transform().localPosition().y, rest, 0.01f);
    runFor(0.6f);
    EXPECT_GT(body->transform().localPosition().y, rest + 2) << "half a second into its jump";
}

TEST_F(PropKindsTest, BreakablePiecesAreLooseTaggedPieces) {
    GameObject* o = placed("Pieces", Vector3::zero());
    content::BreakablePieces{.count = 4}.build(*o);
    ASSERT_EQ(o->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o->child(i)->tag(), "Breakable");
        EXPECT_TRUE(o->child(i)->getComponent<BoxCollider>()->isTrigger());
    }
}

TEST_F(PropKindsTest, TheCrateBlowsUpWithAFlashDebrisAndASoundThatGoAway) {
    GameObject* o = placed("Crate", Vector3(5, 0, 0));
    content::ExplosiveCrate{}.build(*o);
    Ref<GameObject> crate = o->child(0);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->tag(), "TNT");
    crate->getComponent<TNTScripts>()->isDestroy = true;
    runFor(1.45f);
    EXPECT_TRUE(crate);
    runFor(0.1f);
    EXPECT_FALSE(crate) << "gone 1.5 s after the touch";
    GameObject* blast = nullptr;
    Scene& scene = engine.activeScene();
    for (size_t i = 0; i < scene.rootCount(); ++i) {
        if (scene.root(i)->name() == "Blast(Clone)") blast = scene.root(i);
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->activeInHierarchy());
    EXPECT_TRUE(blast->getComponent<AudioSource>()->isPlaying());
    auto* debris = blast->getComponentInChildren<ParticleSystem>();
    ASSERT_NE(debris, nullptr);
    EXPECT_GT(debris->particleCount(), 0);
    Ref<GameObject> gone = blast;
    runFor(content::ExplosiveCrate::kBlastSeconds + 0.05f);
    EXPECT_FALSE(gone) << "the blast clears itself";
}

TEST_F(PropKindsTest, BothTubeStylesPutTheirVolumeWhereTheRiderRulesLook) {
    for (const char* style : {"tube", "tube1"}) {
        SCOPED_TRACE(style);
        GameObject* o = placed("Tube", Vector3::zero());
        content::TubeProp{.style = style}.build(*o);
        std::vector<GameObject*> tagged = GameObject::findGameObjectsWithTag(style);
        ASSERT_EQ(tagged.size(), 1u);
        MeshRenderer* r = std::string(style) == "tube" ? SeeThroughTube::tubeRenderer(*tagged[0])
                                                        : SeeThroughTube::tube1Renderer(*tagged[0]);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(tagged[0]->getComponent<BoxCollider>()->isTrigger());
        clearScene();
    }
}

} // namespace
} // namespace props_test
