// An ad asked for that never gets on screen: the mediation never reports it
// opened, nor closed. Whoever waits on it (the result's buttons behind the
// interstitial, the doubling, the revive offer with its clock stopped) gives it
// up after PendingAd::kOpenLimitSeconds of real time with one log line and
// goes on as if there had been no ad; the ad closing late changes nothing.
#include "EndingFixture.h"

#include "game/play/FailPanelControler.h"
#include "game/play/PendingAd.h"
#include "game/play/ResultPanel.h"
#include "game/services/AdsManager.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdSdk.h"

#include <algorithm>

using engine::AdSdk;
using engine::Prefs;

namespace ending_test {
namespace {

constexpr float kPastTheLimit = PendingAd::kOpenLimitSeconds + 0.5f; // seconds
const engine::Vector3 kCheckpoint{40, 3, 0};

class UnopenedAdTest : public EndingFixture {
protected:
    /// From now on the mediation shows what it is asked to but never says so.
    static void adsNeverOpen() {
        AdSdk::events().interstitialOpened.clear();
        AdSdk::events().rewardedOpened.clear();
    }
    /// Rides `level` to a finish of `seconds` with no flips and lets the result run `through` seconds.
    void finish(int level, float seconds, float through) {
        startLevel(level);
        GameManager::currentTimer = seconds;
        ASSERT_TRUE(gm().endRide(GameManager::RideEnding::Finish));
        gm().levelComplete();
        run(through);
    }
    static int coins() { return Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit); }
    static size_t rewardWaiters() { return AdsManager::Instance()->onRewardAdsComplete.size(); }
    int gameplayLoads() const { return static_cast<int>(std::count(loads.begin(), loads.end(), SceneIndex::Gameplay)); }
    /// The ad finally closes, long after it was given up.
    void lateClose() {
        AdSdk::pressClose();
        settleAds();
    }
};

TEST_F(UnopenedAdTest, TheResultsButtonsComeWithoutAnInterstitialThatNeverOpens) {
    AdsManager::Instance()->LoadInterstitialAds();
    settleAds();
    ASSERT_TRUE(AdsManager::Instance()->IsInterstitialAvailable());
    adsNeverOpen();
    finish(2, 10, 6); // paid at about 5.2 s, the interstitial asked for then
    EXPECT_FALSE(active(gm().btnComplete)) << "the buttons wait for the interstitial";
    engine::Log::clear();
    run(kPastTheLimit);
    EXPECT_TRUE(active(gm().btnComplete)) << "the buttons come without it";
    EXPECT_EQ(logLinesWith("did not open"), 1);
    EXPECT_EQ(AdsManager::Instance()->onAdsInterClose.size(), 0u);
    const int paid = coins();
    lateClose();
    run(1);
    EXPECT_TRUE(active(gm().btnComplete));
    EXPECT_EQ(coins(), paid);
}

TEST_F(UnopenedAdTest, ADoublingVideoThatNeverOpensLeavesTheButtonForAnotherTry) {
    AdSdk::settings().interstitialFill = false;
    AdsManager::Instance()->LoadRewardedAds();
    settleAds();
    adsNeverOpen();
    finish(4, 30, 8);
    const int paid = coins();
    result().X2CoinClick();
    ASSERT_EQ(rewardWaiters(), 1u);
    engine::Log::clear();
    run(kPastTheLimit);
    EXPECT_EQ(rewardWaiters(), 0u) << "given up";
    EXPECT_EQ(logLinesWith("did not open"), 1);
    lateClose();
    EXPECT_FALSE(result().doubled()) << "a video that never played pays nothing";
    EXPECT_EQ(coins(), paid);
    AdsManager::Instance()->LoadRewardedAds();
    settleAds();
    result().X2CoinClick();
    EXPECT_EQ(rewardWaiters(), 1u) << "the doubling can be asked for again";
}

TEST_F(UnopenedAdTest, AReviveVideoThatNeverOpensStartsTheClockAndTheCountdownAgain) {
    AdSdk::settings().interstitialFill = false;
    AdsManager::Instance()->LoadRewardedAds();
    settleAds();
    adsNeverOpen();
    Prefs::setInt(StoredKeys::Coins, 10);
    GameManager::lastPointPosition = kCheckpoint;
    startLevel(2);
    ASSERT_TRUE(gm().endRide(GameManager::RideEnding::Crash));
    gm().LevelFailedPanel->setActive(true); // what the crash handling does 4 s later
    frames(1);
    ASSERT_TRUE(offerObject()->activeSelf());
    gm().Buttonsargs("reward");
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "the clock stops for the video";
    const float left = offer().isTime;
    engine::Log::clear();
    run(kPastTheLimit);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the clock runs again";
    EXPECT_EQ(logLinesWith("did not open"), 1);
    EXPECT_EQ(rewardWaiters(), 0u);
    run(0.5f);
    EXPECT_TRUE(offerObject()->activeSelf()) << "the offer stays";
    EXPECT_LT(offer().isTime, left) << "and its countdown goes on";
    lateClose();
    frames(2);
    EXPECT_EQ(gameplayLoads(), 0) << "no revive from a video that never played";
    EXPECT_EQ(coins(), 10);
}

} // namespace
} // namespace ending_test
