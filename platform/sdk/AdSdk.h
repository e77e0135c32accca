#pragma once
// The ad mediation stand-in: rewarded videos, interstitials and a bottom
// banner, with the event set a mediation SDK reports. Nothing goes to a
// network: fill, load delay and failures come from <data>/ads.json or from
// settings() (flags, tests). Events are delivered on the main thread, from
// update(), which SdkSystem calls once per frame with the frame's real time.
//
// On screen a rewarded video is a full-screen overlay with a countdown and a
// close button (closing before the countdown ends gives no reward); an
// interstitial is an overlay with a close button; the banner is a strip at the
// bottom. overlay() and bannerVisible() say what to draw.
#include "platform/sdk/SdkEvent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the stand-in does; the defaults serve every ad after a short load.
struct AdSettings {
    std::string appKey;                 // the application key; empty: the SDK cannot start
    bool rewardedFill = true;           // loads of rewarded videos find one
    bool interstitialFill = true;       // loads of interstitials find one (false: load failed)
    bool bannerFill = true;             // the banner load finds one
    double loadDelaySeconds = 1.0;      // real seconds from a load request to its answer
    double rewardedSeconds = 5.0;       // countdown of a rewarded video, real seconds
    double autoCloseSeconds = 1.0;      // an open ad closes itself this long after it may be closed; < 0: never
    bool rewardedShowFails = false;     // showing a rewarded video reports a failed show
    bool interstitialShowFails = false; // showing an interstitial reports a failed show
    std::string rewardedPlacement = "DefaultRewardedVideo"; // empty: the rewarded report carries no placement
};

struct AdError {
    int code = 0;
    std::string description;
};

/// What an open ad overlay shows.
struct AdOverlay {
    enum class Kind { None, Rewarded, Interstitial };
    Kind kind = Kind::None;
    double secondsLeft = 0; // rewarded countdown
    bool closeButton = false;
};

/// The notifications the game can register for.
struct AdSdkEvents {
    SdkEvent<bool> rewardedAvailabilityChanged;
    SdkEvent<> rewardedClosed;
    SdkEvent<AdError> rewardedShowFailed;
    SdkEvent<std::string> rewardedClicked;          // placement
    SdkEvent<> rewardedEnded;
    SdkEvent<> rewardedOpened;
    SdkEvent<std::optional<std::string>> rewardedRewarded; // placement, if any
    SdkEvent<> rewardedStarted;
    SdkEvent<> interstitialReady;
    SdkEvent<AdError> interstitialLoadFailed;
    SdkEvent<AdError> interstitialShowFailed;
    SdkEvent<> interstitialClosed;
    SdkEvent<> interstitialOpened;
    SdkEvent<> bannerLoaded;
    SdkEvent<AdError> bannerLoadFailed;
    SdkEvent<> bannerScreenPresented;
};

class AdSdk {
public:
    /// Reads <dataDir>/ads.json (a broken file: one log line, defaults).
    static void loadSettings(const std::filesystem::path& dataDir);
    /// The settings in use; tests change them directly.
    static AdSettings& settings();
    /// Changes settings from "name=value,name=value" (the names of ads.json; the --ads flag).
    /// A bad pair changes nothing and is described in `error`.
    static bool configure(const std::string& assignments, std::string& error);
    /// Checks "name=value,..." as configure() would read it, changing nothing (flags are checked
    /// before the run touches the data folder).
    static bool checkAssignments(const std::string& assignments, std::string& error);
    /// The mediation-settings resource: present only when ads.json exists (broken or not).
    static bool hasMediationSettings();
    /// Forgets every handler, ad and setting (a new run, tests).
    static void reset();

    static AdSdkEvents& events();

    static void setClientSideCallbacks(bool on);
    static std::string advertiserId();
    /// Writes the integration check to the log.
    static void validateIntegration();
    static std::string pluginVersion();
    /// Starts the SDK with the application key (never logged).
    static void init(const std::string& appKey);
    static bool isInitialized();
    /// How many times init ran (a second Init of the game shows here).
    static int initCount();

    static void loadRewardedVideo(const std::string& instanceId);
    static bool isRewardedVideoAvailable();
    static void showRewardedVideo();
    static void loadInterstitial();
    static bool isInterstitialReady();
    static void showInterstitial();
    static void loadBanner();
    static void displayBanner();
    static void hideBanner();
    static bool bannerVisible();

    /// The app went to the background (true) or came back (false).
    static void onApplicationPause(bool paused);
    /// Every pause flag passed in, in order (tests, dump).
    static const std::vector<bool>& pauseReports();

    /// The close button of the open overlay.
    static void pressClose();
    /// The player taps the open ad.
    static void pressAd();
    static AdOverlay overlay();

    /// Runs due loads, countdowns and automatic closes (main thread, once a frame).
    static void update(double realSeconds);
    /// How many load requests of each kind were made (tests).
    static int rewardedLoadRequests();
    static int interstitialLoadRequests();
};

} // namespace engine
