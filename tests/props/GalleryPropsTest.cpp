// The prop gallery ridden in the gameplay scene on bike 0 (the bike file's
// model, its wheels with `collide` and its bike box with `CarBoxCheckDown`),
// throttle held: each prop on the line acts on the real bike as it passes.
#include "tests/content/SceneFixture.h"

#include "content/levels/LevelLibrary.h"
#include "game/bike/BikeController.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "game/props/CarBoxCheckDown.h"
#include "game/props/collide.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace props_test {
namespace {

using engine::GameObject;

// Sets up one real ride on the gallery for the test below. The test moves that ride forward with
// rideTo and looks up each prop by kind, then compares the prop's state before and after the bike
// has passed. Level, bike and gallery choice are static values that outlive the fixture.
class GalleryPropsTest : public content_test::SceneFixture {
protected:
    void SetUp() override {
        // The choice of gallery, level and bike has to stand before the load, because the scene
        // starts its ride from it. The short run afterwards gives the bike time to appear, which
        // the assertion then checks.
        content::LevelLibrary::rideGalleryAs(1);
        MainMenu::CurrentLevel = 1;
        MainMenu::CurrentBike = 0;
        load(SceneIndex::Gameplay);
        run(0.1f);
        ASSERT_NE(bike(), nullptr) << "the gallery started";
    }
    // The gallery switch is static, so left on it would carry over into whatever test loads the
    // gameplay scene next.
    void TearDown() override { content::LevelLibrary::rideGalleryAs(0); }

    /// The gallery's first prop of a kind (its object in the level), found by its name.
    GameObject* prop(const std::string& kind) const {
        GameObject* props = GameManager::instance->levels->findChild("Props");
        for (size_t i = 0; props && i < props->childCount(); ++i) {
            const std::string& name = props->child(i)->name();
            // The name must start with the kind, and only digits may follow it: "launchPad12"
            // answers to "launchPad", while "launchPadBig3" does not. The second search starts
            // just past the kind, so a name with no number matches too. The first match in child
            // order wins.
            if (name.rfind(kind, 0) == 0 && name.find_first_not_of("0123456789", kind.size()) == std::string::npos) {
                return props->child(i);
            }
        }
        return nullptr;
    }
    float bikeX() const { return bike()->transform().position().x; }
    /// Rides on with the throttle held until the bike passes x (or the ride ends); the highest
    /// upward speed on the way, m/s.
    float rideTo(float x) {
        // Starting from zero means a bike that only falls or rolls level reports 0, never a
        // negative speed.
        float rise = 0;
        runUntil([&] {
            rise = std::max(rise, bike()->m_body->velocity().y);
            // A finished ride ends the wait as well, since the bike may then never get to x.
            // Neither that nor running out of time is reported here, so the caller's own checks
            // have to show it.
            return bikeX() >= x || GameManager::instance->isCompleted;
        }, 30);
        return rise;
    }
};

// The checks follow the props in their order along the line. The bike only rides forward, so each
// target must lie ahead of the one before; a prop moved in the gallery may need its block moved
// here.
TEST_F(GalleryPropsTest, EachPropOnTheLineActsOnTheBikeBuiltFromItsFile) {
    GameObject* rider = bike()->gameObject();
    ASSERT_NE(rider->findChild("coll_front_wheel")->getComponent<collide>(), nullptr);
    ASSERT_NE(rider->findChild("coll_rear_wheel")->getComponent<collide>(), nullptr);
    ASSERT_NE(rider->findChild("CarBox")->getComponent<CarBoxCheckDown>(), nullptr);
    engine::ScriptedInput::keyDown(engine::KeyCode::Space);

    GameObject* pieces = prop("breakable");
    ASSERT_NE(pieces, nullptr);
    const float breakableX = pieces->transform().position().x;
    // This is the baseline for the pads: under 1 m/s of rise on the plain track, against more than
    // 6 m/s wanted from each pad.
    EXPECT_LT(rideTo(breakableX - 3), 1.0f) << "nothing lifts the bike before the launch pad";
    ASSERT_EQ(pieces->childCount(), 2u);
    rideTo(breakableX + 2);
    EXPECT_NE(pieces->child(0)->getComponent<engine::Rigidbody>(), nullptr) << "knocked loose by the bike";
    const float caught = engine::Time::time();

    const float launchX = prop("launchPad")->transform().position().x;
    // The result is dropped on purpose. The next call starts its maximum afresh 2 m before the
    // pad, so earlier bumps cannot count as its launch.
    rideTo(launchX - 2);
    EXPECT_GT(rideTo(launchX + 4), 6.0f) << "thrown up by the launch pad";

    GameObject* striker = prop("punchPad")->findChild("Striker");
    rideTo(striker->transform().position().x - 3);
    EXPECT_TRUE(striker->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_GT(rideTo(striker->transform().position().x + 4), 6.0f) << "thrown up by the punch pad";
    EXPECT_FALSE(striker->getComponent<engine::BoxCollider>()->enabled()) << "the pad is spent";
    EXPECT_TRUE(prop("punchPad")->child(0)->getComponent<engine::Animator>()->enabled());
    // The removal can only be judged once its delay is over. If the pieces were caught at 10 s,
    // the clock must read more than 12.2 s here; otherwise the test stops instead of blaming the
    // prop.
    ASSERT_GT(engine::Time::time(), caught + 2.2f);
    EXPECT_EQ(pieces->childCount(), 0u) << "the loose pieces are removed 2 s after the bike caught them";

    GameObject* heli = prop("helicopter")->findChild("Helicopter");
    rideTo(heli->transform().position().x - 4);
    EXPECT_FALSE(heli->getComponent<engine::Animator>()->enabled());
    rideTo(heli->transform().position().x + 4);
    EXPECT_TRUE(heli->getComponent<engine::Animator>()->enabled()) << "the rear wheel rolled off the pick-up";
    // The height is taken after the animator was seen running, so the 0.5 m must be gained within
    // the following second.
    const float deck = heli->transform().position().y;
    run(1);
    EXPECT_GT(heli->transform().position().y, deck + 0.5f) << "the take-away lifts the platform";

    runUntil([] { return GameManager::instance->isCompleted; }, 20);
    engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    EXPECT_TRUE(GameManager::instance->isCompleted) << "stopped at x = " << bikeX();
    EXPECT_FALSE(BikeController::crashed);
}

} // namespace
} // namespace props_test
