// The rules that act through the rider's body, on the real bike: the prop
// gallery ridden in the gameplay scene, the rider's trigger (with its
// BodyTrigger) meeting each prop as a ride would. Props that sit beside the
// line are ridden into by putting the bike in their lane.
#include "tests/content/SceneFixture.h"

#include "content/levels/LevelLibrary.h"
#include "game/bike/BikeController.h"
#include "game/bike/RideLink.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "game/props/TNTScripts.h"
#include "game/props/torque.h"
#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kit/CameraShake.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace props_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Ending = GameManager::RideEnding;

class GalleryRiderRulesTest : public content_test::SceneFixture {
protected:
    void SetUp() override {
        content::LevelLibrary::rideGalleryAs(1);
        MainMenu::CurrentLevel = 1;
        MainMenu::CurrentBike = 0;
        load(SceneIndex::Gameplay);
        run(0.1f);
        ASSERT_NE(bike(), nullptr) << "the gallery started";
        ASSERT_NE(riderBody(), nullptr) << "the bike model has no rider trigger";
    }
    void TearDown() override {
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        content::LevelLibrary::rideGalleryAs(0);
    }

    static GameManager& gm() { return *GameManager::instance; }
    GameObject* riderBody() const { return bike()->gameObject()->findChild("RiderBody"); }
    /// The gallery's n-th prop of a kind (its objects are named kind + place in the file).
    static GameObject* prop(const std::string& kind, int n = 0) {
        GameObject* props = gm().levels->findChild("Props");
        for (size_t i = 0; props && i < props->childCount(); ++i) {
            const std::string& name = props->child(i)->name();
            if (name.rfind(kind, 0) == 0 && name.size() > kind.size() &&
                name.find_first_not_of("0123456789", kind.size()) == std::string::npos && n-- == 0) {
                return props->child(i);
            }
        }
        return nullptr;
    }
    /// The volume of the gallery's zone with this rule.
    static GameObject* zone(const std::string& rule) {
        for (int n = 0; GameObject* z = prop("zone", n); ++n) {
            if (GameObject* volume = z->findChild("Zone"); volume && volume->tag() == rule) return volume;
        }
        return nullptr;
    }
    float bikeX() const { return bike()->transform().position().x; }
    /// Throttle held until the bike passes x or the ride ends; true when it passed.
    bool rideTo(float x, float seconds = 30) {
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        return runUntil([&] { return bikeX() >= x || gm().rideOver(); }, seconds) && bikeX() >= x;
    }
    /// Puts the standing bike `before` metres short of x in lane z, upright and heading +x.
    void placeBike(float x, float z, float before = 4) {
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        GameObject* b = bike()->gameObject();
        b->transform().setPositionAndRotation({x - before, 0.9f, z}, engine::Quaternion::euler(0, 90, 0));
        bike()->m_body->setVelocity(Vector3::zero());
        bike()->m_body->setAngularVelocity(Vector3::zero());
        run(0.5f); // set down on both wheels
    }
    static engine::CameraShake* shake() { return gm().mainCamera->getComponent<engine::CameraShake>(); }
    static bool seeThrough(GameObject* tube, const std::shared_ptr<engine::Material>& look) {
        return tube->getComponent<engine::MeshRenderer>()->sharedMaterial() == look;
    }
};

TEST_F(GalleryRiderRulesTest, TheRulesOnTheLineActAsTheRiderPasses) {
    EXPECT_FALSE(GameConfig::checkStart);
    ASSERT_NE(zone("CheckStart"), nullptr);
    ASSERT_TRUE(rideTo(zone("CheckStart")->transform().position().x + 2));
    EXPECT_TRUE(GameConfig::checkStart) << "the CheckStart zone ends the lean's auto-release";

    // Tubes: see-through while the rider is inside, their own look once it has left.
    GameObject* tube = prop("tube")->findChild("Shell");
    GameObject* tube1 = prop("tube", 1)->findChild("Shell");
    ASSERT_NE(tube, nullptr);
    ASSERT_NE(tube1, nullptr);
    ASSERT_TRUE(rideTo(tube->transform().position().x));
    EXPECT_TRUE(seeThrough(tube, gm().tubeTransparent)) << "inside the tube";
    ASSERT_TRUE(rideTo(tube1->transform().position().x));
    EXPECT_FALSE(seeThrough(tube, gm().tubeTransparent)) << "the first tube, left behind";
    EXPECT_TRUE(seeThrough(tube1, gm().tubeTransparent1)) << "inside the tube1";

    GameObject* stone = prop("fallingStone")->findChild("Stone");
    ASSERT_TRUE(rideTo(stone->transform().position().x + 1));
    EXPECT_NE(stone->getComponent<engine::Rigidbody>(), nullptr) << "the stone falls";
    EXPECT_FALSE(stone->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(shake()->isShaking()) << "and shakes the view";
    EXPECT_FALSE(seeThrough(tube1, gm().tubeTransparent1)) << "the tube1, left behind";

    GameObject* bed = prop("spikes")->findChild("Bed");
    ASSERT_TRUE(rideTo(bed->transform().position().x + 1));
    EXPECT_TRUE(bed->getComponent<engine::Animator>()->enabled()) << "the spikes rise";

    GameObject* dontFail = zone("DontFail");
    ASSERT_NE(dontFail, nullptr) << "the gallery's DontFail zone";
    ASSERT_TRUE(rideTo(dontFail->transform().position().x + 1));
    EXPECT_FALSE(dontFail->getComponent<engine::BoxCollider>()->enabled()) << "a DontFail zone is spent";

    runUntil([] { return gm().rideOver(); }, 20);
    EXPECT_EQ(gm().rideEnding, Ending::Finish) << "the harmless zones, the tubes and the stone crash nobody; x = "
                                                << bikeX();
}

TEST_F(GalleryRiderRulesTest, ThePropsBesideTheLineActWhenTheRiderRidesIntoThem) {
    struct Case {
        const char* kind;
        int n;                                      // the kind's n-th prop in the gallery
        const char* part;                           // the object the rider meets
        std::function<bool(GameObject*)> acted;     // what its rule did
        const char* name;
    };
    auto drumOf = [](GameObject* part) {
        GameObject* sw = part->name() == "Switch" ? part : part->parent();
        return sw->findChild("Drum");
    };
    auto spinning = [drumOf](GameObject* part) { return drumOf(part)->getComponent<torque>()->enabled(); };
    auto switchOn = [](GameObject* sw) { return sw->getComponent<engine::BoxCollider>()->enabled(); };
    const std::vector<Case> cases = {
        {"spinningObstacle", 0, "Switch",
         [&](GameObject* sw) { return spinning(sw) && !switchOn(sw) && shake()->isShaking(); },
         "\"rotater\": the drum spins, the switch is spent, the view shakes"},
        {"spinningObstacle", 1, "Switch",
         [&](GameObject* sw) { return spinning(sw) && switchOn(sw) && !shake()->isShaking(); },
         "\"rotater2\": the drum spins, the switch stays, the view keeps still"},
        {"spinningObstacle", 2, "Switch/Off",
         [&](GameObject* off) {
             const engine::Rigidbody* body = drumOf(off)->getComponent<engine::Rigidbody>();
             return !spinning(off) && !body->isKinematic() && body->angularVelocity().magnitude() < 0.01f;
         },
         "\"rotateroff\": the drum stops where it stands and stays a body"},
        {"explosiveCrate", 0, "Crate",
         [](GameObject* c) { return c->getComponent<TNTScripts>()->isDestroy; },
         "\"TNT\": the crate is set to go off by the rider of a bike that rides into it"},
        {"animatedObstacle", 0, "Trigger",
         [](GameObject* t) { return t->findChild("Hammer")->getComponent<engine::Animator>()->enabled(); },
         "\"rotatenow\": the hammer swings"},
    };
    // The creature shares the spinning obstacle's lane just before its switch: out of the way. The
    // gallery's first drum spins from the start; stopped here, as a level's drum that waits for its switch.
    prop("jumpingCreature")->setActive(false);
    prop("spinningObstacle")->findChild("Switch/Drum")->getComponent<torque>()->setEnabled(false);
    ASSERT_FALSE(spinning(prop("spinningObstacle", 1)->findChild("Switch"))) << "the quiet switch's drum waits for it";
    // The stop switch's drum waits for its own start switch, before the drum in its lane: started here.
    GameObject* stopSwitch = prop("spinningObstacle", 2)->findChild("Switch");
    ASSERT_FALSE(spinning(stopSwitch));
    drumOf(stopSwitch)->getComponent<torque>()->setEnabled(true);
    run(1.0f);
    ASSERT_GT(drumOf(stopSwitch)->getComponent<engine::Rigidbody>()->angularVelocity().magnitude(), 0.5f) << "it spins";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = prop(c.kind, c.n);
        ASSERT_NE(root, nullptr) << c.kind;
        GameObject* part = root->findChild(c.part);
        ASSERT_NE(part, nullptr) << c.part;
        ASSERT_FALSE(c.acted(part)) << "before the rider";
        const Vector3 at = part->transform().position();
        placeBike(at.x, at.z);
        shake()->stopAll(); // the view's shake is the rule's own, not the case's before
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        EXPECT_TRUE(runUntil([&] { return c.acted(part); }, 4)) << "the bike stopped at x = " << bikeX();
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        if (gm().rideOver()) return; // the obstacle ended the ride; the cases after it need a ride
    }
}

TEST_F(GalleryRiderRulesTest, TheHeadingReversalTurnsTheBikeAndItRidesTheOtherWay) {
    GameObject* reversal = prop("headingReversal");
    ASSERT_NE(reversal, nullptr);
    const float x = reversal->transform().position().x;
    placeBike(x, 0, 6);
    ASSERT_TRUE(rideTo(x - 1, 5)) << "stopped at x = " << bikeX();
    ASSERT_TRUE(runUntil([&] { return reversal->findChild("Zone") == nullptr; }, 2)) << "the rider never met the zone";
    run(0.1f);
    const Vector3 forward = bike()->m_body->rotation() * Vector3{0, 0, 1};
    EXPECT_LT(forward.x, -0.9f) << "the body faces -x after the reversal";
    EXPECT_LT(bike()->m_body->velocity().x, 0.0f) << "and moves that way";
    const Vector3 shown = bike()->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_LT(shown.x, -0.9f) << "the drawn bike faces -x too";

    // Ridden on: the throttle drives it along -x, wheels first.
    const float turnedAt = bikeX();
    run(2);
    EXPECT_LT(bikeX(), turnedAt - 5) << "the bike rides the other way";
    EXPECT_LT((bike()->m_body->rotation() * Vector3{0, 0, 1}).x, -0.9f) << "still facing -x";
    EXPECT_FALSE(BikeController::crashed);
}

} // namespace
} // namespace props_test
