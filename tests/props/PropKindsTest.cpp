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
#include "content/props/AnimatedObstacle.h"
#include "content/props/Helicopter.h"
#include "content/props/TimedMarker.h"
#include "content/props/TriggerProps.h"
#include "game/props/LoxoScrips.h"
#include "game/bike/SeeThroughTube.h"
#include "game/props/TNTScripts.h"
#include "game/props/torque.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace props_test {
namespace {

// Layer index shared by SetUp, which names it, and bikeAt, which puts the bike's parts on it. Both
// must use the same number.
constexpr int kMotorcycle = 8;

// Adds the Motorcycle layer, a placed empty object and a ridden bike to the shared fixture, so a
// test is left with building its prop and running time.
class PropKindsTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        Layers::define(kMotorcycle, "Motorcycle");
    }
    void TearDown() override {
        // Layer names are static and outlive the test, so they are dropped here before the next
        // test starts.
        Layers::reset();
        PropsFixture::TearDown();
    }
    // Makes a bare root object at a world position for a prop's build to fill. The pointer dangles
    // once the object is destroyed, so tests that watch a removal hold a Ref instead.
    GameObject* placed(const char* name, const Vector3& at) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        return o;
    }
    /// The fixture bike on the bikes' layer, ridden.
    Bike bikeAt(const Vector3& at, bool gravity = true) {
        // The layer is set one by one on the root, both wheels and the box; the Bikes object above
        // the root keeps its own. The call to ride comes last because it needs the finished bike.
        Bike bike = makeBike(at, "coll_front_wheel", "coll_rear_wheel", gravity);
        for (GameObject* part : {bike.root, bike.ahead, bike.behind, bike.box}) part->setLayer(kMotorcycle);
        ride(bike);
        return bike;
    }
};

// With gravity off nothing pulls the bike back down, so the peak adds up every push it got. A
// second push would roughly double it and miss the 0.5 m/s tolerance.
TEST_F(PropKindsTest, ALaunchPadThrowsTheBikeRollingOntoItOnce) {
    content::LaunchPad{}.build(*placed("Pad", Vector3::zero()));
    // The top of this box is at -0.6 + 0.5 = -0.1. The wheels reach down to 0.72 - 0.2 - 0.3 - 0.2
    // = 0.02 at full travel, so the ground itself gives no lift.
    box("Ground", Vector3(0, -0.6f, 0), Vector3(20, 1, 4), "Untagged");
    Bike bike = bikeAt(Vector3(-3, 0.72f, 0), false);
    // At 6 m/s the wheel ahead starts at x = -2.4 and is over the pad's centre after 0.4 s, the
    // one behind, from -3.6, after 0.6 s. The 60 steps last 1.2 s, so both wheels cross.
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
    // The length is twice the 1.2 m between the axles, and the bike stands centred on the pad.
    content::PunchPad{.length = 2.4f}.build(*pad);
    Bike bike = bikeAt(Vector3(0, 0.72f, 0));
    // Gravity is on here, so the tolerance is wider than for the launch pad. The checks below must
    // follow these 15 steps, because they look at the state the strike leaves behind.
    EXPECT_NEAR(peakRise(*bike.body, 15), liftOf(collide::kPunchForce), 1.0f);
    ASSERT_EQ(pad->childCount(), 2u);
    EXPECT_TRUE(pad->child(0)->getComponent<Animator>()->enabled());
    EXPECT_TRUE(pad->child(1)->getComponent<Animator>()->enabled());
    EXPECT_EQ(pad->child(1)->tag(), "punch");
    EXPECT_FALSE(pad->child(1)->getComponent<BoxCollider>()->enabled());
}

TEST_F(PropKindsTest, AJumpingBallLaunchesAWheelThatLandsOnIt) {
    // A ball of radius 1 centred at y = -1 has its top at y = 0, right under the wheel behind at x
    // = -0.6.
    content::JumpingBall{.radius = 1}.build(*placed("Ball", Vector3(-kWheelX, -1, 0)));
    // Carries the wheel ahead at the same height: the top is at -0.1 + 0.1 = 0. It spans x from
    // 0.2 to 1.0, so it leaves the wheel behind to the ball alone.
    box("Ground", Vector3(kWheelX, -0.1f, 0), Vector3(0.8f, 0.2f, 1), "Untagged");
    Bike bike = bikeAt(Vector3(0, 0.72f, 0));
    EXPECT_NEAR(peakRise(*bike.body, 15), liftOf(collide::kBallForce), 1.0f);
}

// Checks the hierarchy by walking it: the zone is the first child, the drum with its torque is the
// zone's first child and the off switch its second. Reordering these children would break the
// lookups spelled out here.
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
    // Enabling the component by hand takes the place of a bike reaching the switch. The 25 steps
    // give it half a second to build up spin.
    spin->setEnabled(true);
    steps(25);
    EXPECT_LT(spin->rigid->angularVelocity().z, -1.0f) << "switched on, it rolls about forward";

    // The second spinner stands 20 m from the first and sets no stopAfter, so just its switch and
    // drum are looked up.
    GameObject* quiet = placed("QuietSpinner", Vector3(30, 2, 0));
    content::SpinningObstacle{.startsOn = false, .switchRule = "rotater2"}.build(*quiet);
    EXPECT_EQ(quiet->child(0)->tag(), "rotater2") << "the quiet switch";
    EXPECT_NE(quiet->child(0)->child(0)->getComponent<torque>(), nullptr) << "its first child is the drum it starts";
}

TEST_F(PropKindsTest, TheCreatureJumpsAtItsFirstJumpTime) {
    GameObject* o = placed("Creature", Vector3::zero());
    content::JumpingCreature{.firstJump = 2, .height = 3}.build(*o);
    GameObject* body = o->child(0);
    // Read after build and before any step, so both checks measure the jump against the height the
    // creature was built at.
    const float rest = body->transform().localPosition().y;
    // This stops 0.1 s before the first jump at 2 s. The next 0.6 s ends at 2.5 s, where more than
    // 2 of the 3 units of height must have been gained.
    runFor(1.9f);
    EXPECT_NEAR(body->transform().localPosition().y, rest, 0.01f);
    runFor(0.6f);
    EXPECT_GT(body->transform().localPosition().y, rest + 2) << "half a second into its jump";
}

TEST_F(PropKindsTest, BreakablePiecesAreLooseTaggedPieces) {
    GameObject* o = placed("Pieces", Vector3::zero());
    content::BreakablePieces{.count = 4}.build(*o);
    ASSERT_EQ(o->childCount(), 4u);
    // Each piece must be a trigger as well as tagged.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o->child(i)->tag(), "Breakable");
        EXPECT_TRUE(o->child(i)->getComponent<BoxCollider>()->isTrigger());
    }
}

TEST_F(PropKindsTest, TheCrateBlowsUpWithAFlashDebrisAndASoundThatGoAway) {
    GameObject* o = placed("Crate", Vector3(5, 0, 0));
    content::ExplosiveCrate{}.build(*o);
    // A Ref turns false when its object is destroyed, so the test can ask about the crate after it
    // has gone. A plain pointer would dangle.
    Ref<GameObject> crate = o->child(0);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->tag(), "TNT");
    // Setting the flag directly is the touch, so the 1.5 s count starts here without a bike.
    crate->getComponent<TNTScripts>()->isDestroy = true;
    // 1.45 s rounds to 73 steps, or 1.46 s, and the next five steps end at 1.56 s. The removal at
    // 1.5 s has to fall between the two checks.
    runFor(1.45f);
    EXPECT_TRUE(crate);
    runFor(0.1f);
    EXPECT_FALSE(crate) << "gone 1.5 s after the touch";
    GameObject* blast = nullptr;
    Scene& scene = engine.activeScene();
    // The blast is a root object of its own, not a child of the crate, so it can outlast it. It is
    // found by the name a copied template gets.
    for (size_t i = 0; i < scene.rootCount(); ++i) {
        if (scene.root(i)->name() == "Blast(Clone)") blast = scene.root(i);
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->activeInHierarchy());
    EXPECT_TRUE(blast->getComponent<AudioSource>()->isPlaying());
    auto* debris = blast->getComponentInChildren<ParticleSystem>();
    ASSERT_NE(debris, nullptr);
    EXPECT_GT(debris->particleCount(), 0);
    // Taken while the blast still exists, to see it vanish after kBlastSeconds. The extra 0.05 s
    // allows for whole steps.
    Ref<GameObject> gone = blast;
    runFor(content::ExplosiveCrate::kBlastSeconds + 0.05f);
    EXPECT_FALSE(gone) << "the blast clears itself";
}

TEST_F(PropKindsTest, BothTubeStylesPutTheirVolumeWhereTheRiderRulesLook) {
    // The style doubles as the tag of the volume, so one string drives both the build and the
    // search.
    for (const char* style : {"tube", "tube1"}) {
        SCOPED_TRACE(style);
        GameObject* o = placed("Tube", Vector3::zero());
        content::TubeProp{.style = style}.build(*o);
        std::vector<GameObject*> tagged = GameObject::findGameObjectsWithTag(style);
        ASSERT_EQ(tagged.size(), 1u);
        // The two styles have separate lookups in SeeThroughTube, so each must be asked through
        // its own to prove that the renderer sits where that rule expects it.
        MeshRenderer* r = std::string(style) == "tube" ? SeeThroughTube::tubeRenderer(*tagged[0])
                                                        : SeeThroughTube::tube1Renderer(*tagged[0]);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(tagged[0]->getComponent<BoxCollider>()->isTrigger());
        clearScene();
    }
}

} // namespace
} // namespace props_test

namespace props_test {
namespace {

TEST_F(PropKindsTest, ZonesTakeOnlyTheRulesTheGameKnows) {
    // Names match by exact case: CheckStart is known and checkstart is not. An empty rule is
    // refused as well.
    const std::vector<std::pair<std::string, bool>> rules = {
        {"DontFail", true}, {"tutorial", true}, {"boost", true},      {"cam", true},     {"gravity", true},
        {"fly", true},      {"CheckStart", true}, {"checkstart", false}, {"Complete", false}, {"", false}};
    for (const auto& [rule, known] : rules) EXPECT_EQ(content::RuleZone::known(rule), known) << rule;
    content::RuleZone{.rule = "boost"}.build(*placed("Zone", Vector3::zero()));
    EXPECT_EQ(GameObject::findGameObjectsWithTag("boost").size(), 1u);
}

TEST_F(PropKindsTest, APlacedSoundPlaysAsTheBikeBoxPasses) {
    GameObject* o = placed("Sound", Vector3(2, 0, 0));
    content::PlacedSound{.sound = "Whoosh"}.build(*o);
    Bike bike = bikeAt(Vector3(0, 0.72f, 0), false);
    // Without gravity the bike drifts 5 x 0.6 = 3 m, which carries its box past the sound at x =
    // 2.
    bike.body->setVelocity(Vector3(5, 0, 0));
    runFor(0.6f);
    EXPECT_TRUE(o->child(0)->getComponent<AudioSource>()->isPlaying());
}

TEST_F(PropKindsTest, TheRearWheelRollingOffThePickupStartsTheTakeAway) {
    // The height works out at 0.72 - 0.2 - 0.3 - 0.25 = -0.03, a quarter of a metre below the
    // bottom of the wheels with their suspension pushed in.
    GameObject* o = placed("Heli", Vector3(3, 0.72f + kAxleY - kWheelRadius - 0.25f, 0));
    content::Helicopter{}.build(*o);
    std::vector<GameObject*> pickups = GameObject::findGameObjectsWithTag("heliTakeAway");
    ASSERT_EQ(pickups.size(), 1u);
    GameObject* heli = pickups[0]->parent()->parent();
    ASSERT_NE(heli->getComponent<Animator>(), nullptr) << "the take-away sits on the pick-up's grandparent";
    Bike bike = bikeAt(Vector3(0, 0.72f, 0), false);
    // At 4 m/s the wheel behind goes from x = -0.6 to 5.4 in 1.5 s and passes the pick-up at x = 3
    // after 0.9 s. A shorter run could end before it has rolled off.
    bike.body->setVelocity(Vector3(4, 0, 0));
    runFor(1.5f);
    EXPECT_FALSE(pickups[0]->getComponent<BoxCollider>()->isTrigger()) << "solid under the bike";
    EXPECT_TRUE(heli->getComponent<Animator>()->enabled());
}

TEST_F(PropKindsTest, AnAnimatedObstacleSwingsOnceItsAnimatorIsOn) {
    for (const char* trigger : {"rotatenow", "animatorEnabler"}) {
        SCOPED_TRACE(trigger);
        content::AnimatedObstacle{.trigger = trigger}.build(*placed("Hammer", Vector3::zero()));
        GameObject* zone = GameObject::findWithTag(trigger);
        ASSERT_NE(zone, nullptr);
        // Where the rider rules look: the trigger's first child, or the trigger itself.
        Animator* animator = std::string(trigger) == "rotatenow" ? zone->child(0)->getComponent<Animator>()
                                                                 : zone->getComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // The part that swings is the zone's first child for both triggers; what differs is
        // whether the animator sits on it or on the zone above.
        GameObject* hammer = zone->child(0);
        runFor(0.5f);
        EXPECT_NEAR(hammer->transform().localEulerAngles().z, 0, 0.01f) << "still until switched on";
        animator->setEnabled(true);
        runFor(0.5f);
        EXPECT_GT(hammer->transform().localEulerAngles().z, 30) << "a quarter swing in";
        clearScene();
    }
}

// The checks fall at about 0.45, 0.55, 0.95 and 1.05 s, one on each side of the hiding at 0.5 s
// and of the removal at 1 s. The hidden marker still exists afterwards, so a plain pointer will do
// for it.
TEST_F(PropKindsTest, ATimedMarkerGoesOrHidesOnTime) {
    Ref<GameObject> removed = placed("Removed", Vector3::zero());
    content::TimedMarker{.removeAfter = 1}.build(*removed);
    GameObject* hidden = placed("Hidden", Vector3::zero());
    content::TimedMarker{.hideAfter = 0.5f}.build(*hidden);
    runFor(0.45f);
    EXPECT_TRUE(hidden->activeSelf());
    runFor(0.1f);
    EXPECT_FALSE(hidden->activeSelf());
    runFor(0.4f);
    EXPECT_TRUE(removed);
    runFor(0.1f);
    EXPECT_FALSE(removed);
}

// Both props are found by tag alone, then checked for the component their rider rule acts on.
TEST_F(PropKindsTest, SpikesAndStonesCarryTheirTags) {
    content::Spikes{}.build(*placed("Spikes", Vector3::zero()));
    content::FallingStone{}.build(*placed("Stone", Vector3(5, 0, 0)));
    GameObject* spikes = GameObject::findWithTag("spikes");
    ASSERT_NE(spikes, nullptr);
    EXPECT_NE(spikes->getComponent<Animator>(), nullptr) << "the rider rule springs it";
    GameObject* stone = GameObject::findWithTag("stones");
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(stone->getComponent<BoxCollider>(), nullptr) << "the rider rule switches it off as the stone drops";
}

} // namespace
} // namespace props_test
