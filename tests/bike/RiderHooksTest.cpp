// The rider's animation hooks: the victory counter, the crash ragdoll's skin,
// the garage rider's parameters and the two state-exit hooks.
#include "game/bike/AnimWinCharactorScripts.h"
#include "game/bike/RagdollView.h"
#include "game/bike/ViewPlayerAnimControler.h"
#include "game/menu/MainMenu.h"
#include "game/play/AnimatorBehaviour.h"
#include "game/play/GameManager.h"
#include "game/play/animBehaviour.h"
#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Drives the hooks that run when a rider object appears, when a frame passes or when an animation
// state is left, and reads what they did to animators, panels, materials and static flags.
// MainMenu and GameManager are reached through static instance pointers, so the tests build them
// on inactive objects and set those pointers by hand. The flags and the victory counter are static
// too and would leak from one test to the next, so the fixture sets them afresh. Frames run where
// an animator or a per-frame script has to catch up.
constexpr float kFrame = 1.0f / 60.0f;

class RiderHooksTest : public ::testing::Test {
protected:
    RiderHooksTest() {
        engine::Log::setEcho(false);
        engine::Log::clear();
        GameConfig::resetStatics();
        MainMenu::weeklyReward = false;
        MainMenu::isLaunch = true;
        MainMenu::animationend = false;
        MainMenu::CurrentBike = 0;
    }
    // Lets go of the static instance pointers while the host, a member destroyed after this body,
    // still owns the objects they refer to.
    ~RiderHooksTest() override {
        MainMenu::Instance.reset();
        GameManager::instance.reset();
        GameConfig::resetStatics();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.engine().tick(kFrame);
    }
    // The default state is Ride and not a victory, so an animator found in Win1, Win2 or Win3 was
    // put there by a hook.
    static std::shared_ptr<engine::AnimatorController> winController() {
        auto controller = std::make_shared<engine::AnimatorController>("Winner");
        for (int i = 1; i <= 3; ++i) controller->addState("Win" + std::to_string(i), engine::ClipLibrary::riderCheer(i), {1, true});
        controller->addState("Ride");
        controller->setDefaultState("Ride");
        return controller;
    }
    /// The menu controller as the hooks see it: on an object that never wakes, so its start does not run.
    MainMenu& menu() {
        GameObject* holder = GameObject::create("MenuHolder");
        // Must come before addComponent, because a component added to an active object would wake
        // at once.
        holder->setActive(false);
        MainMenu* m = holder->addComponent<MainMenu>();
        m->weeklyRewardPanel = GameObject::create("weeklyRewardPanel");
        m->weeklyRewardPanel->setActive(false);
        m->garragePanel = GameObject::create("garragePanel");
        m->mainmenuPanel = GameObject::create("mainmenuPanel");
        // Starts disabled, so that finding it enabled later shows that a hook turned it on.
        m->mainmenuPanel->addComponent<engine::Animator>(winController())->setEnabled(false);
        // The object does not wake, so nothing but this line makes the menu visible to the hooks.
        MainMenu::Instance = m;
        return *m;
    }

    engine::EngineHost host{{.input = false, .ui = false, .audio = false, .render = false}};
};

TEST_F(RiderHooksTest, EachAppearanceOfTheCelebratingRiderPlaysTheNextVictory) {
    GameObject* winner = GameObject::create("charactorWin");
    // Inactive while its components are added, so the first pass of the loop is its first
    // appearance.
    winner->setActive(false);
    auto* animator = winner->addComponent<engine::Animator>(winController());
    winner->addComponent<AnimWinCharactorScripts>();
    // The counter moves on before it picks, so the first appearance plays Win2 and the third wraps
    // round to Win1. Five appearances therefore leave it at 3.
    const char* expected[] = {"Win2", "Win3", "Win1", "Win2", "Win3"};
    for (const char* state : expected) {
        winner->setActive(true);
        // The animator needs a frame to reach the state it was asked to play.
        frames(1);
        EXPECT_EQ(animator->currentStateName(), state);
        winner->setActive(false);
    }
    EXPECT_EQ(GameConfig::numberWinAnim, 3);
}

TEST_F(RiderHooksTest, TheVictoryCounterSurvivesScenesAndStartsOverOnlyWithTheGame) {
    EXPECT_EQ(AnimWinCharactorScripts::nextVictory(), "Win2") << "the first finish after start";
    // A value beyond the three victories must wrap to Win1 and not name a state such as Win8,
    // which the controller does not have.
    GameConfig::numberWinAnim = 7; // a value no run of the game writes
    EXPECT_EQ(AnimWinCharactorScripts::nextVictory(), "Win1");
    GameConfig::resetStatics();
    EXPECT_EQ(AnimWinCharactorScripts::nextVictory(), "Win2");
}

TEST_F(RiderHooksTest, TheRagdollWearsTheRiddenBikesSkin) {
    std::vector<std::shared_ptr<engine::Material>> skins;
    // The skins are told apart by pointer, not by colour: the checks compare the very material
    // object that the renderer holds.
    for (int i = 0; i < 7; ++i) skins.push_back(engine::Material::create("suit" + std::to_string(i), {0.1f * i, 0.2f, 0.3f, 1}));
    const auto own = engine::Material::create("ragdoll", engine::Color::white());
    auto ragdoll = [&](int bike) {
        MainMenu::CurrentBike = bike;
        GameObject* r = GameObject::create("Ragdoll");
        // Stays inactive until the skin list and the renderers are filled in, because the view
        // does its work when the object is activated.
        r->setActive(false);
        auto* torso = GameObject::create("Torso", &r->transform())->addComponent<engine::MeshRenderer>(
            engine::Mesh::create("box", engine::MeshBuilder::box()), own);
        auto* arm = GameObject::create("Arm", &r->transform())->addComponent<engine::MeshRenderer>(
            engine::Mesh::create("box", engine::MeshBuilder::box()), own);
        auto* view = r->addComponent<RagdollView>();
        view->check = skins;
        view->mainSkin = torso;
        view->skinParts = {arm};
        r->setActive(true);
        return std::pair{torso, arm};
    };
    // The first, a middle and the last index of the seven skins.
    for (int bike : {0, 3, 6}) {
        SCOPED_TRACE(bike);
        // Clears the log so that the message found below comes from this ragdoll and not from an
        // earlier one.
        engine::Log::clear();
        auto [torso, arm] = ragdoll(bike);
        EXPECT_EQ(torso->sharedMaterial(), skins[static_cast<size_t>(bike)]);
        EXPECT_EQ(arm->sharedMaterial(), skins[static_cast<size_t>(bike)]);
        EXPECT_TRUE(engine::Log::contains("Ragdoll of bike " + std::to_string(bike)));
    }
    // The nearest values outside the list on either side: one past the last index, and a negative
    // number that would become a huge index if it were converted to size_t unchecked.
    for (int bike : {7, -1}) {
        SCOPED_TRACE(bike);
        engine::Log::clear();
        auto [torso, arm] = ragdoll(bike);
        EXPECT_EQ(torso->sharedMaterial(), own) << "no skin for that bike: its own stays";
        EXPECT_TRUE(engine::Log::contains("no rider skin for bike " + std::to_string(bike) + " (7 skins)"));
    }
}

TEST_F(RiderHooksTest, TheGarageRiderIdlesWhileTheGarageIsHidden) {
    GameObject* rider = GameObject::create("GarageRider");
    auto controller = winController();
    controller->addParameter("isIdle", engine::ParameterType::Bool);
    controller->addParameter("number", engine::ParameterType::Int);
    auto* animator = rider->addComponent<engine::Animator>(controller);
    auto* view = rider->addComponent<ViewPlayerAnimControler>();
    // Differs from the parameter's default of 0, so the later checks can tell whether it was
    // written.
    view->number = 4;
    frames(2);
    EXPECT_FALSE(animator->getBool("isIdle")) << "no menu running: the parameters are left alone";
    EXPECT_EQ(animator->getInteger("number"), 0);
    // From here MainMenu::Instance is set and the garage panel is active, so the rider script
    // starts to write both parameters.
    MainMenu& m = menu();
    frames(1);
    EXPECT_FALSE(animator->getBool("isIdle"));
    EXPECT_EQ(animator->getInteger("number"), 4);
    // Hiding the panel alone flips isIdle; the menu itself stays in place.
    m.garragePanel->setActive(false);
    frames(1);
    EXPECT_TRUE(animator->getBool("isIdle"));
}

TEST_F(RiderHooksTest, EachStateExitActionDoesItsOneThing) {
    struct Case {
        int value;
        const char* name;
    };
    const Case cases[] = {{2, "weekly reward, then menu buttons"}, {3, "launch flag off"}, {4, "own object off"},
                          {5, "plain fail view"}, {0, "nothing"}, {6, "nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change these flags, so they are set again for each one; otherwise the reward
        // flag from action 2 would still be set in the cases after it.
        MainMenu::weeklyReward = false;
        MainMenu::isLaunch = true;
        MainMenu& m = menu();
        GameObject* gmHolder = GameObject::create("GameManagerHolder");
        // Keeps the manager from waking, as menu() does for its own holder. The instance pointer
        // is then set by hand.
        gmHolder->setActive(false);
        auto* gm = gmHolder->addComponent<GameManager>();
        gm->LevelFailedPanel = GameObject::create("LevelFailedPanel");
        GameObject* plain = GameObject::create("Plain", &gm->LevelFailedPanel->transform());
        GameObject* offer = GameObject::create("Offer", &gm->LevelFailedPanel->transform());
        // The plain view starts hidden and the offer shown, so action 5 has to swap both to pass.
        plain->setActive(false);
        GameManager::instance = gm;
        GameObject* owner = GameObject::create("Animated");
        auto* animator = owner->addComponent<engine::Animator>(winController());

        animBehaviour hook;
        hook.currentAnimation = c.value;
        hook.onStateExit(*animator, "Ride");

        // The expectations below compare with the case's number, so a row checks its own effect
        // and also that the effects of the other actions did not happen. Values 0 and 6 must leave
        // everything as it was set up.
        EXPECT_EQ(m.weeklyRewardPanel->activeSelf(), c.value == 2);
        EXPECT_EQ(MainMenu::weeklyReward, c.value == 2);
        EXPECT_EQ(m.mainmenuPanel->getComponent<engine::Animator>()->enabled(), c.value == 2);
        EXPECT_EQ(MainMenu::isLaunch, c.value != 3);
        EXPECT_EQ(owner->activeSelf(), c.value != 4);
        EXPECT_EQ(plain->activeSelf(), c.value == 5);
        EXPECT_EQ(offer->activeSelf(), c.value != 5);
        // Destroying the failed panel takes its Plain and Offer children with it, so they are not
        // listed.
        for (GameObject* o : {m.gameObject(), m.weeklyRewardPanel.get(), m.garragePanel.get(), m.mainmenuPanel.get(),
                              gmHolder, gm->LevelFailedPanel.get(), owner}) {
            engine::destroy(o);
        }
        // Runs a frame after the destroy calls so that the removals are finished before the next
        // case builds objects with the same names.
        frames(1);
    }
}

TEST_F(RiderHooksTest, TheWeeklyRewardOpensOncePerRunHoweverOftenTheStateIsLeft) {
    MainMenu& m = menu();
    GameObject* owner = GameObject::create("Animated");
    auto* animator = owner->addComponent<engine::Animator>(winController());
    animBehaviour hook;
    hook.currentAnimation = animBehaviour::WeeklyReward;
    hook.onStateExit(*animator, "Ride");
    EXPECT_TRUE(m.weeklyRewardPanel->activeSelf());
    m.weeklyRewardPanel->setActive(false); // the player closed it
    // A second exit from the same state must leave the closed panel closed, yet still run the part
    // that enables the menu's animator.
    hook.onStateExit(*animator, "Ride");
    EXPECT_FALSE(m.weeklyRewardPanel->activeSelf());
    EXPECT_TRUE(m.mainmenuPanel->getComponent<engine::Animator>()->enabled()) << "the buttons show every time";

    // Clears just the pointer; the animator's owner still exists, so the hook runs as usual and
    // has to cope with finding no menu.
    MainMenu::Instance.reset();
    hook.onStateExit(*animator, "Ride"); // the menu has gone: nothing to do, nothing breaks
}

TEST_F(RiderHooksTest, LeavingTheLaunchStateEndsTheLaunch) {
    GameObject* owner = GameObject::create("Animated");
    auto* animator = owner->addComponent<engine::Animator>(winController());
    AnimatorBehaviour other;
    // A name other than "launch" must leave animationend alone, which shows that the hook goes by
    // its animname.
    other.animname = "intro";
    other.onStateExit(*animator, "intro");
    EXPECT_FALSE(MainMenu::animationend);
    // Turned off first, since the fixture starts it as true and the last check would otherwise
    // pass without the hook doing anything.
    MainMenu::isLaunch = false;
    AnimatorBehaviour launch;
    launch.animname = "launch";
    launch.onStateExit(*animator, "launch");
    EXPECT_TRUE(MainMenu::animationend);
    EXPECT_TRUE(MainMenu::isLaunch);
}

} // namespace
