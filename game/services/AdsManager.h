#pragma once
// The one way the game uses the ad mediation service: rewarded videos,
// interstitials and the banner, through five callback lists of its own. It
// stops the game clock while a rewarded video is open and asks for the next
// ad after each one closes. Every handler runs on the main thread.
#include "game/services/CallbackList.h"
#include "game/services/Singleton.h"
#include "platform/device/DateTime.h"

#include <optional>
#include <string>

namespace engine {
struct AdError;
}

class AdsManager : public Singleton<AdsManager> {
public:
    static inline std::string REWARDED_INSTANCE_ID = "0";
    bool mRewardedVideoIsCompleted = false;
    CallbackList<bool> onRewardLoadEvent;
    CallbackList<bool> onRewardAdsComplete;
    CallbackList<> onAdsShow;
    CallbackList<> onAdsClose;
    CallbackList<> onAdsInterClose;
    engine::LocalDateTime lastAdTime;

    /// Registers with the ad service, starts it and loads the first ads.
    void Init();
    void LoadRewardedAds();
    void LoadInterstitialAds();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    /// Asks the service twice and returns the second answer.
    bool IsRewardedAvailable();
    bool IsInterstitialAvailable();
    /// Always true (no pacing between ads).
    bool IsDurationBetweenAdsPassed();
    /// Shows the rewarded video if one is available, else asks for one.
    void ShowRewarded();
    /// Shows the interstitial if one is ready, else asks for one and releases whoever waits for its close.
    void ShowInterstitial();
    void MuteGameSound();
    void OpenGameSound();

private:
    void registerHandlers();
    void OnRewardedVideoAvailabilityChanged(bool available);
    void onRewardedVideoAdClosedEvent();
    void OnRewardedVideoAdShowFailed(const engine::AdError& error);
    void OnRewardedVideoAdClicked(const std::string& placement);
    void OnRewardedVideoAdEnded();
    void OnRewardedVideoAdOpened();
    void OnRewardedVideoAdRewarded(const std::optional<std::string>& placement);
    void OnRewardedVideoAdStarted();
    void InterstitialAdLoadFailedEvent(const engine::AdError& error);
    void InterstitialAdShowFailedEvent(const engine::AdError& error);
    void OnInterstitialAdClosed();
    void OnInterstitialAdOpen();
    void OnBannerDisplay();

    /// Ends a rewarded video: clock back on, every waiting handler told once, the next video asked for.
    void finishRewarded();
    /// Lets every caller waiting for an interstitial's close go on.
    void releaseInterstitialWaiters();

    bool interstitialOpen_ = false;
};
