// The fail panel after a crash: the plain fail view or the revive offer, its
// 8 s countdown on scaled time, the back key, and the two revives with coins
// and with a video, each paid and run at most once.
#include "EndingFixture.h"

#include "game/play/FailPanelControler.h"
#include "game/services/AdsManager.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::AdSdk;
using engine::GameObject;
using engine::Prefs;

namespace ending_test {
namespace {

constexpr int kLevel = 2;
constexpr int kPrice = 1500; // coins, the revive price of level 2
// Any point other than zero counts as a passed checkpoint in these tests. Its x of 40 is what the
// table test compares with the bike's position after a revive.
const engine::Vector3 kCheckpoint{40, 3, 0};

// Each test sets coins and ad behaviour through static state, brings up the fail panel, then acts
// by button name, by key or by letting time run. Results are read back from the stored coins, the
// logged events, the ad overlay and the recorded scene loads.
class FailFlowTest : public EndingFixture {
protected:
    /// Starts level 2, crashes (after the checkpoint when `checkpoint`) and opens the fail panel.
    void crash(bool checkpoint) {
        // The zero vector stands for "no checkpoint passed" and leads to the plain fail view. The
        // position is set before the level starts, as in the tests that do not use this helper.
        GameManager::lastPointPosition = checkpoint ? kCheckpoint : engine::Vector3::zero();
        startLevel(kLevel);
        // The ASSERT macros of GoogleTest return from the function they stand in, so this helper
        // has to return void.
        ASSERT_TRUE(gm().endRide(GameManager::RideEnding::Crash));
        gm().LevelFailedPanel->setActive(true); // what the crash handling does 4 s later
        frames(1);
    }
    // True once a gameplay load has been recorded since the level was started. The table test
    // depends on that fresh start: its "closed early" row expects false right after a row that did
    // reload.
    bool reloaded() const { return std::count(loads.begin(), loads.end(), SceneIndex::Gameplay) > 0; }
    static int coins() { return Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit); }
    // Both ways end with the close button; the frames run before it make the difference. After 60
    // frames the table expects a revive, after a single frame none.
    void watchVideo(bool toTheEnd) {
        frames(toTheEnd ? 60 : 1);
        AdSdk::pressClose();
        settleAds();
    }
};

TEST_F(FailFlowTest, EveryWayThroughThePanel) {
    // With an interstitial ready, the plain fail view of the first row would put one on screen, as
    // the last test here shows.
    AdSdk::settings().interstitialFill = false;
    enum class Action { None, UseCoins, VideoWatched, VideoClosedEarly, VideoFails };
    struct Case {
        const char* name;
        bool checkpoint;
        int coins;
        Action action;
        bool offer;          // the revive offer is on screen afterwards
        bool revived;        // the scene reloaded at the checkpoint
        int coinsAfter;
        bool notEnough;      // the not-enough-coins notice
    };
    // The two coin rows sit on either side of the price: 1499 is refused and left untouched, 1500
    // is accepted and leaves 0. The video rows hold 10 coins, far below the price, so a revive
    // there cannot have been paid with coins.
    const std::vector<Case> cases = {
        {"no checkpoint: the plain fail view", false, 5000, Action::None, false, false, 5000, false},
        {"a checkpoint: the offer", true, 5000, Action::None, true, false, 5000, false},
        {"one coin short", true, kPrice - 1, Action::UseCoins, true, false, kPrice - 1, true},
        {"exactly enough coins", true, kPrice, Action::UseCoins, false, true, 0, false},
        {"a video watched to the end", true, 10, Action::VideoWatched, false, true, 10, false},
        {"a video closed early", true, 10, Action::VideoClosedEarly, true, false, 10, false},
        {"a video failing to show", true, 10, Action::VideoFails, true, false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt(StoredKeys::Coins, c.coins);
        // Written for each row before the video is loaded, so a row never inherits the setting of
        // the one before.
        AdSdk::settings().rewardedShowFails = c.action == Action::VideoFails;
        AdsManager::Instance()->LoadRewardedAds();
        // Reset for each row because a revive takes one away: 3 becomes 2 below. Without the reset
        // a second revived row would start from 2.
        GameManager::star = 3;
        crash(c.checkpoint);
        EXPECT_EQ(failView()->activeSelf(), !c.checkpoint);
        EXPECT_EQ(offerObject()->activeSelf(), c.checkpoint);
        EXPECT_EQ(eventCount(c.checkpoint ? "ReviveShow" : "lostLevel") > 0, true);
        switch (c.action) {
        case Action::None: break;
        case Action::UseCoins: gm().Buttonsargs("usecoins"); break;
        case Action::VideoWatched: gm().Buttonsargs("reward"); watchVideo(true); break;
        case Action::VideoClosedEarly: gm().Buttonsargs("reward"); watchVideo(false); break;
        // There is no video to close here, so the ads are just left to settle.
        case Action::VideoFails: gm().Buttonsargs("reward"); settleAds(); break;
        }
        frames(2);
        EXPECT_EQ(reloaded(), c.revived);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no video leaves the clock stopped";
        // A revived row is checked against the restarted level and then skips the checks below, so
        // its offer and notEnough columns are not read.
        if (c.revived) {
            EXPECT_EQ(GameManager::star, 2) << "a revive costs a star";
            EXPECT_EQ(gm().activeBike()->transform().position().x, kCheckpoint.x) << "the new attempt starts at the checkpoint";
            EXPECT_FALSE(GameManager::isRespawn) << "consumed by the level start";
            continue;
        }
        EXPECT_EQ(offerObject()->activeSelf(), c.offer);
        EXPECT_EQ(active(gm().NotEnoughCoins), c.notEnough);
        if (c.offer) {
            EXPECT_LT(offer().isTime, FailPanelControler::kOfferSeconds) << "the countdown goes on";
        }
    }
}

// All three taps land before another frame runs. From 4500 coins a single charge leaves 3000; a
// second would leave 1500.
TEST_F(FailFlowTest, ADoubleTapRevivesAndChargesOnce) {
    AdSdk::settings().interstitialFill = false;
    Prefs::setInt(StoredKeys::Coins, 3 * kPrice);
    crash(true);
    gm().Buttonsargs("usecoins");
    gm().Buttonsargs("usecoins");
    gm().Buttonsargs("reward");
    EXPECT_EQ(coins(), 2 * kPrice);
    EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 0u) << "no video on top of a paid revive";
    frames(2);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), SceneIndex::Gameplay), 1);
}

TEST_F(FailFlowTest, ASecondVideoTapSubscribesOnce) {
    AdSdk::settings().interstitialFill = false;
    crash(true);
    gm().Buttonsargs("reward");
    gm().Buttonsargs("reward");
    // The subscriber count is read before the video ends; a second subscriber would mean the
    // reward being handled twice.
    EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 1u);
    watchVideo(true);
    frames(2);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), SceneIndex::Gameplay), 1);
}

TEST_F(FailFlowTest, OfferClosesAfterEightSecondsWithTheInterstitial) {
    crash(true);
    // Checks both sides of the 8 s limit: still open at about 7.8 s, closed at about 8.2 s. The
    // 0.2 s margins absorb the frame that crash() has already run.
    run(FailPanelControler::kOfferSeconds - 0.2f);
    ASSERT_TRUE(offerObject()->activeSelf());
    EXPECT_EQ(eventCount("ReviveClickBack"), 0);
    run(0.4f);
    EXPECT_FALSE(offerObject()->activeSelf());
    EXPECT_TRUE(failView()->activeSelf());
    EXPECT_EQ(eventCount("ReviveClickBack"), 1);
    EXPECT_EQ(eventCount("showinter"), 1);
    EXPECT_EQ(AdSdk::overlay().kind, engine::AdOverlay::Kind::Interstitial);
}

TEST_F(FailFlowTest, TheOfferShowsItsTimeLeftAndItsCloseButtonAfterAMoment) {
    GameManager::lastPointPosition = kCheckpoint;
    startLevel(kLevel);
    // The ring and the number are attached before the panel opens, because their opening values,
    // full and "8", are checked too. That is why this test does not call crash().
    auto* ring = GameObject::create("Ring", &offerObject()->transform())->addComponent<engine::UiImage>();
    auto* seconds = GameObject::create("Seconds", &offerObject()->transform())->addComponent<engine::Text>();
    offer().countdownRing = ring;
    offer().countdownText = seconds;
    ASSERT_TRUE(gm().endRide(GameManager::RideEnding::Crash));
    gm().LevelFailedPanel->setActive(true);
    GameObject* close = offer().btnBack.get();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf()) << "hidden as the offer opens";
    EXPECT_EQ(seconds->text(), "8");
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
    // Seconds of the offer to run, then what the ring, the number and the close button show.
    for (const float step : {0.5f, 1.2f, 2.0f, 3.5f}) {
        run(step);
        const float left = offer().isTime;
        const float elapsed = FailPanelControler::kOfferSeconds - left;
        SCOPED_TRACE(elapsed);
        EXPECT_NEAR(ring->fillAmount(), left / FailPanelControler::kOfferSeconds, 1e-5f);
        // Rounded up: 7.5 s left reads "8" and 0.8 s left reads "1", so "0" does not appear while
        // time remains.
        EXPECT_EQ(seconds->text(), std::to_string(static_cast<int>(std::ceil(left))));
        EXPECT_EQ(close->activeSelf(), elapsed >= FailPanelControler::kCloseButtonDelay);
    }
}

TEST_F(FailFlowTest, CountdownStandsStillWhileTheClockDoes) {
    crash(true);
    const float left = offer().isTime;
    engine::Time::setTimeScale(0);
    // 20 s is well past the 8 s limit, so a countdown on unscaled time would have closed the
    // offer.
    run(20);
    EXPECT_EQ(offer().isTime, left);
    EXPECT_TRUE(offerObject()->activeSelf());
    engine::Time::setTimeScale(1);
    run(1);
    EXPECT_LT(offer().isTime, left);
}

// Ends in the same view as the countdown running out, but without the event and the interstitial
// that come with that. The last check makes sure the same key press does not open the pause panel
// as well.
TEST_F(FailFlowTest, BackKeyOnTheOfferShowsThePlainViewAtOnce) {
    crash(true);
    engine::Input::queueEvent(engine::InputEvent::keyDown(engine::KeyCode::Escape));
    frames(1);
    engine::Input::queueEvent(engine::InputEvent::keyUp(engine::KeyCode::Escape));
    frames(1);
    EXPECT_FALSE(offerObject()->activeSelf());
    EXPECT_TRUE(failView()->activeSelf());
    EXPECT_EQ(eventCount("ReviveClickBack"), 0) << "the back key logs no ReviveBack";
    EXPECT_EQ(eventCount("showinter"), 0) << "and shows no interstitial";
    EXPECT_FALSE(active(gm().LevelPausePanel));
}

TEST_F(FailFlowTest, NoCheckpointShowsTheInterstitialAndCountsLevelOne) {
    struct Case {
        int level;
        bool ready;
        int shownAdded, missedAdded;
        const char* name;
    };
    const std::vector<Case> cases = {
        {1, false, 0, 1, "level 1 without an interstitial: a miss"},
        {1, true, 1, 0, "level 1 with one: shown"},
        {3, true, 0, 0, "level 3: shown, not counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill setting has to be in place before the load, and the load settled before the
        // crash, so that the panel finds an interstitial ready or not as the row says.
        AdSdk::settings().interstitialFill = c.ready;
        AdsManager::Instance()->LoadInterstitialAds();
        settleAds();
        // The counters carry over from row to row, so each row compares the increase since this
        // point, not the totals.
        const int shown = GameConfig::showInterlv1Complete(), missed = GameConfig::showInterlv1False();
        GameManager::lastPointPosition = engine::Vector3::zero();
        startLevel(c.level);
        gm().endRide(GameManager::RideEnding::Crash);
        gm().LevelFailedPanel->setActive(true);
        frames(1);
        EXPECT_EQ(GameConfig::showInterlv1Complete() - shown, c.shownAdded);
        EXPECT_EQ(GameConfig::showInterlv1False() - missed, c.missedAdded);
        EXPECT_EQ(AdSdk::overlay().kind == engine::AdOverlay::Kind::Interstitial, c.ready);
        // Closes the interstitial so that the next row starts without an overlay.
        AdSdk::pressClose();
        settleAds();
    }
}

} // namespace
} // namespace ending_test
