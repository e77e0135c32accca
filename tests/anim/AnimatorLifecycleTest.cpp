/*
 * Runs animators inside a real EngineHost, 0.1 s a tick, and checks what surrounds playback:
 * disabling and re-enabling, crossfades, hooks and templates. A typical test builds a controller,
 * puts an Animator on a new object, ticks the engine and reads the object's transform, where the
 * pose shows. The order in which states are entered and left is read from a journal that the state
 * behaviours write to. Clips are linear over one second, so expected values follow from counting
 * ticks: three ticks of Slide give x = 3.
 */
#include "AnimTestSupport.h"
#include "../core/RecordingComponent.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using anim_test::Journal;
using anim_test::slideX;
using anim_test::StateJournal;

namespace {

constexpr float kFrame = 0.1f; // seconds

// "Slide" moves x from 0 to 10 over 1 s, then "Hold" keeps x at 20.
std::shared_ptr<AnimatorController> slideThenHold(Journal* journal = nullptr) {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->addParameter("go", ParameterType::Trigger);
    c->addState("Slide", slideX("slide", 0, 10, 1.0f));
    // Hold loops and its clip starts and ends at 20, so x alone tells which state is playing:
    // Slide stays within 0 to 10.
    c->addState("Hold", slideX("hold", 20, 20, 1.0f), {1, true});
    if (journal) {
        auto j = std::make_shared<StateJournal>(journal);
        c->addBehaviour("Slide", j);
        c->addBehaviour("Hold", j);
    }
    return c;
}

class AnimatorLifecycleTest : public ::testing::Test {
protected:
    // Log and Time are reached through static calls, so what one test leaves behind would carry
    // over into the next: old messages could satisfy Log::contains, and a time scale of 0 would
    // stop scaled playback.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::setTimeScale(1);
    }
    float x(GameObject* o) const { return o->transform().localPosition().x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }

    // Declared before host so that it is destroyed after it: the state behaviours keep a pointer
    // to the journal, and the engine's animators can hold them until the engine is gone.
    Journal journal;
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(AnimatorLifecycleTest, DisabledAnimatorStandsStillAndRestartsWhenEnabled) {
    GameObject* panel = GameObject::create("Panel");
    auto* animator = panel->addComponent<Animator>(slideThenHold());
    frames(3);
    EXPECT_NEAR(x(panel), 3.0f, 1e-4f);

    animator->setEnabled(false);
    frames(4);
    EXPECT_NEAR(x(panel), 3.0f, 1e-4f) << "a disabled animator does not move its object";
    // The state's time stays readable but frozen while disabled: 3 ticks of 0.1 s over a 1 s clip
    // give 0.3, and the 4 ticks since add nothing.
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);

    // No tick runs between this call and the check, so enabling itself must write the pose. The 2
    // later ticks then give x = 2, where resuming from 0.3 would give 5.
    animator->setEnabled(true);
    EXPECT_NEAR(x(panel), 0.0f, 1e-4f) << "re-enabled, it starts over and shows the first pose at once";
    frames(2);
    EXPECT_NEAR(x(panel), 2.0f, 1e-4f);
}

TEST_F(AnimatorLifecycleTest, ReEnableKeepsStateWhenAskedOrAfterPlay) {
    struct Case {
        const char* name;
        bool keepState;
        const char* playWhileOff;
        const char* expectedState;
        float expectedX;
    };
    const std::vector<Case> cases = {
        {"keep state resumes where it stood", true, nullptr, "Slide", 3.0f},
        {"play while disabled is honoured", false, "Hold", "Hold", 20.0f},
        {"default: start over", false, nullptr, "Slide", 0.0f},
    };
    for (const Case& c : cases) {
        GameObject* panel = GameObject::create(c.name);
        auto* animator = panel->addComponent<Animator>(slideThenHold());
        animator->setKeepStateOnDisable(c.keepState);
        frames(3);
        panel->setActive(false); // deactivating the object disables it too
        frames(2);
        if (c.playWhileOff) animator->play(c.playWhileOff);
        // The checks follow without a tick here too. Slide stood at 3 after 3 ticks, so 3 means
        // resumed and 0 means restarted, while 20 can only come from Hold.
        panel->setActive(true);
        EXPECT_EQ(animator->currentStateName(), c.expectedState) << c.name;
        EXPECT_NEAR(x(panel), c.expectedX, 1e-4f) << c.name;
    }
}

TEST_F(AnimatorLifecycleTest, UnscaledModeRunsWhileTimeStands) {
    GameObject* game = GameObject::create("Game");
    GameObject* menu = GameObject::create("Menu");
    game->addComponent<Animator>(slideThenHold());
    menu->addComponent<Animator>(slideThenHold())->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::setTimeScale(0);
    frames(5);
    EXPECT_FLOAT_EQ(x(game), 0.0f) << "scaled time stands still at time scale 0";
    EXPECT_NEAR(x(menu), 5.0f, 1e-4f) << "the pause menu animates anyway";
    Time::setTimeScale(1);
}

TEST_F(AnimatorLifecycleTest, CrossfadeBlendsAndLeavesTheSourceWhenDone) {
    auto c = std::make_shared<AnimatorController>("Fade");
    c->addParameter("go", ParameterType::Trigger);
    c->addState("A", slideX("a", 0, 0, 1.0f), {1, true});
    c->addState("B", slideX("b", 10, 10, 1.0f), {1, true});
    // The trigger alone starts this transition, with no exit time to wait for, and the blend takes
    // 1 s.
    c->addTransition("A", "B", {AnimatorCondition::trigger("go")}, {-1, 1.0f});
    c->addBehaviour("A", std::make_shared<StateJournal>(&journal));
    GameObject* o = GameObject::create("O");
    auto* animator = o->addComponent<Animator>(c);
    frames(1);
    animator->setTrigger("go");
    frames(1);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "B");
    // The tick that took the trigger leaves the blend at 0. Five more bring it to 0.5, so x = 0.5
    // * 0 + 0.5 * 10 = 5; the blend ends with the tenth, and the 6 ticks further down go one past
    // it.
    frames(5);
    EXPECT_NEAR(x(o), 5.0f, 1e-3f) << "halfway through a 1 s crossfade the pose is half of each";
    EXPECT_EQ(journal, (Journal{"enter A"})) << "the source is not left until the blend ends";
    frames(6);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(x(o), 10.0f, 1e-4f);
    EXPECT_EQ(journal, (Journal{"enter A", "exit A"}));
}

// A hook that switches off the animator's own object, as the game's hook that
// hides a panel when its closing state ends does.
class HideOnExit : public StateBehaviour {
public:
    void onStateExit(Animator& animator, const std::string&) override {
        ++exits;
        // This runs inside the animator's own exit callback, so the animator is switched off while
        // it is still changing state and must cope with that.
        animator.gameObject()->setActive(false);
    }
    int exits = 0;
};

TEST_F(AnimatorLifecycleTest, ExitHookMayHideItsOwnObject) {
    auto hide = std::make_shared<HideOnExit>();
    auto c = slideThenHold();
    // No condition, only an exit time of 1: the transition fires when Slide has played once, after
    // about 10 ticks, so the 15 ticks below go past it.
    c->addTransition("Slide", "Hold", {}, {1.0f});
    c->addBehaviour("Slide", hide);
    GameObject* panel = GameObject::create("Panel");
    panel->addComponent<Animator>(c);
    frames(15);
    EXPECT_EQ(hide->exits, 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AnimatorLifecycleTest, ExitMethodAndListenerReachTheObject) {
    auto c = slideThenHold();
    c->addTransition("Slide", "Hold", {}, {1.0f});
    c->addExitMethod("Slide", "ping");
    GameObject* panel = GameObject::create("Panel");
    panel->addComponent<testing_support::RecordingComponent>(&journal, "rec");
    auto* animator = panel->addComponent<Animator>(c);
    animator->setStateExitListener([this](Animator&, const std::string& s) { journal.push_back("left " + s); });
    journal.clear();
    frames(15);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "rec.ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "left Slide"), 1);
}

TEST_F(AnimatorLifecycleTest, InstantiatedCopyAnimatesItsOwnChildren) {
    auto clip = std::make_shared<AnimationClip>("grow");
    clip->addLinear("Star", "localScale.x", {{0.0f, 0.0f}, {1.0f, 2.0f}});
    auto c = std::make_shared<AnimatorController>("Stars");
    c->addState("Grow", clip);
    auto templ = GameObject::createDetached("Badge");
    GameObject* star = GameObject::create("Star", &templ->transform());
    templ->addComponent<Animator>(c);

    GameObject* first = instantiate(*templ);
    frames(5);
    // The second copy starts 5 ticks late: 7 ticks give the first 0.7 * 2 = 1.4, and 2 ticks give
    // this one 0.2 * 2 = 0.4. Copies sharing a clock or a target would agree.
    GameObject* second = instantiate(*templ);
    frames(2);
    EXPECT_NEAR(first->findChild("Star")->transform().localScale().x, 1.4f, 1e-4f);
    EXPECT_NEAR(second->findChild("Star")->transform().localScale().x, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(star->transform().localScale().x, 1.0f) << "the template is never animated";
}

TEST_F(AnimatorLifecycleTest, StateDumpListsLiveAnimators) {
    GameObject* menu = GameObject::create("Menu");
    GameObject* panel = GameObject::create("Panel", &menu->transform());
    panel->addComponent<Animator>(slideThenHold())->play("Hold");
    frames(5);
    const nlohmann::json dump = StateDump::build();
    ASSERT_TRUE(dump.contains("animators"));
    EXPECT_EQ(dump["animators"]["Menu/Panel"]["state"], "Hold");
    EXPECT_NEAR(dump["animators"]["Menu/Panel"]["time"].get<float>(), 0.5f, 1e-4f);
}

TEST_F(AnimatorLifecycleTest, TemplateAnimatorRunsNoHooks) {
    auto templ = GameObject::createDetached("Panel");
    auto* animator = templ->addComponent<Animator>(slideThenHold(&journal));
    animator->play("Hold");
    EXPECT_TRUE(journal.empty()) << "a template's hooks would act on the template itself";
    EXPECT_EQ(animator->currentStateName(), "Hold");
}

TEST_F(AnimatorLifecycleTest, RebindFindsChildrenAddedLater) {
    auto clip = std::make_shared<AnimationClip>("grow");
    clip->addLinear("Late", "localScale.x", {{0.0f, 0.0f}, {1.0f, 2.0f}});
    auto c = std::make_shared<AnimatorController>("Late");
    c->addState("Grow", clip, {1, true});
    GameObject* root = GameObject::create("Root");
    auto* animator = root->addComponent<Animator>(c);
    frames(2);
    EXPECT_TRUE(Log::contains("no object at 'Late'"));
    GameObject* late = GameObject::create("Late", &root->transform());
    // Looks up the clip's targets again while playback goes on: 2 ticks before and 1 after give
    // 0.3 * 2 = 0.6, where a restart would give 0.2.
    animator->rebind();
    frames(1);
    EXPECT_NEAR(late->transform().localScale().x, 0.6f, 1e-4f);
}

TEST_F(AnimatorLifecycleTest, PlayDuringCrossfadeLeavesBothStatesOnce) {
    auto c = slideThenHold(&journal);
    c->addTransition("Slide", "Hold", {AnimatorCondition::trigger("go")}, {-1, 1.0f});
    GameObject* o = GameObject::create("O");
    auto* animator = o->addComponent<Animator>(c);
    animator->setTrigger("go");
    frames(3);
    ASSERT_TRUE(animator->isInTransition());
    journal.clear();
    animator->play("Slide");
    // Long enough for the abandoned 1 s blend to have ended. Had it gone on, further entries would
    // follow; the trigger was used up, so Slide now plays without leaving.
    frames(15);
    EXPECT_EQ(journal, (Journal{"exit Slide", "exit Hold", "enter Slide"}));
    EXPECT_FALSE(animator->isInTransition());
}

} // namespace
