// The ads manager on the ad stand-in: the singleton, rewarded videos and
// interstitials from request to close, and the failed shows that must not
// leave a caller waiting.
#include "GameFixture.h"

#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdSdk.h"

#include <optional>

using namespace engine;
using game_test::GameFixture;

namespace {

// A caller of the rewarded protocol: removes itself first, then records what it got.
class RewardCaller : public Component {
public:
    // Each call adds one entry, so comparing the whole vector with {true} checks both the value
    // and that the report came exactly once. The removal happens while the manager is still
    // reporting, so the handler list has to cope with shrinking during a run.
    void OnAdsComplete(bool completed) {
        AdsManager::Instance()->onRewardAdsComplete.remove(this, &RewardCaller::OnAdsComplete);
        received.push_back(completed);
    }
    std::vector<bool> received;
};

// A caller waiting for an interstitial's close; notes how many loads were asked for by then.
class InterWaiter : public Component {
public:
    void OnAdsInterClose() {
        AdsManager::Instance()->onAdsInterClose.remove(this, &InterWaiter::OnAdsInterClose);
        ++released;
        // Recorded inside the callback, because by the next frame the manager may already have
        // asked for another interstitial and the order could no longer be told.
        loadsSeen = AdSdk::interstitialLoadRequests();
    }
    int released = 0;
    // Stays at -1 until the first release, which no real request count can equal.
    int loadsSeen = -1;
};

class AdsManagerTest : public GameFixture {
protected:
    // With no load delay a requested ad is ready within a few frames, and the tests end each open
    // ad themselves through pressClose.
    void SetUp() override {
        GameFixture::SetUp();
        AdSdk::settings().appKey = "test-app-key";
        AdSdk::settings().loadDelaySeconds = 0;
        AdSdk::settings().rewardedSeconds = 0.5;
        AdSdk::settings().autoCloseSeconds = -1;
    }
    /// Starts the manager with the stand-in's mediation settings present and lets the first loads finish.
    AdsManager* startAds() {
        // The settings resource has to exist before Init, which leaves the SDK uninitialised when
        // there is no ads.json.
        writeSettingsResource();
        AdsManager* ads = AdsManager::Instance();
        ads->Init();
        frames(2);
        return ads;
    }
    // Loading ads.json overwrites the SDK settings, so the current ones are copied first and put
    // back afterwards with just the key taken from the file. That lets a test set, say,
    // rewardedFill to false before startAds and still have it in force for the first load.
    void writeSettingsResource() {
        const AdSettings wanted = AdSdk::settings();
        game_test::writeText(folder.path() / "ads.json", R"({"appKey": "from-file"})");
        AdSdk::loadSettings(folder.path());
        const std::string key = AdSdk::settings().appKey;
        AdSdk::settings() = wanted;
        AdSdk::settings().appKey = key;
    }
    RewardCaller* caller(const char* name) { return GameObject::create(name)->addComponent<RewardCaller>(); }
    /// The caller's side of the rewarded protocol.
    void requestVideo(AdsManager* ads, RewardCaller* who) {
        // A failed ASSERT leaves just this helper, not the calling test: the handler is then not
        // registered and no video is shown, so the caller's later expectations fail as well.
        ASSERT_TRUE(ads->IsRewardedAvailable());
        ads->onRewardAdsComplete.add(who, &RewardCaller::OnAdsComplete);
        ads->ShowRewarded();
    }
};

TEST_F(AdsManagerTest, FirstInstanceMakesManagersObjectThatSurvivesSceneLoads) {
    SceneManager::addScene("A", [](Scene&) { GameObject::create("A"); });
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(GameObject::find("_Managers/AdsManager"), nullptr);
    EXPECT_EQ(GameObject::find("_Managers/AdsManager")->getComponent<AdsManager>(), first);
    SceneManager::loadScene(0);
    frames(1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_NE(GameObject::find("_Managers/AdsManager"), nullptr);
}

// Initialize runs each time Instance has to look the instance up, and only then.
class Probe : public Singleton<Probe> {
public:
    // Static, so the count outlives each Probe object and can show that a second one was
    // initialised.
    static inline int initializeCalls = 0;

protected:
    void Initialize() override { ++initializeCalls; }
};

// Two Instance calls in a row give one Initialize; after Destroy and a frame the next call gives
// the second. The new pointer is checked only for null, since a new object may land at the old
// address.
TEST_F(AdsManagerTest, InstanceLooksUpOnceAndAgainAfterDestroy) {
    Probe::initializeCalls = 0;
    Probe* first = Probe::Instance();
    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(Probe::initializeCalls, 1);
    first->Destroy();
    frames(1);
    EXPECT_EQ(GameObject::find("_Managers/Probe"), nullptr);
    EXPECT_NE(Probe::Instance(), nullptr);
    EXPECT_EQ(Probe::initializeCalls, 2);
}

TEST_F(AdsManagerTest, MissingKeyOrMissingSettingsMeansNoInitialisation) {
    struct Case {
        const char* file; // nullptr: no ads.json at all
        bool initialised;
        bool warned;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, false, false, "no settings resource: silently not started"},
        {R"({"appKey": ""})", false, true, "empty key: a warning"},
        {R"({"appKey": "k-123"})", true, false, "a key: started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round expects exactly one rewarded load request, so the counters must start again
        // from zero.
        AdSdk::reset();
        Log::clear();
        // Takes away the previous round's file, so that the row with nullptr really has none;
        // removing a file that is not there is no error.
        std::filesystem::remove(folder.path() / "ads.json");
        if (c.file) game_test::writeText(folder.path() / "ads.json", c.file);
        AdSdk::loadSettings(folder.path());
        AdsManager::Instance()->Init();
        EXPECT_EQ(AdSdk::isInitialized(), c.initialised);
        EXPECT_EQ(Log::contains("without an application key"), c.warned);
        EXPECT_FALSE(Log::contains("k-123")) << "the key is never logged";
        EXPECT_EQ(AdSdk::rewardedLoadRequests(), 1) << "the rest of Init still runs";
    }
}

// The third row waits out the countdown just like the first and still expects false, so time
// watched does not decide the reward by itself.
TEST_F(AdsManagerTest, RewardedVideoEndsOnceForEveryHandler) {
    struct Case {
        const char* name;
        std::function<void()> configure;
        bool closeEarly;
        bool expected;
    };
    const Case cases[] = {
        {"watched to the end", [] {}, false, true},
        {"closed before the countdown ends", [] {}, true, false},
        {"rewarded report without a placement", [] { AdSdk::settings().rewardedPlacement = ""; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsManager* ads = startAds();
        c.configure();
        RewardCaller* a = caller("A");
        RewardCaller* b = caller("B");
        // B is registered before A and removes itself when called; A must still get its report
        // although the list changes under the loop.
        ads->onRewardAdsComplete.add(b, &RewardCaller::OnAdsComplete); // waiting from an earlier request
        requestVideo(ads, a);
        frames(1);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the game clock stops while the video is open";
        if (!c.closeEarly) frames(40); // past the 0.5 s countdown (real time runs at time scale 0)
        // Read before the close, because the close itself asks for the next video.
        const int loadsBeforeClose = AdSdk::rewardedLoadRequests();
        AdSdk::pressClose();
        frames(1);
        EXPECT_EQ(a->received, std::vector<bool>{c.expected});
        EXPECT_EQ(b->received, std::vector<bool>{c.expected});
        EXPECT_EQ(ads->onRewardAdsComplete.size(), 0u);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(ads->mRewardedVideoIsCompleted);
        EXPECT_EQ(AdSdk::rewardedLoadRequests(), loadsBeforeClose + 1) << "the next video is requested";
        AdSdk::reset();
        // Replaces the whole struct, so a setting changed by one row does not reach the next. The
        // values go by position and must follow the field order of AdSettings; the last three
        // repeat those from SetUp.
        AdSdk::settings() = {"k", true, true, true, 0, 0.5, -1};
    }
}

TEST_F(AdsManagerTest, RegistrationsAreDroppedAtCloseEvenWithoutSelfRemoval) {
    AdsManager* ads = startAds();
    struct Sticky : Component {
        void OnAdsComplete(bool value) { received.push_back(value); }
        std::vector<bool> received;
    };
    auto* sticky = GameObject::create("Sticky")->addComponent<Sticky>();
    ads->onRewardAdsComplete.add(sticky, &Sticky::OnAdsComplete);
    ads->ShowRewarded();
    frames(40);
    AdSdk::pressClose();
    // Gives the video requested at the close time to load, otherwise the second ShowRewarded would
    // have nothing to show.
    frames(60);
    ads->ShowRewarded();
    frames(1);
    // Closed after a single frame, well short of the 0.5 s countdown, this video would report
    // false; a handler still registered would end with {true, false}.
    AdSdk::pressClose();
    frames(1);
    EXPECT_EQ(sticky->received, std::vector<bool>{true}) << "a second video reports nothing to the dropped handler";
}

TEST_F(AdsManagerTest, FailedRewardedShowEndsLikeAVideoClosedWithoutReward) {
    AdsManager* ads = startAds();
    // Only the show fails: the load has succeeded, which requestVideo asserts before it registers
    // its caller.
    AdSdk::settings().rewardedShowFails = true;
    RewardCaller* a = caller("A");
    RewardCaller* b = caller("B");
    ads->onRewardAdsComplete.add(b, &RewardCaller::OnAdsComplete);
    requestVideo(ads, a);
    // Stopped after the request but before the frame that delivers the failure, so it is the
    // failure handling that has to bring the scale back to 1.
    Time::setTimeScale(0); // the revive flow stops the clock right after ShowRewarded
    frames(1);
    EXPECT_TRUE(Log::contains("onRewardedVideoAdShow Failed Event..."));
    EXPECT_EQ(a->received, std::vector<bool>{false});
    EXPECT_EQ(b->received, std::vector<bool>{false});
    EXPECT_EQ(ads->onRewardAdsComplete.size(), 0u);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the game does not stay frozen";
}

TEST_F(AdsManagerTest, ShowRewardedWithNothingAvailableOnlyRequestsALoad) {
    // Set before startAds, so the very first load already comes back empty.
    AdSdk::settings().rewardedFill = false;
    AdsManager* ads = startAds();
    RewardCaller* a = caller("A");
    ads->onRewardAdsComplete.add(a, &RewardCaller::OnAdsComplete);
    const int loads = AdSdk::rewardedLoadRequests();
    ads->ShowRewarded();
    frames(10);
    EXPECT_EQ(AdSdk::rewardedLoadRequests(), loads + 1);
    // The registered handler hears nothing at all here, not even false. Callers therefore have to
    // ask IsRewardedAvailable first, as requestVideo does, or they would wait for a report that
    // does not come.
    EXPECT_TRUE(a->received.empty());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, HandlerOfADestroyedCallerIsSkipped) {
    AdsManager* ads = startAds();
    RewardCaller* gone = caller("Gone");
    ads->onRewardAdsComplete.add(gone, &RewardCaller::OnAdsComplete);
    // The registration outlives its component, which can no longer remove itself; the manager has
    // to skip it when reporting and drop it at the close.
    destroy(gone->gameObject());
    frames(1);
    ads->ShowRewarded();
    frames(40);
    AdSdk::pressClose();
    frames(1); // reaching here without a crash is the point
    EXPECT_EQ(ads->onRewardAdsComplete.size(), 0u);
}

TEST_F(AdsManagerTest, InterstitialCloseAndFailuresReleaseTheirWaiter) {
    struct Case {
        const char* name;
        bool fill;
        bool showFails;
        bool opens;
    };
    const Case cases[] = {
        {"shown and closed", true, false, true},
        {"show failed", true, true, false},
        {"nothing loaded (load failed)", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set before startAds because the first load runs in there, and the fill
        // flag decides whether that load succeeds.
        AdSdk::settings().interstitialFill = c.fill;
        AdSdk::settings().interstitialShowFails = c.showFails;
        AdsManager* ads = startAds();
        auto* waiter = GameObject::create("Waiter")->addComponent<InterWaiter>();
        // The start-game flow: wait for the close, then ask for the interstitial.
        ads->onAdsInterClose.add(waiter, &InterWaiter::OnAdsInterClose);
        // Counted after the first loads and before the show, so an equal loadsSeen proves that the
        // waiter was released ahead of the follow-up request.
        const int loadsBefore = AdSdk::interstitialLoadRequests();
        ads->ShowInterstitial();
        // One frame is enough for a failed show or an empty slot to release the waiter; those two
        // rows never press close.
        frames(1);
        EXPECT_EQ(AdSdk::overlay().kind == AdOverlay::Kind::Interstitial, c.opens);
        if (c.opens) {
            EXPECT_EQ(waiter->released, 0) << "waits while the interstitial is open";
            AdSdk::pressClose();
            frames(1);
            EXPECT_EQ(waiter->loadsSeen, loadsBefore) << "released before the next interstitial is requested";
        }
        EXPECT_EQ(waiter->released, 1);
        // Extra frames would bring out a second release, for instance from a failure reported
        // again after the waiter was let go.
        frames(5);
        EXPECT_EQ(waiter->released, 1) << "released once";
        AdSdk::reset();
        AdSdk::settings() = {"k", true, true, true, 0, 0.5, -1};
    }
}

TEST_F(AdsManagerTest, BannerShowsAndHidesItselfWhenItPresentsAFullScreen) {
    AdsManager* ads = startAds();
    ads->ShowBanner();
    EXPECT_TRUE(AdSdk::bannerVisible());
    EXPECT_TRUE(Log::contains("before show banner"));
    EXPECT_TRUE(Log::contains("after show banner"));
    // Pressing the banner makes it present a full screen; the hiding is checked after the next
    // frame.
    AdSdk::pressAd();
    frames(1);
    EXPECT_FALSE(AdSdk::bannerVisible());
}

} // namespace
