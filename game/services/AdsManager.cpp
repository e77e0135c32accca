/*
 * Passes the game's ad requests to the ad service and turns the service's events into calls on the
 * manager's callback lists. Init registers the handlers, starts the service and asks for the first
 * ads. A rewarded video stops the game clock when it opens; its close and its failed show both end
 * in finishRewarded, which reports what mRewardedVideoIsCompleted holds. Interstitials leave the
 * clock alone, and interstitialOpen_ tells a load failure whether one is still on screen.
 */
#include "game/services/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdSdk.h"

using engine::AdSdk;
using engine::Log;

namespace {
const char* boolText(bool value) { return value ? "True" : "False"; }
// The first moment of year 1, so that any real time compares as later.
constexpr engine::LocalDateTime kEarliestDateTime{1, 1, 1, 0, 0, 0};
} // namespace

void AdsManager::Init() {
    Log::info("AdsManager: ads start-up begun");
    AdSdk::setClientSideCallbacks(true);
    Log::info("AdsManager: advertiser id ", AdSdk::advertiserId());
    AdSdk::validateIntegration();
    Log::info("AdsManager: ad plug-in version ", AdSdk::pluginVersion());
    // Handlers go in before the service starts and before the first loads, so that no event from
    // either can arrive unheard.
    registerHandlers();
    if (AdSdk::hasMediationSettings()) {
        const std::string appKey = AdSdk::settings().appKey;
        // An empty key skips the start of the service with a warning; absent settings skip it
        // without one.
        if (appKey.empty()) {
            Log::warn("AdsManager: the ad service cannot be initialised without an application key (ads.json 'appKey')");
        } else {
            AdSdk::init(appKey);
        }
    }
    Log::info("AdsManager: ad service initialisation requested");
    lastAdTime = kEarliestDateTime;
    LoadRewardedAds();
    LoadInterstitialAds();
    LoadBanner();
}

void AdsManager::registerHandlers() {
    engine::AdSdkEvents& e = AdSdk::events();
    engine::Ref<AdsManager> self(this);
    // The service outlives any one manager: a handler of a manager that is gone does nothing.
    auto bind = [self](auto method) {
        // Taking any arguments lets one wrapper serve handlers with no argument, a bool, an error
        // or a placement.
        return [self, method](auto&&... args) {
            if (AdsManager* m = self.get()) (m->*method)(args...);
        };
    };
    e.rewardedAvailabilityChanged.add(bind(&AdsManager::OnRewardedVideoAvailabilityChanged));
    e.rewardedClosed.add(bind(&AdsManager::onRewardedVideoAdClosedEvent));
    e.rewardedShowFailed.add(bind(&AdsManager::OnRewardedVideoAdShowFailed));
    e.rewardedClicked.add(bind(&AdsManager::OnRewardedVideoAdClicked));
    e.rewardedEnded.add(bind(&AdsManager::OnRewardedVideoAdEnded));
    e.rewardedOpened.add(bind(&AdsManager::OnRewardedVideoAdOpened));
    e.rewardedRewarded.add(bind(&AdsManager::OnRewardedVideoAdRewarded));
    e.rewardedStarted.add(bind(&AdsManager::OnRewardedVideoAdStarted));
    e.interstitialLoadFailed.add(bind(&AdsManager::InterstitialAdLoadFailedEvent));
    e.interstitialShowFailed.add(bind(&AdsManager::InterstitialAdShowFailedEvent));
    e.interstitialClosed.add(bind(&AdsManager::OnInterstitialAdClosed));
    e.interstitialOpened.add(bind(&AdsManager::OnInterstitialAdOpen));
    e.bannerScreenPresented.add(bind(&AdsManager::OnBannerDisplay));
}

void AdsManager::LoadRewardedAds() { AdSdk::loadRewardedVideo(REWARDED_INSTANCE_ID); }
void AdsManager::LoadInterstitialAds() { AdSdk::loadInterstitial(); }
void AdsManager::LoadBanner() { AdSdk::loadBanner(); }

void AdsManager::ShowBanner() {
    Log::info("before show banner");
    AdSdk::displayBanner();
    Log::info("after show banner");
}

void AdsManager::HideBanner() { AdSdk::hideBanner(); }

bool AdsManager::IsRewardedAvailable() {
    Log::info("IsRewardedAvailable:", boolText(AdSdk::isRewardedVideoAvailable()));
    return AdSdk::isRewardedVideoAvailable();
}

bool AdsManager::IsInterstitialAvailable() { return AdSdk::isInterstitialReady(); }
bool AdsManager::IsDurationBetweenAdsPassed() { return true; }

void AdsManager::ShowRewarded() {
    if (IsRewardedAvailable()) {
        AdSdk::showRewardedVideo();
    } else {
        // Only asks for a video: onRewardAdsComplete is not raised here, so its registrations stay
        // in the list.
        LoadRewardedAds();
    }
}

void AdsManager::ShowInterstitial() {
    Log::info("Call ShowInterstitial");
    if (IsInterstitialAvailable()) {
        AdSdk::showInterstitial();
    } else {
        LoadInterstitialAds();
        // Nothing will open, so nothing would ever close: whoever waits goes on now.
        releaseInterstitialWaiters();
    }
}

// Raises the list that an opening ad raises, but shows no ad and leaves the clock running.
// OpenGameSound is its counterpart on the closing list.
void AdsManager::MuteGameSound() { onAdsShow.raise(); }
void AdsManager::OpenGameSound() { onAdsClose.raise(); }

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
    Log::info("RewardedVideoAvailabilityChangedEvent...:", boolText(available));
    onRewardLoadEvent.raise(available);
}

void AdsManager::onRewardedVideoAdClosedEvent() {
    // The clock restarts before finishRewarded, so the handlers it calls already run with game
    // time moving.
    engine::Time::setTimeScale(1);
    Log::info("onRewardedVideoAdShow Closed Event...");
    finishRewarded();
}

void AdsManager::OnRewardedVideoAdShowFailed(const engine::AdError&) {
    Log::info("onRewardedVideoAdShow Failed Event...");
    // Cleared first because finishRewarded passes this flag on: a failed show must report false.
    mRewardedVideoIsCompleted = false;
    // No close will follow a failed show: end the video here, or the clock
    // stays at 0 and every waiting handler waits forever.
    engine::Time::setTimeScale(1);
    finishRewarded();
}

void AdsManager::finishRewarded() {
    // The flag is raised before it is reset, or every handler would hear false. Clearing the list
    // afterwards makes a registration good for one video; a handler that wants the next result has
    // to register again. onAdsClose comes last, after the result has been delivered.
    onRewardAdsComplete.raise(mRewardedVideoIsCompleted);
    mRewardedVideoIsCompleted = false;
    onRewardAdsComplete.clear();
    LoadRewardedAds();
    onAdsClose.raise();
}

void AdsManager::OnRewardedVideoAdClicked(const std::string&) { Log::info("Reward click........"); }
void AdsManager::OnRewardedVideoAdEnded() { Log::info("Reward video end........"); }

void AdsManager::OnRewardedVideoAdOpened() {
    engine::Time::setTimeScale(0);
    // Each video starts as not completed. Opened, rewarded with a placement, then closed reports
    // true; opened and closed without a reward reports false.
    mRewardedVideoIsCompleted = false;
    onAdsShow.raise();
}

void AdsManager::OnRewardedVideoAdRewarded(const std::optional<std::string>& placement) {
    // A reward event without a placement leaves the flag as it was, so it does not count as
    // completion.
    if (placement) mRewardedVideoIsCompleted = true;
}

void AdsManager::OnRewardedVideoAdStarted() { mRewardedVideoIsCompleted = false; }

void AdsManager::InterstitialAdLoadFailedEvent(const engine::AdError&) {
    // A load failing while an interstitial is on screen must not cut that one's waiters short.
    if (!interstitialOpen_) releaseInterstitialWaiters();
}

void AdsManager::InterstitialAdShowFailedEvent(const engine::AdError&) {
    interstitialOpen_ = false;
    releaseInterstitialWaiters();
}

// Unlike onRewardAdsComplete, this list is not cleared: a handler stays registered until it is
// removed, and is called again at the next close or failure.
void AdsManager::releaseInterstitialWaiters() { onAdsInterClose.raise(); }

void AdsManager::OnInterstitialAdClosed() {
    // Lowered before the next load is requested, since InterstitialAdLoadFailedEvent ignores
    // failures while the flag is true.
    interstitialOpen_ = false;
    onAdsInterClose.raise();
    LoadInterstitialAds();
    onAdsClose.raise();
}

void AdsManager::OnInterstitialAdOpen() {
    interstitialOpen_ = true;
    onAdsShow.raise();
}

void AdsManager::OnBannerDisplay() { HideBanner(); }
