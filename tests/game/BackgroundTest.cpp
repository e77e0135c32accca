// The return from the background and the scene-content event receiver.
#include "GameFixture.h"

#include "game/state/EventManager.h"
#include "game/state/PauseAppControler.h"
#include "game/state/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using namespace engine;
using game_test::GameFixture;

namespace {

// Drives the controller with pause and focus callbacks and compares the scene indices loaded
// afterwards. SetUp registers three nearly empty scenes, adds the controller on its own object and
// enters gameplay; from then on each load appends its index to the shared list. The tests clear
// that list or start from the empty one, send callbacks or events, tick a frame and check the list
// with the game's static state.
class BackgroundTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The order of registration fixes the indices the tests expect: Splash 0, Menu 1, Gameplay
        // 2.
        for (const char* name : {"Splash", "Menu", "Gameplay"}) {
            SceneManager::addScene(name, [name](Scene&) { GameObject::create(name); });
        }
        SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
        controller = GameObject::create("PauseApp")->addComponent<PauseAppControler>();
        SceneManager::loadScene(SceneIndex::Gameplay);
        frames(1);
        // Drops the load made by the set-up itself, so each test starts from an empty list.
        loads.clear();
    }
    enum class Call { LoseFocus, Pause, Resume, GainFocus };
    // The two engine calls have opposite senses: leaving is focus false but pause true, and
    // returning is the reverse.
    void send(Call call) {
        switch (call) {
        case Call::LoseFocus: engine_->sendApplicationFocus(false); break;
        case Call::Pause: engine_->sendApplicationPause(true); break;
        case Call::Resume: engine_->sendApplicationPause(false); break;
        case Call::GainFocus: engine_->sendApplicationFocus(true); break;
        }
    }
    std::vector<int> loads;
    PauseAppControler* controller = nullptr;
};

TEST_F(BackgroundTest, TheFirstReturnCallbackDecidesWhatRestarts) {
    using C = Call;
    struct Case {
        std::vector<Call> calls;
        std::vector<int> expectedLoads;
        const char* name;
    };
    const std::vector<Case> cases = {
        {{C::LoseFocus, C::Pause, C::Resume, C::GainFocus}, {SceneIndex::Gameplay}, "resume first: the level restarts"},
        {{C::LoseFocus, C::Pause, C::GainFocus, C::Resume}, {SceneIndex::Splash}, "focus first: the game restarts at the splash"},
        {{C::Pause, C::Resume}, {SceneIndex::Gameplay}, "pause alone"},
        {{C::LoseFocus, C::GainFocus}, {SceneIndex::Splash}, "focus alone"},
        {{C::Resume, C::GainFocus}, {}, "a return without a trip away does nothing"},
    };
    // One controller serves all the cases, so its flags must be back at rest after each trip. The
    // last case depends on this: a flag left over from "focus alone" would turn its bare return
    // into a load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::loadScene(SceneIndex::Gameplay);
        frames(1);
        loads.clear();
        for (Call call : c.calls) send(call);
        frames(1);
        EXPECT_EQ(loads, c.expectedLoads);
        EXPECT_EQ(controller->isCheck, 0);
    }
}

TEST_F(BackgroundTest, ControllerSurvivesTheLoadsItCauses) {
    send(Call::Pause);
    send(Call::Resume);
    frames(1);
    send(Call::LoseFocus);
    // The pointer dates from SetUp and is used here after a scene load, so it is valid only if the
    // controller's object outlives scene changes.
    EXPECT_TRUE(controller->isPaused);
    send(Call::GainFocus);
    frames(1);
    EXPECT_EQ(loads, (std::vector<int>{2, 0}));
    EXPECT_NE(GameObject::find("PauseApp"), nullptr);
    EXPECT_FALSE(controller->isPaused);
}

TEST_F(BackgroundTest, RestartKeepsTheRidingTimeAndCheckpoint) {
    GameManager::currentTimer = 12.5f;
    GameManager::lastPointPosition = {40, 2, 0};
    send(Call::Pause);
    send(Call::Resume);
    frames(1);
    EXPECT_EQ(loads, (std::vector<int>{2}));
    EXPECT_EQ(GameManager::currentTimer, 12.5f);
    EXPECT_EQ(GameManager::lastPointPosition.x, 40.0f);
}

TEST_F(BackgroundTest, CreditsEventRunsHome) {
    auto* level = GameObject::create("GameManager")->addComponent<GameManager>();
    // Disabled before a frame is ticked; the static instance is already set by then, as the next
    // assertion confirms.
    level->setEnabled(false); // no level to start here: only its "Home" button is under test
    auto* events = GameObject::create("Events")->addComponent<EventManager>();
    ASSERT_EQ(GameManager::instance.get(), level);
    GameManager::currentTimer = 30;
    GameManager::lastPointPosition = {5, 1, 0};
    // A stopped clock, so that the final check proves the event restores the scale to 1.
    Time::setTimeScale(0);

    events->event("Credits"); // names are exact
    events->event("home");
    frames(1);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(GameManager::currentTimer, 30.0f);

    events->event("credits");
    frames(1);
    EXPECT_EQ(loads, (std::vector<int>{1}));
    EXPECT_EQ(GameManager::currentTimer, 0.0f);
    EXPECT_EQ(GameManager::lastPointPosition.x, 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The gameplay scene of SetUp holds a single plain object, so the event finds no level to leave.
TEST_F(BackgroundTest, CreditsOutsideALevelIsIgnoredWithALogLine) {
    GameObject::create("Events")->addComponent<EventManager>()->event("credits");
    frames(1);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(Log::contains("no GameManager"));
}

} // namespace
