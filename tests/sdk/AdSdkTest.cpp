// The ad stand-in's event sequences, as the ads manager relies on them.
#include "platform/core/Log.h"
#include "platform/sdk/AdSdk.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks the order in which the ad SDK raises its events, without engine or screen. SetUp hooks
// handlers that append a short word to `seen`; a test then loads, shows or closes an ad, moves the
// SDK's time on with run() and compares the list. Tests clear `seen` between phases so that each
// comparison covers one phase. The SDK must be initialised before a load does anything, and its
// state is static, so it is reset around each test.
class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        AdSdk::reset();
        // Three different lengths, so that a test can stop between the stages: loaded after 0.5 s,
        // rewarded after 2 s on screen, closed 1 s after that.
        AdSdk::settings().loadDelaySeconds = 0.5;
        AdSdk::settings().rewardedSeconds = 2;
        AdSdk::settings().autoCloseSeconds = 1;
        AdSdkEvents& e = AdSdk::events();
        e.rewardedAvailabilityChanged.add([this](bool a) { seen.push_back(a ? "available" : "unavailable"); });
        e.rewardedOpened.add([this] { seen.push_back("opened"); });
        e.rewardedStarted.add([this] { seen.push_back("started"); });
        e.rewardedRewarded.add([this](std::optional<std::string> p) { seen.push_back("rewarded:" + p.value_or("-")); });
        e.rewardedEnded.add([this] { seen.push_back("ended"); });
        e.rewardedClosed.add([this] { seen.push_back("closed"); });
        e.rewardedShowFailed.add([this](AdError) { seen.push_back("showFailed"); });
        e.interstitialReady.add([this] { seen.push_back("interReady"); });
        e.interstitialLoadFailed.add([this](AdError) { seen.push_back("interLoadFailed"); });
        e.interstitialOpened.add([this] { seen.push_back("interOpened"); });
        e.interstitialClosed.add([this] { seen.push_back("interClosed"); });
        e.interstitialShowFailed.add([this](AdError) { seen.push_back("interShowFailed"); });
    }
    void TearDown() override { AdSdk::reset(); }
    void run(double seconds, double step = 0.1) {
        // The small tolerance keeps rounding from adding a step. Ten additions of 0.1 give
        // 0.9999999999999999, which is below 1, so run(1) would otherwise make eleven updates.
        for (double t = 0; t < seconds - 1e-9; t += step) AdSdk::update(step);
    }
    std::vector<std::string> seen;
};

using Events = std::vector<std::string>;

TEST_F(AdSdkTest, NothingLoadsBeforeInit) {
    AdSdk::loadRewardedVideo("0");
    AdSdk::loadInterstitial();
    run(2);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(AdSdk::isRewardedVideoAvailable());
}

TEST_F(AdSdkTest, RewardedVideoRunsItsCountdownThenClosesItself) {
    AdSdk::init("key");
    AdSdk::loadRewardedVideo("0");
    // Stops at 0.4 s, short of the 0.5 s load delay; the next run reaches 0.6 s and crosses it.
    run(0.4);
    EXPECT_TRUE(seen.empty()) << "the load takes its delay";
    run(0.2);
    EXPECT_EQ(seen, Events{"available"});
    seen.clear();
    AdSdk::showRewardedVideo();
    run(0.1);
    EXPECT_EQ(AdSdk::overlay().kind, AdOverlay::Kind::Rewarded);
    EXPECT_TRUE(AdSdk::overlay().closeButton);
    // With the 0.1 s above this makes 2.1 s, past the 2 s countdown. The next 1.1 s brings it to
    // 3.2 s, past the automatic close at about 3 s.
    run(2.0);
    run(1.1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. "unavailable" comes first because showing the video uses up the loaded one.
    EXPECT_EQ(seen, (Events{"unavailable", "opened", "started", "rewarded:DefaultRewardedVideo", "ended", "closed"}));
    EXPECT_EQ(AdSdk::overlay().kind, AdOverlay::Kind::None);
}

TEST_F(AdSdkTest, EarlyCloseAndFailuresReportWhatTheyShould) {
    struct Case {
        const char* name;
        std::function<void()> configure;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"closed early", [] {}, {"unavailable", "opened", "started", "closed"}},
        {"show fails", [] { AdSdk::settings().rewardedShowFails = true; }, {"showFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSdk::init("key");
        AdSdk::loadRewardedVideo("0");
        run(1);
        seen.clear();
        // Applied after the load has succeeded, so the failure belongs to the show alone. The
        // video is not used up then, which is why "unavailable" is absent from that case.
        c.configure();
        AdSdk::showRewardedVideo();
        run(0.5);
        AdSdk::pressClose();
        // Longer than the 1.5 s left of the countdown plus the 1 s to the automatic close, so a
        // reward or a second close that came late would still be caught. In the failing case
        // pressClose() has no ad to close and must add no event.
        run(3);
        EXPECT_EQ(seen, c.expected);
        seen.clear();
        // Settings last from one case to the next, as the loop does not reset the SDK.
        AdSdk::settings().rewardedShowFails = false;
    }
}

TEST_F(AdSdkTest, InterstitialReadyOpenCloseAndNoFill) {
    AdSdk::init("key");
    AdSdk::loadInterstitial();
    run(1);
    ASSERT_TRUE(AdSdk::isInterstitialReady());
    AdSdk::showInterstitial();
    run(2);
    EXPECT_EQ(seen, (Events{"interReady", "interOpened", "interClosed"}));
    seen.clear();
    // With no fill the load ends in a failure, and showing afterwards reports a second one of its
    // own instead of staying silent.
    AdSdk::settings().interstitialFill = false;
    AdSdk::loadInterstitial();
    run(1);
    AdSdk::showInterstitial();
    run(0.1);
    EXPECT_EQ(seen, (Events{"interLoadFailed", "interShowFailed"}));
}

TEST_F(AdSdkTest, FlagAssignmentsChangeOnlyWhatTheyNameAndRefuseBadOnes) {
    struct Case {
        const char* assignments;
        bool accepted;
        const char* error; // part of the message when refused
    };
    const Case cases[] = {
        {"rewardedFill=false,loadDelaySeconds=0", true, ""},
        {"rewardedPlacement=", true, ""},
        {"rewardedFill=maybe", false, "see the log"},
        {"fill=false", false, "unknown ads option 'fill'"},
        {"loadDelaySeconds", false, "is not name=value"},
        {"loadDelaySeconds=-1", false, "see the log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignments);
        // Each case starts from the defaults, where rewardedFill is true. That is what lets the
        // check below notice a refused option that was applied anyway.
        AdSdk::reset();
        AdSdk::settings().appKey = "kept";
        std::string error;
        EXPECT_EQ(AdSdk::configure(c.assignments, error), c.accepted);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(AdSdk::settings().appKey, "kept");
        if (!c.accepted) {
            EXPECT_TRUE(AdSdk::settings().rewardedFill) << "a refused option changes nothing";
        }
    }
    std::string error;
    // Several assignments in one string, separated by commas, must all take effect in a single
    // call.
    ASSERT_TRUE(AdSdk::configure("rewardedFill=false,loadDelaySeconds=0,rewardedPlacement=", error));
    EXPECT_FALSE(AdSdk::settings().rewardedFill);
    EXPECT_EQ(AdSdk::settings().loadDelaySeconds, 0.0);
    EXPECT_EQ(AdSdk::settings().rewardedPlacement, "");
}

} // namespace
