// The result of a finished ride: stars against whole seconds, the three coin
// counts and their payout, the stored progress, the interstitial and the
// buttons routine, and the doubling video paid at most once.
#include "EndingFixture.h"

#include "game/play/ResultPanel.h"
#include "game/play/TryBikeOfferText.h"
#include "game/services/AdsManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/kit/StarReveal.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Text.h"

using engine::AdSdk;
using engine::GameObject;
using engine::Prefs;

namespace ending_test {
namespace {

// From the finish report to the buttons with no interstitial: stars at 0 s, coins from 3.2 s,
// three counts of a second, the buttons 0.25 s after the payout.
constexpr float kThroughButtons = 8.0f; // seconds

// Fixture for tests that need a finished ride. finish() goes through the same two calls as the
// game, the gate and then the report, and advances time far enough for the part of the result
// under test.
class ResultTest : public EndingFixture {
protected:
    /// Rides `level` for `seconds` with `flips` flips and lets the result run `through` seconds.
    void finish(int level, float seconds, int flips, float through = kThroughButtons) {
        startLevel(level);
        // The ride's figures are written after the level start and before the gate, so they belong
        // to this attempt when the result reads them.
        GameManager::currentTimer = seconds;
        // Splits the flips over both counters, which the result adds up again: 3 flips become 1
        // front and 2 back. An odd number therefore also checks that neither half is lost.
        gm().front_flips = flips / 2;
        gm().back_flips = flips - flips / 2;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // expectations still run afterwards.
        ASSERT_TRUE(gm().endRide(GameManager::RideEnding::Finish));
        // The report counts only after the gate was taken as a finish, so these two calls must
        // stay in this order.
        gm().levelComplete();
        run(through);
    }
    // Falls back to the starting balance while nothing is stored, so differences between two reads
    // are right even before the first payout.
    static int coins() { return Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit); }
};

// Stars and time text treat fractions differently. Stars drop them, so 40.9 s counts as 40 and
// earns three; the text rounds to the nearest second and shows 41, while 75.3 s shows 01 : 15. The
// coins are 200 per level number, 25 per flip and 150 per star: level 5 with 3 flips and 2 stars
// gives 1000 + 75 + 300 = 1375.
TEST_F(ResultTest, StarsTextsAndPayoutOverTimesFlipsAndLevels) {
    AdSdk::settings().interstitialFill = false;
    struct Case {
        int level;
        float seconds;
        int flips;
        int stars;
        const char* starsNeeded;
        const char* time;
        int levelCoins, flipCoins, timeCoins;
        const char* name;
    };
    // Level 4: 3 stars up to 40 s, 2 up to 47 s; level 5: 30 s and 35 s.
    const std::vector<Case> cases = {
        {4, 40.9f, 0, 3, "Three stars!", "00 : 41s", 800, 0, 450, "40.9 s is 40 whole seconds: three stars"},
        {4, 41.0f, 0, 2, "Time for 3 Stars: 00 : 40", "00 : 41s", 800, 0, 300, "41.0 s is past the 3-star time"},
        {4, 47.9f, 0, 2, "Time for 3 Stars: 00 : 40", "00 : 48s", 800, 0, 300, "47.9 s still two stars"},
        {4, 48.0f, 0, 1, "Time for 2 Stars: 00 : 47", "00 : 48s", 800, 0, 150, "48 s is one star"},
        {5, 31.0f, 3, 2, "Time for 3 Stars: 00 : 30", "00 : 31s", 1000, 75, 300, "level 5, 3 flips, 2 stars: 1375"},
        {1, 75.3f, 8, 1, "Time for 2 Stars: 00 : 24", "01 : 15s", 200, 200, 150, "minutes in the time text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each case, because the coins of the earlier cases stay in the balance.
        const int before = coins();
        finish(c.level, c.seconds, c.flips);
        const int total = c.levelCoins + c.flipCoins + c.timeCoins;
        EXPECT_EQ(GameManager::star, c.stars);
        EXPECT_EQ(shown(gm().starTextNeededText), c.starsNeeded);
        EXPECT_EQ(shown(gm().completeNumberText), std::to_string(c.level));
        EXPECT_EQ(shown(gm().frontFlipText), std::to_string(c.flips));
        EXPECT_EQ(shown(gm().totalTimeText), c.time);
        EXPECT_EQ(shown(gm().completeCoinsText), std::to_string(c.levelCoins));
        EXPECT_EQ(shown(gm().frontFlipCoinsText), std::to_string(c.flipCoins));
        EXPECT_EQ(shown(gm().totalTimeCoinsText), std::to_string(c.timeCoins));
        EXPECT_EQ(shown(gm().totalText), std::to_string(total));
        // The amount is checked three ways: as the text on the panel, as the result of payout()
        // and as the change in the stored balance. A change to the rates has to reach all three.
        EXPECT_EQ(ResultPanel::payout(c.level, c.flips, c.stars), total);
        EXPECT_EQ(coins(), before + total);
        EXPECT_FALSE(countObject()->activeSelf());
        EXPECT_TRUE(endMarker()->activeSelf());
        EXPECT_TRUE(active(gm().btnComplete));
        // The search includes inactive objects, so the lookup does not depend on whether the
        // reveal's object is switched on at this moment.
        auto* reveal = gm().LevelCompletepanel->getComponentInChildren<engine::StarReveal>(true);
        EXPECT_TRUE(reveal->enabled());
        EXPECT_EQ(reveal->starCount(), c.stars);
    }
}

// Stops the result in the middle of the first count to show that nothing is paid yet, then lets it
// finish and looks at which animator states were entered on the way.
TEST_F(ResultTest, CountsFireTheirTriggersAndPayOnlyAtTheEnd) {
    AdSdk::settings().interstitialFill = false;
    struct Case {
        int flips;
        bool flipTrigger;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0, false, "no flips: the flip count takes no frame and fires no \"_2\""},
        {2, true, "flips: \"_2\" fires while they count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = coins();
        // The entry counters keep growing from case to case, so a copy taken here is subtracted
        // later to get this case's entries alone.
        const std::map<std::string, int> statesBefore = countStates();
        // 3.5 s lies 0.3 s into the first count, which starts at 3.2 s. Changing the start or the
        // length of the counts means choosing this moment again.
        finish(4, 30, c.flips, 3.5f);
        EXPECT_TRUE(countObject()->activeSelf()) << "counting";
        EXPECT_EQ(coins(), before) << "nothing is stored before the count ends";
        EXPECT_FALSE(result().paid());
        run(kThroughButtons - 3.5f);
        // A state that has no entry in a map counts as entered zero times, so a state first
        // reached in this case still gives a correct difference.
        auto entered = [&](const std::string& state) {
            const auto now = countStates().find(state);
            const auto was = statesBefore.find(state);
            return (now == countStates().end() ? 0 : now->second) - (was == statesBefore.end() ? 0 : was->second);
        };
        EXPECT_GE(entered("One"), 1);
        EXPECT_EQ(entered("Two") > 0, c.flipTrigger);
        EXPECT_GE(entered("Three"), 1);
        EXPECT_TRUE(result().paid());
    }
}

// Two stored values follow different rules. "Levels" goes up when the finished level is the one
// just after it, and the stars of a level keep the higher of the old and new value. At 45 s level
// 4 earns two stars, so a stored 3 stays and a stored 1 becomes 2.
TEST_F(ResultTest, LevelsRaisedOnlyByTheHighestOpenLevelAndBestStarsKept) {
    AdSdk::settings().interstitialFill = false;
    struct Case {
        int storedLevels, level;
        int storedStars;
        float seconds;
        int levelsAfter, starsAfter;
        const char* name;
    };
    const std::vector<Case> cases = {
        {3, 4, 0, 10, 4, 3, "finishing level \"Levels\" + 1 opens the next"},
        {3, 2, 0, 10, 3, 3, "a replay of an earlier level leaves it"},
        {3, 3, 0, 10, 3, 3, "the highest finished level again: unchanged"},
        {0, 1, 0, 10, 1, 3, "the first finish of the game"},
        {4, 4, 3, 45, 4, 3, "fewer stars than stored: the best is kept"},
        {4, 4, 1, 45, 4, 2, "more stars than stored: stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are overwritten for each row, so no row depends on the progress an earlier
        // one stored.
        Prefs::setInt(StoredKeys::Levels, c.storedLevels);
        Prefs::setInt(StoredKeys::Star(c.level), c.storedStars);
        const int before = coins();
        finish(c.level, c.seconds, 0);
        EXPECT_EQ(Prefs::getInt(StoredKeys::Levels, 0), c.levelsAfter);
        EXPECT_EQ(Prefs::getInt(StoredKeys::Star(c.level), 0), c.starsAfter);
        // The payout follows the ride and not the stored best: with 3 stars stored and 2 earned on
        // level 4 it is 800 + 300 = 1100, not 1250.
        EXPECT_EQ(coins(), before + ResultPanel::payout(c.level, 0, GameManager::star)) << "paid for this ride's stars";
    }
}

TEST_F(ResultTest, LevelOneInterstitialCountersAndButtonsAfterTheAd) {
    struct Case {
        bool ready;
        int level;
        int shownAdded, missedAdded;
        const char* name;
    };
    const std::vector<Case> cases = {
        // An interstitial once loaded stays ready: the cases without one come first.
        {false, 1, 0, 1, "level 1 without one counts it missed"},
        {false, 2, 0, 0, "other levels count not even a miss"},
        {true, 1, 1, 0, "level 1 with an interstitial counts it shown"},
        {true, 2, 0, 0, "other levels count nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill setting has to be in place before the load is requested, and settleAds() lets
        // the request come to its result before the ride finishes.
        AdSdk::settings().interstitialFill = c.ready;
        AdsManager::Instance()->LoadInterstitialAds();
        settleAds();
        // The counters carry over from case to case, so only their growth during this finish is
        // compared.
        const int shownBefore = GameConfig::showInterlv1Complete();
        const int missedBefore = GameConfig::showInterlv1False();
        finish(c.level, 10, 0);
        EXPECT_EQ(GameConfig::showInterlv1Complete() - shownBefore, c.shownAdded);
        EXPECT_EQ(GameConfig::showInterlv1False() - missedBefore, c.missedAdded);
        EXPECT_EQ(active(gm().btnComplete), !c.ready) << "with an ad on screen the buttons wait for its close";
        // Without an ad there is nothing to close, and the buttons were already checked above.
        if (!c.ready) continue;
        EXPECT_EQ(AdSdk::overlay().kind, engine::AdOverlay::Kind::Interstitial);
        // Closing the ad is what lets the buttons routine go on. It also clears the screen for the
        // next case.
        AdSdk::pressClose();
        run(0.4f);
        EXPECT_TRUE(active(gm().btnComplete));
    }
}

// A failed show never sends a close, so the buttons must come by another way than in the test
// above. Otherwise the player would be stuck on the result without any button.
TEST_F(ResultTest, AnInterstitialThatFailsToShowStillBringsTheButtons) {
    AdSdk::settings().interstitialShowFails = true;
    finish(2, 10, 0, kThroughButtons + 0.5f);
    EXPECT_TRUE(active(gm().btnComplete));
}

// The routine first looks at whether the rate-us question was answered, then at the number of
// finishes, then at the bike. On a lent bike the count goes from 4 back to 3, so the next finish
// makes it 4 again and the offer comes up once more.
TEST_F(ResultTest, ButtonsRoutineOffersRateUsOrTryBike) {
    AdSdk::settings().interstitialFill = false;
    struct Case {
        int rates;
        int finishes; // "numberComplete", counted for this finish already
        int bike;     // bike 0 owned, bike 1 lent
        bool rateUs, tryBike;
        int finishesAfter;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0, 3, 0, true, false, 3, "not yet answered, third finish: the rate-us prompt"},
        {0, 8, 0, true, false, 8, "while unanswered the prompt wins over the offer"},
        {0, 2, 0, false, false, 2, "before the third finish nothing"},
        {1, 4, 0, false, true, 4, "answered, fourth finish on an owned bike: the try-bike offer"},
        {1, 8, 0, false, true, 8, "and every fourth one after"},
        {1, 5, 0, false, false, 5, "other finishes nothing"},
        {1, 4, 1, false, false, 3, "on a lent bike the offer falls due again next time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt(StoredKeys::Rates, c.rates);
        // Written as it stands after this finish. Calling endRide() directly does not raise it,
        // which is why a row that stores 3 still expects 3 at the end.
        Prefs::setInt(StoredKeys::numberComplete, c.finishes);
        startLevel(3, c.bike);
        GameManager::currentTimer = 50;
        gm().endRide(GameManager::RideEnding::Finish);
        gm().levelComplete();
        run(kThroughButtons);
        EXPECT_TRUE(active(gm().btnComplete));
        EXPECT_EQ(active(gm().ratesUsPanel), c.rateUs);
        EXPECT_EQ(active(gm().UnLockBikePanel), c.tryBike);
        EXPECT_EQ(Prefs::getInt(StoredKeys::numberComplete, 0), c.finishesAfter);
    }
}

// Each case tries the doubling once with its own outcome and then again with a video that runs to
// its end. Whatever the first try did, the balance must end exactly one total higher.
TEST_F(ResultTest, DoublingPaysTheTotalOnceMore) {
    AdSdk::settings().interstitialFill = false;
    struct Case {
        const char* name;
        bool watch;     // the video runs to its end before it is closed
        bool showFails; // the video never gets on screen
        bool doubled;
    };
    const std::vector<Case> cases = {
        {"watched to the end", true, false, true},
        {"closed early", false, false, false},
        {"failing to show", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSdk::settings().rewardedShowFails = c.showFails;
        AdsManager::Instance()->LoadRewardedAds();
        finish(4, 30, 0);
        // Created only after the finish and handed to the result, so the test can see whether a
        // paid doubling hides it.
        GameObject* x2Button = GameObject::create("X2Button");
        result().x2Button = x2Button;
        const int total = ResultPanel::payout(4, 0, 3);
        // Read after the normal payout, so any further growth comes from the doubling alone. The
        // total for level 4 with three stars and no flips is 800 + 450 = 1250.
        const int paid = coins();
        AdsManager* ads = AdsManager::Instance();
        result().X2CoinClick();
        result().X2CoinClick();
        EXPECT_EQ(ads->onRewardAdsComplete.size(), 1u) << "a second tap while the video is out subscribes nothing";
        // Only the watched case gives the video time to run. In the early-close case the close
        // comes straight away and no reward is due.
        if (c.watch) frames(60);
        AdSdk::pressClose();
        settleAds();
        EXPECT_EQ(result().doubled(), c.doubled);
        EXPECT_EQ(coins(), paid + (c.doubled ? total : 0));
        EXPECT_EQ(shown(gm().totalText), std::to_string(c.doubled ? 2 * total : total));
        EXPECT_EQ(active(gm().x2Panel), c.doubled);
        EXPECT_EQ(x2Button->activeSelf(), !c.doubled) << "the button goes once the doubling is paid";
        // Holds for all three outcomes: a time scale left changed by the video would slow or
        // freeze the rest of the game.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        if (c.doubled) {
            // Finds the text by position, as the third child of the panel's first child.
            // Reordering the panel's children breaks this lookup.
            EXPECT_EQ(gm().x2Panel->child(0)->child(2)->getComponent<engine::Text>()->text(), std::to_string(total));
        }
        // Whatever happened, a later video pays only what is still due.
        AdSdk::settings().rewardedShowFails = false;
        AdsManager::Instance()->LoadRewardedAds();
        settleAds();
        // After a paid doubling this click adds nothing; after a closed or failed video it pays
        // the 1250 still owed. Both paths end at the same balance.
        result().X2CoinClick();
        frames(60);
        AdSdk::pressClose();
        settleAds();
        EXPECT_EQ(coins(), paid + total) << "doubled exactly once";
        EXPECT_EQ(shown(gm().totalText), std::to_string(2 * total));
    }
}

TEST_F(ResultTest, DoublingBeforeThePayoutDoesNothing) {
    AdSdk::settings().interstitialFill = false;
    // At 4.0 s the counts, which start at 3.2 s and take about a second each, are still running,
    // so there is no paid total to double yet.
    finish(4, 30, 0, 4.0f);
    result().X2CoinClick();
    // The click has to be refused before it subscribes. A handler left waiting here could pay for
    // a video that was watched later.
    EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 0u);
    EXPECT_EQ(AdSdk::overlay().kind, engine::AdOverlay::Kind::None);
}

TEST_F(ResultTest, ASecondFinishReportShowsNothingMore) {
    AdSdk::settings().interstitialFill = false;
    const int before = coins();
    // Stops after one second, before the coin counts begin, so the repeated reports arrive while
    // the first result is still running.
    finish(4, 30, 0, 1.0f);
    gm().levelComplete();
    // The report is repeated at both entry points, the manager's and the panel's own, since each
    // must refuse a second run by itself or the ride would be paid twice.
    result().levelComplete();
    run(kThroughButtons);
    EXPECT_EQ(coins(), before + ResultPanel::payout(4, 0, 3));
}

TEST_F(ResultTest, AReloadedSceneLeavesNoHandlerOnTheAdsManager) {
    AdSdk::settings().interstitialFill = false;
    finish(4, 30, 0);
    result().X2CoinClick();
    // The ads manager outlives the scene while the result does not. A handler left on it after the
    // reload would call into a destroyed panel.
    AdsManager* ads = AdsManager::Instance();
    ASSERT_EQ(ads->onRewardAdsComplete.size(), 1u);
    gm().Buttonsargs("Retry");
    // Two frames give the reload time to replace the scene and the old result time to take its
    // handlers off.
    frames(2);
    EXPECT_EQ(ads->onRewardAdsComplete.size(), 0u);
    EXPECT_EQ(ads->onAdsShow.size(), 0u);
    EXPECT_EQ(ads->onAdsInterClose.size(), 0u);
}

} // namespace
} // namespace ending_test

namespace ending_test {
namespace {

// The bike is an index from 0, while the fallback text counts from 1: index 1 with an empty name
// reads as bike 2, and index 6 with a single name in the list reads as bike 7.
TEST(TryBikeOfferTextTest, NamesTheOfferedBikeOrItsNumber) {
    struct Case {
        std::vector<std::string> names;
        int bike;
        const char* expected;
        const char* name;
    };
    const std::vector<Case> cases = {
        {{}, 2, "Ride bike 3 in the next level", "no names: bikes count from 1"},
        {{"Scout", "Comet"}, 1, "Ride the Comet in the next level", "a named bike"},
        {{"Scout", ""}, 1, "Ride bike 2 in the next level", "an empty name reads as the number"},
        {{"Scout"}, 6, "Ride bike 7 in the next level", "past the list"},
    };
    for (const Case& c : cases) {
        TryBikeOfferText text;
        text.bikeNames = c.names;
        EXPECT_EQ(text.line(c.bike), c.expected) << c.name;
    }
}

} // namespace
} // namespace ending_test
