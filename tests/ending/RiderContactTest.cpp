// The rider's contact rules and the other finish and crash detectors: each tag
// of the rider's table on a small fixture object, the one gate every ending
// goes through, and the stop after the ride.
#include "EndingFixture.h"

#include "game/bike/BikeController.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/MyControl.h"
#include "game/bike/SpinDrive.h"
#include "game/bike/controlHub.h"
#include "game/bike/player.h"
#include "game/props/TNTScripts.h"
#include "game/props/torque.h"
#include "game/state/GameConfig.h"
#include "game/state/StoredKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/kit/CameraShake.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AdSdk.h"

#include <cmath>
#include <functional>

using engine::GameObject;
using Ending = GameManager::RideEnding;

namespace ending_test {
namespace {

// Builds a controller with a resting state beside the named one, so a test can tell an animator
// that plays the wanted state from one that was merely switched on.
engine::ControllerPtr oneState(const char* state) {
    auto controller = std::make_shared<engine::AnimatorController>(state);
    controller->addState("Idle");
    controller->addState(state);
    return controller;
}

/// A tagged trigger far from the rider: the tests bring the two together themselves.
GameObject* make(const char* name, const char* tag, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->transform().setPosition({500, -200, 0});
    o->setTag(tag);
    o->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    return o;
}

// The animator starts switched off, so finding it enabled after a touch can only be the work of
// the contact.
engine::Animator* disabledAnimator(GameObject* o, const char* state = "Take 001") {
    auto* a = o->addComponent<engine::Animator>(oneState(state));
    a->setEnabled(false);
    return a;
}

// Fixture for the rider's contacts. ride() builds a fresh level with a rider, a camera and a
// control hub, and touch() and leave() call the rider's trigger handlers directly, so most tests
// depend neither on movement nor on physics timing.
class RiderContactTest : public EndingFixture {
protected:
    void SetUp() override {
        EndingFixture::SetUp();
        engine::AdSdk::settings().interstitialFill = false;
        // The collision test below puts objects on layers 8 and 9 by number, so these definitions
        // and those numbers must change together.
        engine::Layers::define(8, "Motorcycle");
        engine::Layers::define(9, "Ragdoll");
    }
    void TearDown() override {
        // The layer names are shared by the whole process. Without the reset they would carry over
        // into tests of other fixtures.
        engine::Layers::reset();
        EndingFixture::TearDown();
    }
    /// Starts level 3 with a rider body inside bike 0 and a control hub on "gameScenario".
    void ride() {
        // Has to come first, because the active bike that the rider is attached to belongs to the
        // level being started.
        startLevel(3);
        BikeController::crashed = false; // a bike controller's start clears it; the fixture bike has none
        GameObject* bike = gm().activeBike();
        riderObject = GameObject::create("Rider", &bike->transform());
        riderCollider = riderObject->addComponent<engine::BoxCollider>();
        riderCollider->setIsTrigger(true);
        rider = riderObject->addComponent<BodyTrigger>();
        GameObject* camera = GameObject::create("Main Camera");
        // The "rotater" contact shakes this camera, and its row in the table reads the shake back
        // from here.
        camera->addComponent<engine::CameraShake>();
        gm().mainCamera = camera;
        // The hub is what brakes and stops the bike after an ending; the last motion test finds it
        // again by this object's name.
        GameObject::create("gameScenario")->addComponent<controlHub>();
        // One frame lets the new components run their start before the first contact reaches them.
        frames(1);
    }
    // The handler takes the collider that was met first and the rider's own second; swapping them
    // would make the rider look up its own tag.
    void touch(GameObject* o) { rider->onTriggerEnter(*o->getComponent<engine::Collider>(), *riderCollider); }
    void leave(GameObject* o) { rider->onTriggerExit(*o->getComponent<engine::Collider>(), *riderCollider); }
    // Fills in only the object and its collider. The other fields keep their defaults, so a test
    // that needs a wheel contact sets wheelProbe itself.
    static engine::Collision hit(GameObject* o) {
        engine::Collision c;
        c.gameObject = o;
        c.collider = o->getComponent<engine::Collider>();
        return c;
    }
    static int finishes() { return engine::Prefs::getInt(StoredKeys::numberComplete, 0); }

    // Replaced by each ride(). A pointer kept from an earlier ride belongs to a level that has
    // been left and must not be used.
    GameObject* riderObject = nullptr;
    engine::BoxCollider* riderCollider = nullptr;
    BodyTrigger* rider = nullptr;
};

// Runs the rider's tag table row by row, each in a new ride. A row builds the object, the rider
// touches it, and then the direct effect, the recorded ending, the counters and finally the panels
// are compared.
TEST_F(RiderContactTest, EachTagOfTheRidersTable) {
    struct Case {
        const char* tag;
        // A function and not a ready object, because it must run after ride(): objects made while
        // the table is filled would belong to the level before.
        std::function<GameObject*()> build;             // the object the rider enters
        std::function<bool(GameObject*)> effect;        // what the contact did
        Ending ending;
    };
    // For contacts whose only result is the ending. It accepts any state and leaves the judging to
    // the checks on the ride.
    const auto noEffect = [](GameObject*) { return true; };
    const std::vector<Case> cases = {
        {"Complete",
         [] {
             GameObject* f = make("Finish", "Complete");
             // The fireworks are reached by position, first child of the first child, and start
             // switched off so that the finish can be seen turning them on.
             GameObject* fx = GameObject::create("Effects", &f->transform());
             GameObject::create("Fireworks", &fx->transform())->setActive(false);
             return f;
         },
         [](GameObject* f) { return f->child(0)->child(0)->activeSelf(); }, Ending::Finish},
        {"Untagged", [] { return make("Ground", "Untagged"); }, noEffect, Ending::Crash},
        {"Respawn", [] { return make("Wall", "Respawn"); }, noEffect, Ending::Crash},
        {"punch",
         [] {
             // A launch pad carries its animator on its first child and not on the tagged object,
             // and the contact has to start "Take 001" there as well as enable it.
             GameObject* p = make("Pad", "punch");
             disabledAnimator(GameObject::create("PadModel", &p->transform()));
             return p;
         },
         [](GameObject* p) {
             auto* a = p->child(0)->getComponent<engine::Animator>();
             return a->enabled() && a->isInState("Take 001");
         },
         Ending::None},
        {"animatorEnabler",
         [] {
             GameObject* o = make("Gate", "animatorEnabler");
             disabledAnimator(o);
             return o;
         },
         [](GameObject* o) { return o->getComponent<engine::Animator>()->enabled(); }, Ending::None},
        {"DontFail", [] { return make("SoftSpot", "DontFail"); },
         [](GameObject* o) { return !o->getComponent<engine::BoxCollider>()->enabled(); }, Ending::None},
        {"rotater",
         [] {
             GameObject* o = make("Spinner", "rotater");
             // Two arms, so the test notices if the contact starts only the first child instead of
             // all of them.
             for (const char* n : {"ArmA", "ArmB"}) GameObject::create(n, &o->transform())->addComponent<SpinDrive>()->setEnabled(false);
             return o;
         },
         [this](GameObject* o) {
             // One touch has three results: both drives run, the trigger is switched off so it
             // cannot fire again, and the camera shakes.
             return o->child(0)->getComponent<SpinDrive>()->enabled() && o->child(1)->getComponent<SpinDrive>()->enabled() &&
                    !o->getComponent<engine::BoxCollider>()->enabled() &&
                    gm().mainCamera->getComponent<engine::CameraShake>()->isShaking();
         },
         Ending::None},
        {"rotateroff",
         [] {
             GameObject* holder = GameObject::create("Mill");
             // Must be created before the stop zone. The check finds the blades as the first child
             // of the zone's parent, so the order of creation decides what it finds.
             GameObject* spinner = GameObject::create("Blades", &holder->transform());
             auto* body = spinner->addComponent<engine::Rigidbody>();
             // Without gravity and angular drag the spin would not fade by itself, so a body at
             // rest afterwards was stopped by the contact.
             body->setUseGravity(false);
             body->setAngularDrag(0);
             body->setAngularVelocity({0, 0, 3}); // radians per second: spinning when the rider comes
             spinner->addComponent<SpinDrive>();
             return make("StopZone", "rotateroff", holder);
         },
         [](GameObject* o) {
             GameObject* spinner = o->parent()->child(0);
             const auto* body = spinner->getComponent<engine::Rigidbody>();
             // It stops where it stands, and is a body again.
             return !spinner->getComponent<SpinDrive>()->enabled() && !body->isKinematic() &&
                    body->angularVelocity().magnitude() < 0.01f;
         },
         Ending::None},
        {"rotater2",
         [] {
             GameObject* o = make("Start2", "rotater2");
             GameObject* log = GameObject::create("Log", &o->transform());
             log->addComponent<engine::Rigidbody>()->setUseGravity(false);
             // The script starts disabled on the child, not on the touched object, and the contact
             // has to reach down and enable it.
             log->addComponent<torque>()->setEnabled(false);
             return o;
         },
         [](GameObject* o) { return o->child(0)->getComponent<torque>()->enabled(); }, Ending::None},
        {"rotatenow",
         [] {
             GameObject* o = make("Turner", "rotatenow");
             // Here the animator sits on a child of the tagged object, while the "spikes" row
             // below has it on the tagged object itself. The two tags look in different places.
             disabledAnimator(GameObject::create("Model", &o->transform()));
             return o;
         },
         [](GameObject* o) { return o->child(0)->getComponent<engine::Animator>()->enabled(); }, Ending::None},
        {"spikes",
         [] {
             GameObject* o = make("Spikes", "spikes");
             disabledAnimator(o);
             return o;
         },
         [](GameObject* o) { return o->getComponent<engine::Animator>()->enabled(); }, Ending::None},
        {"heliTakeAway",
         [] {
             GameObject* heli = GameObject::create("Heli");
             disabledAnimator(heli);
             // Builds three levels, helicopter, deck and pickup zone, because the contact looks
             // for the animator two parents above the zone.
             GameObject* deck = GameObject::create("Deck", &heli->transform());
             return make("Pickup", "heliTakeAway", deck);
         },
         [](GameObject* o) { return o->parent()->parent()->getComponent<engine::Animator>()->enabled(); }, Ending::None},
        {"stones", [] { return make("Rocks", "stones"); },
         [](GameObject* o) {
             // The rocks are built without a rigid body. The contact adds one with the stone mass
             // so that they fall, and switches their trigger off.
             auto* body = o->getComponent<engine::Rigidbody>();
             return body && body->mass() == BodyTrigger::kStoneMass && !o->getComponent<engine::BoxCollider>()->enabled();
         },
         Ending::None},
        {"TNT",
         [] {
             GameObject* o = make("Barrel", "TNT");
             o->addComponent<TNTScripts>();
             return o;
         },
         [](GameObject* o) { return o->getComponent<TNTScripts>()->isDestroy; }, Ending::None},
        {"CheckStart", [] { GameConfig::checkStart = false; return make("Ramp", "CheckStart"); },
         [](GameObject*) { return GameConfig::checkStart; }, Ending::None},
    };
    // Tags that must not end the ride. They matter because an untagged object is a crash, so a tag
    // missing from the rider's rules could easily be taken for ground.
    for (const char* harmless : {"tutorial", "boost", "rigidoff", "cam", "gravity", "SoundActivate", "Checkpoint", "fly"}) {
        SCOPED_TRACE(harmless);
        ride();
        touch(make("Marker", harmless));
        EXPECT_EQ(gm().rideEnding, Ending::None);
        EXPECT_FALSE(BikeController::crashed);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ride();
        // Read after ride() and before the touch, since finishes of earlier rows stay in the
        // stored count.
        const int before = finishes();
        GameObject* target = c.build();
        touch(target);
        EXPECT_TRUE(c.effect(target));
        EXPECT_EQ(gm().rideEnding, c.ending);
        EXPECT_EQ(BikeController::crashed, c.ending == Ending::Crash);
        // Despite its name this flag is set by a crash as well as by a finish: it says that the
        // ride is over, not how.
        EXPECT_EQ(BodyTrigger::finish, c.ending != Ending::None);
        EXPECT_EQ(finishes(), before + (c.ending == Ending::Finish ? 1 : 0));
        EXPECT_EQ(active(gm().HUDPanel), c.ending == Ending::None);
        // The panels open only after the hand-over time, and the extra 0.1 s keeps the check clear
        // of that exact moment.
        run(BodyTrigger::kHandOverSeconds + 0.1f);
        EXPECT_EQ(active(gm().LevelCompletepanel), c.ending == Ending::Finish);
        EXPECT_EQ(active(gm().LevelFailedPanel), c.ending == Ending::Crash);
    }
}

// The two tags differ in where the mesh is and in which clear material is used. For "tube" the
// touched object has the renderer; for "tube1" it is the parent of the touched zone.
TEST_F(RiderContactTest, TubesTurnSeeThroughWhileTheRiderIsInside) {
    for (const char* tag : {"tube", "tube1"}) {
        SCOPED_TRACE(tag);
        ride();
        auto opaque = engine::Material::create("TubeOpaque", engine::Color{0.5f, 0.5f, 0.5f, 1});
        gm().tubeTransparent = engine::Material::create("TubeClear", engine::Color{1, 1, 1, 0.3f});
        gm().tubeTransparent1 = engine::Material::create("TubeClear1", engine::Color{1, 1, 1, 0.3f});
        GameObject* tube = GameObject::create("Tube");
        auto* look = tube->addComponent<engine::MeshRenderer>();
        look->setSharedMaterial(opaque);
        // For "tube1" the zone is a child without a renderer of its own, so the contact has to go
        // up to the parent to find the one to change.
        GameObject* zone = std::string(tag) == "tube" ? tube : GameObject::create("Inside", &tube->transform());
        zone->setTag(tag);
        zone->addComponent<engine::BoxCollider>()->setIsTrigger(true);
        touch(zone);
        EXPECT_EQ(look->sharedMaterial(), std::string(tag) == "tube" ? gm().tubeTransparent : gm().tubeTransparent1);
        leave(zone);
        // Leaving must bring back the very material the tube had before, so it has to be
        // remembered on entry and not assumed.
        EXPECT_EQ(look->sharedMaterial(), opaque);
        EXPECT_EQ(gm().rideEnding, Ending::None);
    }
}

// Only the yaw counts for the new heading. A bike at pitch 25 and yaw 90 ends at yaw 270 with
// pitch and roll at 0, so a tilted bike comes out of the turn upright.
TEST_F(RiderContactTest, RotateBikeMirrorsTheHeadingFromTheYawAlone) {
    struct Case {
        engine::Vector3 euler; // degrees
        float yawAfter;        // degrees, in [0, 360)
        const char* name;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, 270, "heading +x turns to -x"},
        {{0, 270, 0}, 90, "and back"},
        {{25, 90, 0}, 270, "a pitched bike: the pitch is dropped"},
        {{10, 90, 15}, 270, "pitched and rolled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ride();
        GameObject* bike = gm().activeBike();
        bike->transform().setRotation(engine::Quaternion::euler(c.euler));
        frames(3); // a physics step takes the new pose into the body
        GameObject* turn = make("Turn", "rotateBike");
        touch(turn);
        const engine::Quaternion q = bike->transform().rotation();
        // Adds the squares of the four parts. A rotation put together from parts of another one
        // can lose its unit length, which would distort whatever is turned by it.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << "a unit rotation";
        const engine::Vector3 e = q.eulerAngles();
        EXPECT_NEAR(e.y, c.yawAfter, 0.01f);
        // Euler angles may come back just below 360 instead of just below 0. The shift turns
        // 359.995 into 539.995, then 179.995 after the remainder, then -0.005, which counts as
        // near zero.
        EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0, 0.01f);
        EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0, 0.01f);
        // Removal takes effect by the next frame. If the marker stayed, a second contact would
        // turn the bike back again.
        frames(1);
        EXPECT_EQ(GameObject::find("Turn"), nullptr) << "each reverses the heading once";
    }
}

TEST_F(RiderContactTest, StonesHitTwiceDropOnce) {
    ride();
    GameObject* rocks = make("Rocks", "stones");
    touch(rocks);
    // Called directly, so the second contact arrives even though the first one switched the
    // trigger off. The contact itself must see that the rocks already have a body and add no
    // other.
    touch(rocks);
    EXPECT_EQ(rocks->getComponents<engine::Rigidbody>().size(), 1u);
    EXPECT_EQ(gm().rideEnding, Ending::None);
}

// A level object built without the part its tag promises must not stop the game: the contact
// writes one line naming the object and its tag and does nothing else.
TEST_F(RiderContactTest, ATaggedObjectLackingItsPartIsLoggedAndTheRideGoesOn) {
    struct Case {
        const char* tag;
        std::function<GameObject*()> build;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"rotater", [] {
             GameObject* o = make("BareSpinner", "rotater");
             GameObject::create("ArmWithoutDrive", &o->transform());
             return o;
         }, "\"ArmWithoutDrive\" (tag \"rotater\") has no spin drive"},
        {"TNT", [] { return make("BareBarrel", "TNT"); }, "\"BareBarrel\" (tag \"TNT\") has no explosive script"},
        {"punch", [] { return make("BarePad", "punch"); }, "\"BarePad\" (tag \"punch\") has no first child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ride();
        touch(c.build());
        // The text searched for includes the object's own name, so lines logged by other rows do
        // not count. Exactly one means the fault is neither swallowed nor repeated.
        EXPECT_EQ(logLinesWith(c.part), 1);
        EXPECT_EQ(gm().rideEnding, Ending::None);
        EXPECT_TRUE(active(gm().HUDPanel));
    }
}

// Pairs the detectors in both orders: the rider's trigger, the body's collision and the second
// finish trigger. Whichever comes first decides the flags, the stored count and the one panel that
// opens.
TEST_F(RiderContactTest, OneGateForEveryDetector) {
    struct Case {
        const char* name;
        std::function<void()> first, second;
        Ending ending;
    };
    auto riderFinish = [this] { touch(make("Finish", "Complete")); };
    auto riderCrash = [this] { touch(make("Ground", "Untagged")); };
    // The body's crash arrives as a collision and not as a trigger. The component is added only
    // when the crash is due, so it plays no part in the ride before that.
    auto bodyCrash = [this] {
        player* p = gm().activeBike()->addComponent<player>();
        p->onCollisionEnter(hit(make("Rock", "Untagged")));
    };
    // Adds the second detector and gives it a finish of its own, so its report is separate from
    // anything the rider has touched.
    auto secondFinish = [this] {
        MyControl* m = gm().activeBike()->addComponent<MyControl>();
        GameObject* f = make("Finish2", "Complete");
        m->onTriggerEnter(*f->getComponent<engine::Collider>(), *riderCollider);
    };
    const std::vector<Case> cases = {
        {"a crash after the rider's finish changes nothing", riderFinish, riderCrash, Ending::Finish},
        {"a finish after the rider's crash changes nothing", riderCrash, riderFinish, Ending::Crash},
        {"the body's crash after the finish opens no fail panel", riderFinish, bodyCrash, Ending::Finish},
        {"a finish after the body's crash pays nothing", bodyCrash, riderFinish, Ending::Crash},
        {"the second finish detector after a crash", riderCrash, secondFinish, Ending::Crash},
        {"a crash after the second detector's finish", secondFinish, bodyCrash, Ending::Finish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ride();
        const int before = finishes();
        c.first();
        // Taken between the two endings, so the same check serves rows that start with a crash and
        // rows that start with a finish: the second ending may not change it either way.
        const bool crashed = BikeController::crashed;
        frames(30);
        c.second();
        EXPECT_EQ(gm().rideEnding, c.ending);
        EXPECT_EQ(BikeController::crashed, crashed);
        // A finish counts once whichever detector saw it, and a finish that comes after a crash
        // does not count at all.
        EXPECT_EQ(finishes(), before + (c.ending == Ending::Finish ? 1 : 0));
        // In the last row the panel is opened by MyControl, so this wait has to outlast
        // MyControl::kReportSeconds as well as the rider's own hand-over.
        run(BodyTrigger::kHandOverSeconds + 0.5f);
        EXPECT_EQ(active(gm().LevelCompletepanel), c.ending == Ending::Finish);
        EXPECT_EQ(active(gm().LevelFailedPanel), c.ending == Ending::Crash);
    }
}

// Four contacts the body must ignore and one it must not. Apart from the launch pad all of them
// are untagged, so it is the layer or the wheel flag that keeps them from being a crash.
TEST_F(RiderContactTest, TheBodysCollisionsThatAreNoCrash) {
    struct Case {
        const char* name;
        std::function<engine::Collision()> contact;
        bool crash;
    };
    const std::vector<Case> cases = {
        {"a launch pad", [] { return hit(make("Pad", "punch")); }, false},
        {"the bike's own layer", [] {
             GameObject* o = make("Fork", "Untagged");
             // The same untagged object on the default layer is a crash, as the last row shows;
             // the layer alone makes this one part of the bike.
             o->setLayer(8);
             return hit(o);
         }, false},
        {"the rider's layer", [] {
             GameObject* o = make("Arm", "Untagged");
             o->setLayer(9);
             return hit(o);
         }, false},
        {"a tyre on the ground", [] {
             engine::Collision c = hit(make("Track", "Untagged"));
             // Marks the contact as coming from a wheel. Without this exception the bike would
             // crash on the track it rides on.
             c.wheelProbe = true;
             return c;
         }, false},
        {"anything else", [] { return hit(make("Rock", "Untagged")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ride();
        player* p = gm().activeBike()->addComponent<player>();
        p->onCollisionEnter(c.contact());
        EXPECT_EQ(gm().rideEnding, c.crash ? Ending::Crash : Ending::None);
        EXPECT_EQ(BikeController::crashed, c.crash);
        // Waits out the hand-over in the harmless rows too, so a fail panel that was wrongly
        // scheduled would have opened by now.
        run(BodyTrigger::kHandOverSeconds + 0.1f);
        EXPECT_EQ(active(gm().LevelFailedPanel), c.crash);
    }
}

TEST_F(RiderContactTest, TheSecondFinishDetectorReportsAfterThreeSeconds) {
    ride();
    MyControl* m = gm().activeBike()->addComponent<MyControl>();
    GameObject* f = make("Finish", "Complete");
    m->onTriggerEnter(*f->getComponent<engine::Collider>(), *riderCollider);
    EXPECT_EQ(gm().rideEnding, Ending::Finish);
    // The ride ends and the brake goes on at the contact itself; only the result panel waits for
    // the report.
    EXPECT_TRUE(gm().isBrakebackward);
    // Looks 0.1 s before the report time and, after another 0.2 s, 0.1 s past it, so both a report
    // that is too early and one that is too late fail.
    run(MyControl::kReportSeconds - 0.1f);
    EXPECT_FALSE(active(gm().LevelCompletepanel));
    run(0.2f);
    EXPECT_TRUE(active(gm().LevelCompletepanel));
}

TEST_F(RiderContactTest, AfterTheRideTheBikeStopsAlongTheTrackButKeepsItsVerticalMotion) {
    ride();
    engine::Rigidbody* body = gm().bikeBody();
    // Both parts of the motion differ from zero, so the test can tell a stop along the track from
    // a stop of the whole body.
    body->setVelocity({8, 3, 0});
    frames(1);
    touch(make("Ground", "Untagged"));
    run(controlHub::kStopAfterSeconds - 0.1f);
    // The limit lies below the starting 8 to allow for a little loss on the way, yet far enough
    // from 0 to show that the stop has not happened.
    EXPECT_GT(body->velocity().x, 7.0f) << "not before 0.4 s";
    run(0.2f);
    EXPECT_EQ(body->velocity().x, 0.0f);
    // Expects the vertical speed unchanged after half a second, which holds only while the
    // fixture's bike body does not fall: gravity would take several units off by then.
    EXPECT_NEAR(body->velocity().y, 3.0f, 0.01f);
    EXPECT_TRUE(GameObject::find("gameScenario")->getComponent<controlHub>()->rearBrakeOn);
    // Another second shows that the stop lasts and nothing pushes the bike along the track again.
    run(1);
    EXPECT_EQ(body->velocity().x, 0.0f);
}

} // namespace
} // namespace ending_test

namespace ending_test {
namespace {

// Copying a bike has to redirect references between its own parts. The rider in the copy must
// point at the copy's sound; if it still pointed at the template's, it would use an object outside
// the scene.
TEST_F(RiderContactTest, ABikeMadeFromItsTemplateHearsItsOwnCrashSound) {
    // Built detached, so the template itself is no part of the running scene and only its copy is.
    auto bike = GameObject::createDetached("BikeTemplate");
    GameObject* riderPart = GameObject::create("Rider", &bike->transform());
    GameObject* crashSound = GameObject::create("CrashSound", &bike->transform());
    auto* sound = crashSound->addComponent<engine::AudioSource>();
    riderPart->addComponent<BodyTrigger>()->audioS = sound;
    // Made after the reference was set, since the copy can only redirect what the template already
    // holds.
    GameObject* copy = engine::instantiate(*bike);
    const BodyTrigger* copied = copy->findChild("Rider")->getComponent<BodyTrigger>();
    EXPECT_EQ(copied->audioS.get(), copy->findChild("CrashSound")->getComponent<engine::AudioSource>());
}

} // namespace
} // namespace ending_test

namespace ending_test {
namespace {

// The other tests call the handlers by hand; this one lets the physics find the contact, which
// also proves that the rider's trigger is really wired to it.
TEST_F(RiderContactTest, ThroughThePhysicsTheGroundIsACrashAndACheckpointIsNot) {
    // Solid boxes all three, so the physics reports each contact to the rider's trigger.
    struct Case {
        const char* tag;
        Ending ending;
    };
    const std::vector<Case> cases = {
        {"Untagged", Ending::Crash},
        {"Checkpoint", Ending::None},
        {"fly", Ending::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ride();
        GameObject* thing = GameObject::create("Thing");
        // The tag is set before the collider exists, so the first contact the physics reports
        // already carries it.
        thing->setTag(c.tag);
        // Placed right on the rider, so the two overlap from the first physics step and nothing
        // has to move to make them meet.
        thing->transform().setPosition(riderObject->transform().position());
        thing->addComponent<engine::BoxCollider>();
        // Long enough for several physics steps. In the harmless rows it also gives a wrong crash
        // the time to show itself.
        run(0.2f);
        EXPECT_EQ(gm().rideEnding, c.ending);
    }
}

} // namespace
} // namespace ending_test
