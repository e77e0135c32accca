// The gameplay scene as the level play controller finds it: every panel and
// text wired, one water, every bike model in the container, the HUD's buttons
// reaching the controller, and each shipped level ridden from its start to its
// finish on bike 0 with the throttle held, framed by the riding camera.
#include "SceneFixture.h"

#include "content/bikes/BikeLibrary.h"
#include "content/levels/LevelLibrary.h"
#include "game/bike/BikeController.h"
#include "game/play/GameManager.h"
#include "game/play/TutorialHint.h"
#include "game/menu/MainMenu.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/FollowCamera.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <string>
#include <vector>

namespace content_test {
namespace {

using engine::GameObject;

// Loads the gameplay scene in process and checks it through the level's GameManager: its wiring,
// its water, its bikes, its buttons, and whole rides under a held key. Tests call start(), which
// picks the level, loads the scene and refreshes the manager pointer that the other checks read.
// Input then goes in through tap(), Ui::hold or ScriptedInput, and frames must pass before its
// effect is looked at. The level, the timer, the crash flag and the last checkpoint are statics
// that outlive a scene, so the tests that ride several levels reset GameManager's after each one.
class GameplaySceneTest : public SceneFixture {
protected:
    // The level must be set before the load, since the scene is built for it. The result goes into
    // a member instead of being returned because GoogleTest's ASSERT macros only compile in
    // functions returning void. CurrentBike is left as it was.
    void start(int level) {
        MainMenu::CurrentLevel = level;
        load(SceneIndex::Gameplay);
        run(0.1f);
        manager = GameManager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(bike(), nullptr) << "level " << level << " started";
    }
    // A missing object or one without a Text gives "<missing>", so a comparison with the expected
    // words fails with a readable value instead of a null dereference.
    std::string text(const char* path) const {
        GameObject* o = GameObject::find(path);
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text() : "<missing>";
    }
    // An unset reference counts as inactive, and so does an object whose parent is switched off.
    static bool active(const GameManager::ObjectRef& o) { return o && o->activeInHierarchy(); }
    void tap(const char* path) {
        std::string error;
        ASSERT_TRUE(engine::Ui::tap(path, error)) << path << ": " << error;
        // The tap's effects get three frames to show before the caller checks them.
        for (int i = 0; i < 3; ++i) engine.tick(kFrame);
    }
    // Not owned: it belongs to the scene loaded last, so it has to be fetched again after each
    // load, as start() does.
    GameManager* manager = nullptr;
};

TEST_F(GameplaySceneTest, TheControllerFindsEveryPartItNeeds) {
    start(1);
    // Gathered in a table and checked with EXPECT, so one run names every missing part instead of
    // stopping at the first.
    const std::vector<std::pair<const char*, bool>> parts = {
        {"speedoMeter", bool(manager->speedoMeter)}, {"LevelFailedPanel", bool(manager->LevelFailedPanel)},
        {"LevelCompletepanel", bool(manager->LevelCompletepanel)}, {"LevelPausePanel", bool(manager->LevelPausePanel)},
        {"HUDPanel", bool(manager->HUDPanel)}, {"levels", bool(manager->levels)}, {"playerBike", bool(manager->playerBike)},
        {"playerbikepos", bool(manager->playerbikepos)}, {"mainCamera", bool(manager->mainCamera)},
        {"controlPanel", bool(manager->controlPanel)}, {"NotEnoughCoins", bool(manager->NotEnoughCoins)},
        {"btnComplete", bool(manager->btnComplete)}, {"currentTimeText", bool(manager->currentTimeText)},
        {"UseCoinsText", bool(manager->UseCoinsText)}, {"TotalCoinsText", bool(manager->TotalCoinsText)},
        {"txtLevel", bool(manager->txtLevel)}, {"chechkpointsound", bool(manager->chechkpointsound)},
        {"buttonsound", bool(manager->buttonsound)}, {"gamePlayeAudio", bool(manager->gamePlayeAudio)},
        {"playerDirection", bool(manager->playerDirection)}, {"complete", bool(manager->complete)},
        {"flipAnimFx", bool(manager->flipAnimFx)}, {"chekpointAnimFx", bool(manager->chekpointAnimFx)},
        {"reviveAnimFx", bool(manager->reviveAnimFx)}, {"posAnimFx", bool(manager->posAnimFx)},
        {"hdWater", bool(manager->hdWater)}, {"nonHDWater", bool(manager->nonHDWater)},
        {"SkyBoxNew", manager->SkyBoxNew.has_value()}, {"music", !manager->allmainAudioSound.empty()},
    };
    for (const auto& [name, set] : parts) EXPECT_TRUE(set) << name;
    EXPECT_EQ(manager->target_time_for_3_stars, content::LevelLibrary::threeStarTimes());
    EXPECT_EQ(text("Canvas/HUDPanel/LevelText"), "Level 1");
    EXPECT_EQ(text("Canvas/HUDPanel/Timer"), "00 : 00");
    GameObject* price = manager->LevelFailedPanel->findChild("ReviveOffer/UseCoins/Cost");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getComponent<engine::Text>()->text(), "1500") << "the level's revive price";
    // Loops over pointers to the manager's own references, so none of them is copied into the
    // list.
    for (const auto* panel : {&manager->LevelPausePanel, &manager->controlPanel, &manager->NotEnoughCoins,
                              &manager->LevelFailedPanel, &manager->LevelCompletepanel}) {
        EXPECT_FALSE(active(*panel)) << (*panel)->name() << " starts hidden";
    }
    EXPECT_TRUE(active(manager->HUDPanel));
}

TEST_F(GameplaySceneTest, ExactlyOneWaterShowsAndTheStoredChoiceSwitchesItNextFrame) {
    start(1);
    // The first 0 sets a known state whatever was stored before; 1 and then 0 again prove the
    // switch in both directions. One tick after each write is all the controller gets to follow
    // it.
    for (int hd : {0, 1, 0}) {
        engine::Prefs::setInt(StoredKeys::WaterHD, hd);
        engine.tick(kFrame);
        EXPECT_EQ(active(manager->hdWater), hd == 1) << "WaterHD " << hd;
        EXPECT_EQ(active(manager->nonHDWater), hd == 0) << "WaterHD " << hd;
    }
}

TEST_F(GameplaySceneTest, TheContainerHoldsEveryBikeModelInIndexOrderAndOnlyTheRiddenOneRuns) {
    start(1);
    const GameObject* bikes = manager->playerBike.get();
    ASSERT_EQ(bikes->childCount(), size_t(content::BikeLibrary::shippedCount()));
    EXPECT_EQ(bikes->childCount(), size_t(content::BikeData::kModels)) << "all seven bikes ship";
    for (size_t i = 0; i < bikes->childCount(); ++i) {
        EXPECT_EQ(bikes->child(i)->name(), "Bike" + std::to_string(i));
        // activeSelf reads the model's own switch, so the result does not depend on whether the
        // container is active. With CurrentBike at 0, child 0 must be on and the others off.
        EXPECT_EQ(bikes->child(i)->activeSelf(), int(i) == MainMenu::CurrentBike) << "bike " << i;
        EXPECT_NE(bikes->child(i)->getComponent<BikeController>(), nullptr);
    }
}

TEST_F(GameplaySceneTest, PauseStopsTimeAndResumeCarriesOn) {
    start(1);
    tap("Canvas/HUDPanel/Pause");
    run(0.2f);
    EXPECT_TRUE(active(manager->LevelPausePanel));
    EXPECT_FALSE(active(manager->HUDPanel));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Tapped while the time scale is still 0, so the pause panel's buttons have to work without
    // game time moving.
    tap("Canvas/LevelPausePanel/Box/Resume");
    EXPECT_FALSE(active(manager->LevelPausePanel));
    EXPECT_TRUE(active(manager->HUDPanel));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameplaySceneTest, HeldRideButtonsReachTheRideFlags) {
    start(1);
    // The flag is a pointer to member, which lets one loop read a different bool of the manager
    // for each button.
    struct Case { const char* path; bool GameManager::*flag; };
    const std::vector<Case> cases = {
        {"Canvas/HUDPanel/Throttle", &GameManager::isThrottleforward}, {"Canvas/HUDPanel/Brake", &GameManager::isBrakebackward},
        {"Canvas/HUDPanel/LeanLeft", &GameManager::isleftside},        {"Canvas/HUDPanel/LeanRight", &GameManager::isRightside},
        {"Canvas/HUDPanel/Nitro", &GameManager::isNitro},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(engine::Ui::hold(c.path, error)) << c.path << ": " << error;
        run(0.05f);
        EXPECT_TRUE(manager->*c.flag) << c.path << " held";
        // Let go before the next case, so only one button is held at a time.
        ASSERT_TRUE(engine::Ui::release(c.path, error)) << error;
        run(0.05f);
        EXPECT_FALSE(manager->*c.flag) << c.path << " let go";
    }
    // Read after every button has been released: the clock keeps running once started, unlike the
    // ride flags.
    EXPECT_TRUE(manager->isTimeRun) << "the throttle started the clock";
}

// Where on the screen (0..1 each way) the bike is drawn by the scene's camera.
engine::Vector2 onScreen(const GameManager& m, const BikeController& b) {
    const auto* camera = m.mainCamera->getComponent<engine::Camera>();
    // The 1280 by 720 here is the size divided out on the next line, so the result is a share of
    // the picture: x = 640 gives 0.5.
    const engine::Vector3 p = camera->worldToScreenPoint(b.transform().position(), 1280, 720);
    return {p.x / 1280, p.y / 720};
}

// Levels 1 and 2 teach the throttle; from level 3 on a level needs more than that (the recorded rides
// and the level checker prove those).
TEST_F(GameplaySceneTest, TheThrottleLevelsRideToTheirFinishOnTheThrottleWithTheBikeInTheMiddleOfTheScreen) {
    ASSERT_GE(content::LevelLibrary::shippedCount(), 2);
    for (int level = 1; level <= 2; ++level) {
        start(level);
        const content::LevelData& data = *content::LevelLibrary::shipped(level);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        // The extremes start at the wrong ends, so the first sample inside the screen replaces
        // them and later ones can only widen the range. pullBack keeps the largest value seen,
        // from a floor of 1.
        float left = 1, right = 0, low = 1, high = 0, pullBack = 1;
        const auto* follow = manager->mainCamera->getComponent<engine::FollowCamera>();
        const bool finished = runUntil([&] {
            // Past the start, where the camera has taken its place (the table-top is 60 m on).
            if (GameManager::currentTimer > 1) pullBack = std::max(pullBack, follow->pullBack());
            if (bike()) {
                const engine::Vector2 at = onScreen(*manager, *bike());
                left = std::min(left, at.x), right = std::max(right, at.x);
                low = std::min(low, at.y), high = std::max(high, at.y);
            }
            return manager->isCompleted;
        }, 60);
        // Released before the ASSERT, which leaves the test at once on failure and would otherwise
        // skip this.
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        ASSERT_TRUE(finished) << "level " << level << " stopped at x = " << bike()->transform().position().x;
        EXPECT_FALSE(BikeController::crashed) << "level " << level;
        // The bike's origin may be up to a metre short of the finish: with a finish at x = 200,
        // 199 still counts.
        EXPECT_GE(bike()->transform().position().x, data.finish.x - 1) << "level " << level;
        // Compared exactly, so the stored point must carry the last checkpoint's own x; having
        // passed only an earlier one fails.
        EXPECT_EQ(GameManager::lastPointPosition.x, data.checkpoints.back().x) << "level " << level << " passed its checkpoint";
        EXPECT_GT(GameManager::currentTimer, 5.0f) << "level " << level;
        EXPECT_NE(text("Canvas/HUDPanel/Timer"), "00 : 00") << "level " << level;
        // The middle 60 % of the screen each way.
        EXPECT_GT(left, 0.2f) << "level " << level;
        EXPECT_LT(right, 0.8f) << "level " << level;
        EXPECT_GT(low, 0.2f) << "level " << level;
        EXPECT_LT(high, 0.8f) << "level " << level;
        // Off the table-top of level 2 the camera backs off to show the landing.
        if (level >= 2) {
            EXPECT_GT(pullBack, 1.01f) << "level " << level;
        }
        GameManager::resetStatics();
    }
}

// Level 1's tutorial zones put up the line of controls for the keyboard in use; it stays a few
// seconds past the last zone and is gone by the finish. Level 3 has no tutorial zone: never shown.
TEST_F(GameplaySceneTest, TutorialZonesShowTheControlsOfTheDeviceInUse) {
    struct Case {
        int level;
        bool hasZones;
    } cases[] = {{1, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        start(c.level);
        GameObject* line = manager->HUDPanel->findChild("TutorialHint"); // hidden, so found from its panel
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->activeInHierarchy()) << "hidden before the first zone";
        // Lies below any track position. On level 3 no zone raises it, so the bike counts as past
        // the last zone from the first sample, and the late check covers the ride from
        // kLingerSeconds + 0.5 s on.
        float lastZone = -1e9f;
        for (const auto& p : content::LevelLibrary::shipped(c.level)->props) {
            if (p.kind == "zone" && p.settings.value("rule", "") == "tutorial") lastZone = std::max(lastZone, p.position.x);
        }
        bool shown = false, shownLate = false, checkedLate = false;
        // The -1 means "not yet"; the timer reading is stored once, at the first sample more than
        // 2 m beyond the zone's position, and rolling back later does not change it.
        float pastLastZone = -1; // s on the ride's timer when the bike left the last zone
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        runUntil([&] {
            const float x = bike()->transform().position().x, t = GameManager::currentTimer;
            shown = shown || line->activeInHierarchy();
            if (pastLastZone < 0 && x > lastZone + 2) pastLastZone = t;
            if (pastLastZone >= 0 && t > pastLastZone + TutorialHint::kLingerSeconds + 0.5f) {
                // Records that the late check ran at all; without it, a ride that ended early
                // would leave shownLate false and pass for nothing.
                checkedLate = true;
                shownLate = shownLate || line->activeInHierarchy();
            }
            // Level 3 is not expected to finish on the throttle alone, so 14 s on the ride's timer
            // also ends the watch. Whether the level was completed does not matter here, so
            // runUntil's result is not used.
            return manager->isCompleted || t > 14;
        }, 30);
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        EXPECT_EQ(shown, c.hasZones);
        EXPECT_FALSE(shownLate) << "still shown " << TutorialHint::kLingerSeconds << " s past the last zone";
        // Asked only of the level with zones, since a throttle-only ride of level 3 may stop
        // before the late check begins.
        if (c.hasZones) {
            EXPECT_TRUE(checkedLate) << "the ride got that far";
        }
        if (c.hasZones) {
            const auto* controls = line->findChild("Controls")->getComponent<engine::Text>();
            // rfind with position 0 can match only at the start, so this is a prefix test;
            // whatever follows "Lean " is left open.
            EXPECT_EQ(controls->text().rfind("Throttle Space / Up   Brake S / Down   Lean ", 0), 0u) << controls->text();
        }
        GameManager::resetStatics();
    }
}

} // namespace
} // namespace content_test
