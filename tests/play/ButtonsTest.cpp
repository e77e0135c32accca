// The gameplay scene's button table: which scene each button loads and what
// it leaves in the statics and the stored settings.
#include "PlayFixture.h"

#include "game/services/AdsManager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using engine::Prefs;
using engine::Vector3;

namespace play_test {
namespace {

using ButtonsTest = PlayFixture;

// The scene statics and the stored settings outlive a case, so the loop rebuilds them for each
// row: level start, shared values, the row's own change, press, one frame, then the comparison.
TEST_F(ButtonsTest, EachRowLoadsItsSceneAndCarriesOrEndsTheAttempt) {
    // What has to hold after the press. The whole load list is compared, so {} means no scene was
    // loaded and {G} means exactly one load. A timer and pointX of 0 mean the attempt was wiped,
    // 40 and 25 that it was carried over.
    struct Expect {
        std::vector<int> loads;
        int level;
        bool respawn;
        int star;
        float timer;     // seconds
        float pointX;    // metres
        int coins;
        bool notEnough;
    };
    // For "Next" the level is counted up before the choice of scene: 5 becomes 6, which is within
    // the maximum of 10, so gameplay loads; 6 becomes 7, which is past a maximum of 6, so the menu
    // loads although the stored level is already 7.
    struct Case {
        const char* button;
        int level, bike;
        bool respawnBefore;
        std::function<void()> setUp;
        Expect expect;
        const char* name;
    };
    constexpr int G = SceneIndex::Gameplay, M = SceneIndex::Menu;
    // Every case starts with 3 stars, 40 s ridden, a checkpoint at x = 25 and 5000 coins; a retry,
    // home or next comes after a revive (isRespawn set), a revive or coin revive before one.
    const std::vector<Case> cases = {
        {"Retry", 2, 0, true, [] {}, {{G}, 2, false, 3, 0, 0, 5000, false}, "retry on an owned bike rides again"},
        {"Retry", 2, 1, true, [] {}, {{M}, 2, false, 3, 0, 0, 5000, false}, "retry on a tried bike goes to the menu"},
        {"Home", 2, 0, true, [] {}, {{M}, 2, true, 3, 0, 0, 5000, false}, "home ends the attempt"},
        {"Next", 5, 0, true, [] {}, {{G}, 6, false, 3, 0, 0, 5000, false}, "next on an owned bike after level 5"},
        {"Next", 6, 0, true, [] { GameConfig::maxLevel = 6; }, {{M}, 7, false, 3, 0, 0, 5000, false},
         "next past the last level goes to the menu"},
        {"Next", 2, 1, true, [] {}, {{M}, 3, false, 3, 0, 0, 5000, false}, "next on a tried bike goes to the menu"},
        {"Next", 2, 1, true, [this] { gm().UnLockBikePanel->setActive(true); }, {{G}, 3, false, 3, 0, 0, 5000, false},
         "next from the try-bike offer rides the offered bike"},
        {"WatchVideo", 2, 0, false, [] {}, {{G}, 2, true, 2, 40, 25, 5000, false}, "a revive keeps the time and checkpoint"},
        {"WatchVideo", 2, 0, false, [] { GameManager::star = 0; }, {{G}, 2, true, 0, 40, 25, 5000, false},
         "stars do not go below 0"},
        {"usecoins", 2, 0, false, [] { Prefs::setInt("Coins", 1500); }, {{G}, 2, true, 2, 40, 25, 0, false},
         "exactly the price revives and leaves 0 coins"},
        {"usecoins", 2, 0, false, [] { Prefs::setInt("Coins", 1499); }, {{}, 2, false, 3, 40, 25, 1499, true},
         "one coin short shows the notice and changes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row lowers the maximum to 6, so it is put back for the rows after it.
        GameConfig::maxLevel = 10;
        Prefs::setInt("Coins", 5000);
        startLevel(c.level, c.bike);
        // These statics are set after startLevel because a successful start clears isRespawn; set
        // earlier, the flag would turn the start into a respawn and be gone before the press.
        GameManager::star = 3;
        GameManager::currentTimer = 40;
        GameManager::lastPointPosition = {25, 2, 0};
        GameManager::isRespawn = c.respawnBefore;
        // The row's change comes last so that it wins over the shared values, for example 0 stars
        // over 3 or 1499 coins over 5000. It also needs the started level, since one row opens a
        // panel through gm().
        c.setUp();
        engine::Time::setTimeScale(0.5f);

        press(c.button);
        // Read before the next frame runs, so the value belongs to the moment of the press. At
        // level 2 the price is 1500: 1500 coins leave 0, while 1499 bring up the notice.
        const bool notEnough = gm().NotEnoughCoins->activeSelf();
        frames(1);

        EXPECT_EQ(loads, c.expect.loads);
        EXPECT_EQ(MainMenu::CurrentLevel, c.expect.level);
        EXPECT_EQ(GameManager::isRespawn, c.expect.respawn);
        EXPECT_EQ(GameManager::star, c.expect.star);
        EXPECT_EQ(GameManager::currentTimer, c.expect.timer);
        EXPECT_EQ(GameManager::lastPointPosition.x, c.expect.pointX);
        // The fallback of -1 matches no row, so a lost "Coins" entry cannot pass as a balance of
        // 0.
        EXPECT_EQ(Prefs::getInt("Coins", -1), c.expect.coins);
        EXPECT_EQ(notEnough, c.expect.notEnough);
        // The revive and home rows end with isRespawn still true. Left that way, the next
        // startLevel would be a respawn instead of a fresh start.
        GameManager::isRespawn = false;
        engine::Time::setTimeScale(1);
    }
}

TEST_F(ButtonsTest, AReviveVideoWatchedToTheEndRevivesAndAnyOtherEndKeepsTheOffer) {
    // fill says whether there is a video to show. Without one, watchToTheEnd has no meaning and
    // the press on the button must leave everything as it was.
    struct Case {
        bool fill, watchToTheEnd;
        std::vector<int> loads;
        bool revived;
        const char* name;
    };
    const std::vector<Case> cases = {
        {true, true, {SceneIndex::Gameplay}, true, "watched to the end: revive at the checkpoint"},
        {true, false, {}, false, "closed early: the offer stays"},
        {false, false, {}, false, "no video to show: nothing happens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: reset drops the last case's state, the file supplies the key, the
        // timings are then set on the loaded settings, and Init comes once all of that is in
        // place.
        engine::AdSdk::reset();
        game_test::writeText(folder.path() / "ads.json", R"({"appKey": "test-app-key"})");
        engine::AdSdk::loadSettings(folder.path());
        engine::AdSdk::settings().loadDelaySeconds = 0;
        engine::AdSdk::settings().rewardedSeconds = 0.5;
        // The video is ended by pressClose below, so the test decides whether that happens before
        // or after the countdown.
        engine::AdSdk::settings().autoCloseSeconds = -1;
        engine::AdSdk::settings().rewardedFill = c.fill;
        AdsManager::Instance()->Init();
        startLevel(2);
        // Set after a fresh start, which put the bike at x = 0. A bike found at x = 25 later can
        // therefore only come from a second start at the checkpoint.
        GameManager::lastPointPosition = {25, 2, 0};
        GameManager::star = 3;

        press("reward");
        frames(1);
        EXPECT_EQ(engine::Time::timeScale(), c.fill ? 0.0f : 1.0f) << "the game stands still while the video plays";
        if (c.watchToTheEnd) frames(40); // past the 0.5 s countdown, in real time
        // Also called when no video is up; that case expects no load, no lost star and normal
        // time.
        engine::AdSdk::pressClose();
        // These frames let the close take effect and the reloaded scene place its bike, which is
        // read below.
        frames(2);
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(GameManager::star, c.revived ? 2 : 3);
        EXPECT_EQ(bike(0)->transform().position().x, c.revived ? 25.0f : 0.0f) << "the new attempt starts at the checkpoint";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // However the offer ends, no reward handler may stay registered, or a later video could
        // find this one's handler still waiting.
        EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 0u);
    }
}

TEST_F(ButtonsTest, HomePutsTimeBackToFullSpeed) {
    startLevel(1);
    press("Pause");
    // Half a second is well past the tenth between the press and the freeze. The assert then makes
    // sure time really stands still, as otherwise the check for full speed after "Home" would
    // prove nothing.
    run(0.5f);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    press("Home");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm().panelIndex, SceneIndex::Menu);
    EXPECT_EQ(gm().isPause, 0);
}

TEST_F(ButtonsTest, PauseFreezesATenthLaterAndAResumeBeforeThatCancelsTheFreeze) {
    // The freeze is a delayed call, so the moment of the resume matters: 2 frames fall inside the
    // tenth, 20 frames fall after it, and -1 never equals a frame number.
    struct Case {
        int resumeAfterFrames; // -1: never
        float timeScale;
        const char* name;
    };
    const std::vector<Case> cases = {
        {-1, 0, "pause alone freezes"},
        {2, 1, "resume inside the tenth: the freeze never lands"},
        {20, 1, "resume after the freeze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);
        GameManager& g = gm();
        // All five flags are raised so that it shows which ones the pause drops: the four drive
        // and lean flags go, nitro stays.
        g.isThrottleforward = g.isBrakebackward = g.isleftside = g.isRightside = g.isNitro = true;
        press("Pause");
        EXPECT_FALSE(g.HUDPanel->activeSelf());
        EXPECT_TRUE(g.LevelPausePanel->activeSelf());
        EXPECT_FALSE(g.isThrottleforward || g.isBrakebackward || g.isleftside || g.isRightside);
        EXPECT_TRUE(g.isNitro) << "pausing keeps nitro";
        // The press comes before the frame of the same number, so with 2 exactly two frames have
        // run. The loop still goes on to 40, long enough for a freeze that was not cancelled to
        // land and be seen.
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == c.resumeAfterFrames) press("Resume");
            frames(1);
        }
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_EQ(g.LevelPausePanel->activeSelf(), c.resumeAfterFrames < 0);
        EXPECT_EQ(g.HUDPanel->activeSelf(), c.resumeAfterFrames >= 0);
        // The first case ends with time at 0, and the scale is global, so it is put back for
        // whatever runs next.
        engine::Time::setTimeScale(1);
    }
}

// The setting has two values, 0 and 1, and each press stores the other one. The first press gives
// 1, so the starting state counts as 0.
TEST_F(ButtonsTest, ControlTogglesAndAStoredValueOutOfRangeReadsAsZero) {
    startLevel(1);
    press("control");
    EXPECT_EQ(Prefs::getInt("control", -1), 1);
    press("control");
    EXPECT_EQ(Prefs::getInt("control", -1), 0);

    Prefs::setInt("control", 7);
    // Clears earlier lines so that the count of 1 belongs to this press alone.
    engine::Log::clear();
    press("control");
    EXPECT_EQ(logLinesWith("stored \"control\" is 7"), 1);
    EXPECT_EQ(Prefs::getInt("control", -1), 1) << "7 reads as 0, so the press chooses 1";
}

TEST_F(ButtonsTest, ChoosingAControlStoresItClosesThePanelAndRunsTime) {
    startLevel(1);
    // Time is stopped first; the scale of 1 at the end must then come from the choice itself.
    engine::Time::setTimeScale(0);
    gm().select_a_control(1);
    EXPECT_EQ(Prefs::getInt("control", -1), 1);
    EXPECT_FALSE(gm().controlPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ButtonsTest, AnUnknownNameIsOneLogLineAndNothingElse) {
    startLevel(1);
    const nlohmann::json storedBefore = Prefs::dump();
    engine::Log::clear();
    // Names must match exactly. "retry" differs in case and "Pause " has a trailing space; if
    // either were accepted, the empty load list or the visible HUD below would give it away.
    for (const char* name : {"retry", "Pause ", "Restart"}) press(name);
    frames(1);
    EXPECT_EQ(logLinesWith("no button named"), 3);
    EXPECT_EQ(logLinesWith("\"Restart\""), 1);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Prefs::dump(), storedBefore);
    EXPECT_TRUE(gm().HUDPanel->activeSelf());
}

// These methods are reached by a string at run time, so renaming one still compiles and only this
// lookup notices.
TEST_F(ButtonsTest, NamedMethodsReachTheController) {
    startLevel(1);
    for (const char* name : {"gameHault", "Load", "Load1", "PlayS", "jump", "cancel", "Faileddelay", "levelComplete",
                             "levelFailed"}) {
        EXPECT_NE(gm().methods().find(name), nullptr) << name;
    }
    gm().invoke("gameHault", 0.1f);
    // 0.2 s outlasts the 0.1 s delay, so the named call has run by the time its result is checked.
    run(0.2f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(gm().isPause, 1);
}

TEST_F(ButtonsTest, WithoutAResultPanelTheFinishStopsTheClockAndShowsTheTime) {
    startLevel(1);
    // The clock runs only once the throttle has been used. Without this line the time would stand
    // still anyway and the check would say nothing about the finish.
    gm().isThrottledefine(true);
    GameManager::currentTimer = 75.3f;
    gm().levelComplete();
    run(0.5f);
    EXPECT_TRUE(gm().isCompleted);
    EXPECT_EQ(GameManager::currentTimer, 75.3f);
    // 75.3 s is 1 minute and 15 seconds; the fraction is dropped.
    EXPECT_EQ(gm().currentTimeText->text(), "01 : 15");
}

} // namespace
} // namespace play_test
