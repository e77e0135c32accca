// The gameplay scene as the game builds it: a crash ends the ride on the
// rider's first touch, the fail panel opens 4 s later with Retry focused and
// Return starts the next attempt; keys and the controller reach every button
// of every panel.
#include "tests/content/SceneFixture.h"

#include "content/bikes/BikeLibrary.h"
#include "game/bike/BikeController.h"
#include "game/menu/UnlockBikeCompleteView.h"
#include "game/play/GameManager.h"
#include "game/play/HideUI.h"
#include "game/menu/MainMenu.h"
#include "game/state/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/FocusReach.h"

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace ending_test {
namespace {

using content_test::kFrame;
using engine::GameObject;
using engine::KeyCode;
using engine::ScriptedInput;
using Direction = engine::UiNavigator::Direction;

constexpr float kHandOver = 4.0f;  // seconds from a crash to the fail panel

class GameplayEndingTest : public content_test::SceneFixture {
protected:
    void startLevel(int level) {
        engine::Prefs::setInt(StoredKeys::BikeOwned(0), 1); // a tried bike would go back to the garage on Retry
        MainMenu::CurrentLevel = level;
        load(SceneIndex::Gameplay);
        run(0.2f);
        ASSERT_NE(bike(), nullptr);
    }
    GameManager& gm() const { return *GameManager::instance; }
    engine::UiNavigator& nav() const { return engine::UiSystem::current()->navigator(); }
    static std::string pathOf(const engine::Button* b) { return test_support::buttonPath(b); }
    // Something solid and untagged where the rider sits: the ground coming up at the rider's head.
    void blockAtTheRider() {
        GameObject* rider = gm().activeBike()->findChild("RiderBody");
        ASSERT_NE(rider, nullptr) << "the bike model's rider has no body trigger";
        GameObject* block = GameObject::create("Block");
        block->transform().setPosition(rider->transform().position());
        block->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    }
    // Crashes into a block at the rider, waits for the fail panel and retries with Return.
    void crashAndRetry() {
        blockAtTheRider();
        ASSERT_TRUE(runUntil([&] { return gm().LevelFailedPanel->activeSelf(); }, kHandOver + 1));
        engine.tick(kFrame); // the navigator finds the panel in the next input refresh
        ScriptedInput::keyTap(KeyCode::Return);
        ASSERT_TRUE(runUntil([&] {
            const GameManager* now = GameManager::instance.get();
            return now && now->rideEnding == GameManager::RideEnding::None && bike();
        }, 2)) << "Return on the fail panel retries";
        run(0.1f);
    }
    // Every interactable button under `panel` that keys can reach from the focused one.
    std::set<std::string> reachable() { return test_support::reachableByKeys(nav()); }
    static std::set<std::string> buttonsUnder(GameObject* panel) {
        std::set<std::string> out;
        test_support::addPressableButtons(panel, out);
        return out;
    }
};

TEST_F(GameplayEndingTest, ACrashEndsTheRideAtOnceAndReturnStartsTheNextAttemptFromTheFailPanel) {
    startLevel(1);
    ScriptedInput::keyDown(KeyCode::Space);
    run(1.0f);
    ScriptedInput::keyUp(KeyCode::Space);
    blockAtTheRider();
    int framesToCrash = 0;
    ASSERT_TRUE(runUntil([&] { return gm().rideEnding != GameManager::RideEnding::None || ++framesToCrash > 10; }, 1))
        << "no ending at all";
    EXPECT_EQ(gm().rideEnding, GameManager::RideEnding::Crash);
    EXPECT_LE(framesToCrash, 2) << "the first touch ends the ride";
    EXPECT_TRUE(BikeController::crashed);
    EXPECT_FALSE(gm().HUDPanel->activeSelf());

    int framesToPanel = 0;
    ASSERT_TRUE(runUntil([&] { return gm().LevelFailedPanel->activeSelf() || (++framesToPanel, false); }, 6));
    EXPECT_NEAR(framesToPanel * kFrame, kHandOver, 2 * kFrame);
    GameObject* plainView = gm().LevelFailedPanel->child(0);
    EXPECT_TRUE(plainView->activeSelf()) << "no checkpoint passed: no revive offer";
    // The crash by contact does what any crash does: the rider tumbles off as the ragdoll in the
    // bike's skin, the orbit camera circles the bike, and the crash is heard from one source only.
    EXPECT_NE(GameObject::find("Ragdoll(Clone)"), nullptr) << "the rider's crash throws the ragdoll";
    EXPECT_TRUE(GameObject::find("aroundCamera")->activeSelf()) << "the orbit camera takes over";
    int crashSources = 0;
    for (auto* s : gm().activeBike()->getComponentsInChildren<engine::AudioSource>(true)) {
        if (s->clip() && s->clip() == engine::SoundBank::clip("Crash")) ++crashSources;
    }
    EXPECT_EQ(crashSources, 1) << "one crash sound per bike";
    engine.tick(kFrame); // the navigator finds the panel in the next input refresh
    EXPECT_EQ(pathOf(nav().focused()), plainView->path() + "/Retry");
    EXPECT_TRUE(nav().markerShown());

    ScriptedInput::keyTap(KeyCode::Return);
    int framesToRetry = 0;
    ASSERT_TRUE(runUntil([&] {
        const GameManager* now = GameManager::instance.get();
        // A new scene's controller: the crashed one's ending does not carry over.
        return (now && now->rideEnding == GameManager::RideEnding::None && bike()) ||
               (++framesToRetry, false);
    }, 2));
    EXPECT_LE(framesToRetry, 3) << "Return retries at once";
    EXPECT_FALSE(BikeController::crashed) << "the next attempt rides";
    const float seconds = (framesToCrash + framesToPanel + 1 + framesToRetry) * kFrame;
    std::cout << "crash to the next attempt's first frame, keys only: " << seconds << " s (" << framesToPanel + 1
              << " frames to the panel and Return, " << framesToRetry << " to the new attempt)\n";
    RecordProperty("crashToRetrySeconds", std::to_string(seconds));
}

TEST_F(GameplayEndingTest, PHidesTheTouchControlsAndBringsThemBackButNeverTheHudOfAnEndedRide) {
    startLevel(1);
    GameObject* hud = gm().HUDPanel.get();
    const std::vector<std::string> controls = {"LeanLeft", "LeanRight", "Throttle", "Brake", "Nitro", "Jump"};
    auto shown = [&] {
        int n = 0;
        for (const std::string& name : controls) n += hud->findChild(name)->activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(shown(), 6);
    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    EXPECT_EQ(shown(), 0) << "P hides the touch controls";
    EXPECT_TRUE(hud->findChild("Timer")->activeInHierarchy()) << "the read-outs stay";
    ScriptedInput::keyDown(KeyCode::Space);
    run(0.5f);
    ScriptedInput::keyUp(KeyCode::Space);
    EXPECT_TRUE(gm().isTimeRun) << "the keys still ride";
    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    EXPECT_EQ(shown(), 6) << "P again brings them back";

    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    blockAtTheRider();
    ASSERT_TRUE(runUntil([&] { return gm().rideOver(); }, 1));
    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    EXPECT_FALSE(hud->activeInHierarchy()) << "the ended ride's HUD stays hidden";
}

// The keeper that outlives the scenes holds the player's choice: a retry reloads the scene, and the
// touch controls hidden before it stay hidden in the new one until P brings them back. The keeper
// lists only the objects of the scene loaded now, never the ended ride's.
TEST_F(GameplayEndingTest, TouchControlsHiddenByPStayHiddenThroughARetryUntilPAgain) {
    const std::vector<std::string> controls = {"LeanLeft", "LeanRight", "Throttle", "Brake", "Nitro", "Jump"};
    auto hud = [&] { return gm().HUDPanel.get(); };
    auto shown = [&] {
        int n = 0;
        for (const std::string& name : controls) n += hud()->findChild(name)->activeSelf() ? 1 : 0;
        return n;
    };
    auto keeper = [] {
        GameObject* o = GameObject::find("HideUI");
        return o ? o->getComponent<HideUI>() : nullptr;
    };
    auto listsThisHud = [&] {
        const HideUI* k = keeper();
        if (!k || k->objs.size() != controls.size()) return false;
        for (size_t i = 0; i < controls.size(); ++i) {
            if (k->objs[i].get() != hud()->findChild(controls[i])) return false;
        }
        return true;
    };

    startLevel(1);
    ASSERT_NE(keeper(), nullptr) << "the gameplay scene gives its toggle a keeper";
    EXPECT_TRUE(keeper()->currentState);
    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    ASSERT_EQ(shown(), 0);
    EXPECT_FALSE(keeper()->currentState);
    EXPECT_TRUE(listsThisHud()) << "the keeper lists what the toggle switched off";

    crashAndRetry();
    ASSERT_NE(keeper(), nullptr) << "the keeper outlives the reload";
    EXPECT_TRUE(hud()->activeInHierarchy()) << "the new attempt's HUD";
    EXPECT_EQ(shown(), 0) << "the controls hidden before the retry stay hidden";
    EXPECT_TRUE(listsThisHud()) << "the keeper lists the new scene's controls, none of the ended ride's";
    ScriptedInput::keyTap(KeyCode::P);
    run(0.1f);
    EXPECT_EQ(shown(), 6) << "P brings them back";
    EXPECT_TRUE(keeper()->currentState);
    EXPECT_TRUE(keeper()->objs.empty());

    crashAndRetry();
    EXPECT_EQ(shown(), 6) << "shown before the retry: shown after it";
}

// The coin count on the real result panel: its count object's animator takes "_1" as the level's
// coins land and "_2", "_3" as the flip and the time coins start counting, and each pops its
// line's band in turn, one band at a time; the bands go with the count object at the payout.
TEST_F(GameplayEndingTest, TheCoinCountPopsTheBandOfEachLineInTurn) {
    struct Case {
        int flips;
        std::vector<std::string> states;
        const char* name;
    };
    const std::vector<Case> cases = {
        {2, {"Idle", "Level", "Flips", "Time"}, "with flips every line pops"},
        {0, {"Idle", "Level", "Time"}, "no flips: no \"_2\", the flips line is passed over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);
        gm().front_flips = c.flips;
        gm().back_flips = 0;
        GameManager::currentTimer = 15; // seconds: 3 stars on level 1
        gm().levelComplete();
        GameObject* box = gm().LevelCompletepanel->child(0);
        GameObject* counter = box->child(1);
        ASSERT_EQ(counter->name(), "Counter");
        auto* animator = counter->getComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << "the count object takes the triggers";
        ASSERT_TRUE(runUntil([&] { return counter->activeSelf(); }, 5)) << "the count begins";

        std::vector<std::string> states;
        std::vector<int> framesIn; // frames each state in `states` showed
        float lastBandScale = 0;
        for (int frame = 0; counter->activeSelf() && frame < 600; ++frame) {
            const std::string state = animator->currentStateName();
            if (!framesIn.empty() && states.back() == state) ++framesIn.back();
            if (states.empty() || states.back() != state) {
                states.push_back(state);
                framesIn.push_back(1);
                for (const char* line : {"Level", "Flips", "Time"}) {
                    GameObject* band = counter->findChild(std::string(line) + "Band");
                    EXPECT_EQ(band->activeSelf(), state == line) << "only the band of " << state << " shows";
                }
                if (state != "Idle") {
                    GameObject* band = counter->findChild(state + "Band");
                    EXPECT_LT(band->transform().localScale().x, 1.0f) << state << ": the band pops in";
                    const std::string coins = box->findChild(state + "/Coins")->getComponent<engine::Text>()->text();
                    const std::string full = state == "Level" ? "200" : state == "Flips" ? "50" : "450";
                    if (state == "Level") EXPECT_EQ(coins, full) << "\"_1\" comes as the level's coins land";
                    else EXPECT_NE(coins, full) << state << " pops as its count starts, not at its end";
                }
            }
            if (state != "Idle") lastBandScale = counter->findChild(state + "Band")->transform().localScale().x;
            engine.tick(kFrame);
        }
        EXPECT_EQ(states, c.states);
        for (size_t i = 1; i + 1 < states.size(); ++i) {
            EXPECT_GE(framesIn[i] * kFrame, 0.25f - kFrame / 2) << states[i] << ": its pop plays out before the next line's";
        }
        EXPECT_FLOAT_EQ(lastBandScale, 1.0f) << "each pop settles at full size";
        EXPECT_FALSE(counter->activeSelf()) << "the count object goes at the payout";
    }
}

// The try-bike offer names the bike it holds out by the name its bike file gives it, bike after bike.
TEST_F(GameplayEndingTest, TheTryBikeOfferNamesEachBikeByItsFile) {
    startLevel(1);
    engine::Text* offerLine = gm().UnLockBikePanel->child(0)->findChild("Offer")->getComponent<engine::Text>();
    std::set<std::string> named;
    for (int offers = 0; offers < 6; ++offers) {
        gm().UnLockBikePanel->setActive(true); // the view moves on to the next bike not owned
        const int bike = UnlockBikeCompleteView::offeredBike();
        const content::BikeData* data = content::BikeLibrary::shipped(bike);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(offerLine->text(), "Ride the " + data->title + " in the next level") << "bike " << bike;
        EXPECT_LE(offerLine->preferredWidth(), offerLine->gameObject()->getComponent<engine::RectLayout>()->sizeDelta.x)
            << "the line holds the name of bike " << bike;
        named.insert(data->title);
        gm().UnLockBikePanel->setActive(false);
    }
    EXPECT_EQ(named.size(), 6u) << "the six bikes a player may not own yet, each by its own name";
}

TEST_F(GameplayEndingTest, KeysReachEveryButtonOfEveryPanel) {
    startLevel(1);
    GameManager& m = gm();
    GameObject* failView = m.LevelFailedPanel->child(0);
    GameObject* offer = m.LevelFailedPanel->child(1);
    struct State { const char* name; std::function<GameObject*()> show; };
    const std::vector<State> states = {
        {"pause", [&] { m.LevelPausePanel->setActive(true); return m.LevelPausePanel.get(); }},
        {"control choice", [&] { m.controlPanel->setActive(true); return m.controlPanel.get(); }},
        {"not enough coins", [&] { m.NotEnoughCoins->setActive(true); return m.NotEnoughCoins.get(); }},
        {"fail view", [&] { m.LevelFailedPanel->setActive(true); return failView; }},
        {"revive offer", [&] {
             m.LevelFailedPanel->setActive(true);
             failView->setActive(false);
             offer->setActive(true);
             offer->findChild("Close")->setActive(true);
             return offer;
         }},
        {"result", [&] {
             m.LevelCompletepanel->setActive(true);
             m.btnComplete->setActive(true);
             return m.LevelCompletepanel.get();
         }},
        {"doubling confirmation", [&] { m.x2Panel->setActive(true); return m.x2Panel.get(); }},
        {"rate us", [&] { m.ratesUsPanel->setActive(true); return m.ratesUsPanel.get(); }},
        {"try bike", [&] {
             m.UnLockBikePanel->setActive(true);
             m.UnLockBikePanel->child(0)->findChild("Close")->setActive(true);
             return m.UnLockBikePanel.get();
         }},
    };
    for (const State& state : states) {
        for (auto* panel : {&m.LevelPausePanel, &m.controlPanel, &m.NotEnoughCoins, &m.LevelFailedPanel,
                            &m.LevelCompletepanel, &m.x2Panel, &m.ratesUsPanel, &m.UnLockBikePanel}) {
            (*panel)->setActive(false);
        }
        m.HUDPanel->setActive(false);
        GameObject* panel = state.show();
        run(0.4f);
        ASSERT_NE(nav().focused(), nullptr) << state.name << ": nothing focused";
        const std::set<std::string> buttons = buttonsUnder(panel);
        EXPECT_GE(buttons.size(), 1u) << state.name;
        EXPECT_EQ(reachable(), buttons) << state.name;
    }
}

} // namespace
} // namespace ending_test
