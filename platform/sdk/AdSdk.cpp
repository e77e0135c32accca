/*
 * Serves rewarded videos, interstitials and a banner from local settings and reports their
 * progress as events. Load and show calls change one shared AdState and queue an action; update()
 * moves the clock, ticks the open overlay and then runs what is due, so events are raised from
 * inside update() and not from the call that caused them. Loads get no answer until init() has
 * received a non-empty key. A load fills a slot, a show empties it and opens the single overlay,
 * which must close before another ad can open. The state has no lock, so the calls belong on one
 * thread.
 */
#include "platform/sdk/AdSdk.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/sdk/SettingsFile.h"

#include <algorithm>
#include <sstream>
#include <functional>

namespace engine {

namespace {
constexpr const char* kSettingsFile = "ads.json";
constexpr const char* kPluginVersion = "flipline-ads-standin 1.0";
constexpr double kMaxSeconds = 3600.0;

// An action and the earliest time, on the AdState::now clock, at which it may run.
struct Scheduled {
    double due;
    std::function<void()> action;
};

struct AdState {
    AdSettings settings;
    bool hasSettingsResource = false;
    AdSdkEvents events;
    bool clientSideCallbacks = false;
    bool initialized = false;
    int initCount = 0;
    double now = 0;
    std::vector<Scheduled> scheduled;
    bool rewardedAvailable = false;
    // Set from an accepted load until its answer; with the available flag it keeps at most one
    // rewarded load in flight.
    bool rewardedLoading = false;
    bool interstitialReady = false;
    bool interstitialLoading = false;
    bool bannerLoaded = false;
    bool bannerShown = false;
    AdOverlay overlay;
    // True once the current video's countdown has reached zero, so one show grants at most one
    // reward; the next show clears it.
    bool rewardGranted = false;
    // Seconds until the open overlay closes itself. Negative means no such countdown: no overlay
    // is open, a rewarded video is still playing, or autoCloseSeconds is below zero.
    double autoCloseLeft = -1;
    std::vector<bool> pauses;
    int rewardedLoads = 0;
    int interstitialLoads = 0;
};

AdState& ads() {
    static AdState state;
    return state;
}

// With now at 12.5 and a delay of 1.0 the action is due at 13.5. A delay of 0 means the next
// update() for callers outside it and for event handlers, but the same update() for tickOverlay,
// which runs before the due actions are collected.
void schedule(double delay, std::function<void()> action) { ads().scheduled.push_back({ads().now + delay, std::move(action)}); }

// Used for both ads.json and the option string. A new setting must also be added to the `known`
// list in readAssignments, or the option string rejects its name.
void readSettings(SettingsFile& file, AdSettings& s) {
    file.readString("appKey", s.appKey);
    file.readBool("rewardedFill", s.rewardedFill);
    file.readBool("interstitialFill", s.interstitialFill);
    file.readBool("bannerFill", s.bannerFill);
    file.readNumber("loadDelaySeconds", s.loadDelaySeconds, 0, kMaxSeconds);
    file.readNumber("rewardedSeconds", s.rewardedSeconds, 0, kMaxSeconds);
    // The lower bound is -1 and not 0 because a negative value means that ads never close by
    // themselves.
    file.readNumber("autoCloseSeconds", s.autoCloseSeconds, -1, kMaxSeconds);
    file.readBool("rewardedShowFails", s.rewardedShowFails);
    file.readBool("interstitialShowFails", s.interstitialShowFails);
    file.readString("rewardedPlacement", s.rewardedPlacement);
}

void closeOverlay() {
    AdState& a = ads();
    // Copied before the overlay is cleared: by the time the queued action runs, the overlay is
    // empty or may already show another ad.
    const AdOverlay::Kind kind = a.overlay.kind;
    a.overlay = {};
    a.autoCloseLeft = -1;
    schedule(0, [kind] {
        if (kind == AdOverlay::Kind::Rewarded) ads().events.rewardedClosed.raise();
        if (kind == AdOverlay::Kind::Interstitial) ads().events.interstitialClosed.raise();
    });
}

// A rewarded video has two phases: the countdown to the reward, then the wait for the automatic
// close. With rewardedSeconds 5, autoCloseSeconds 1 and ticks of 0.5, the tenth tick grants the
// reward and the twelfth closes the overlay. An interstitial has only the second phase.
void tickOverlay(double seconds) {
    AdState& a = ads();
    if (a.overlay.kind == AdOverlay::Kind::Rewarded && !a.rewardGranted) {
        a.overlay.secondsLeft = std::max(0.0, a.overlay.secondsLeft - seconds);
        if (a.overlay.secondsLeft > 0) return;
        a.rewardGranted = true;
        // The automatic close is armed only now, so a video cannot close itself before its reward
        // is granted.
        a.autoCloseLeft = a.settings.autoCloseSeconds;
        const std::string placement = a.settings.rewardedPlacement;
        schedule(0, [placement] {
            ads().events.rewardedRewarded.raise(placement.empty() ? std::nullopt : std::optional(placement));
            ads().events.rewardedEnded.raise();
        });
        // The close countdown starts with the next tick; time left over from this one is not
        // carried into it.
        return;
    }
    if (a.overlay.kind != AdOverlay::Kind::None && a.autoCloseLeft >= 0) {
        a.autoCloseLeft -= seconds;
        if (a.autoCloseLeft <= 0) closeOverlay();
    }
}
} // namespace

void AdSdk::loadSettings(const std::filesystem::path& dataDir) {
    SettingsFile file(dataDir / kSettingsFile);
    AdSettings read;
    readSettings(file, read);
    // A file that exists but could not be used still counts as present, so this tests for Missing
    // and not for loaded().
    ads().hasSettingsResource = file.outcome() != SettingsFile::Outcome::Missing;
    // All or nothing: one fault in the file discards its good fields too.
    ads().settings = file.loaded() ? read : AdSettings{};
}

AdSettings& AdSdk::settings() { return ads().settings; }

namespace {
// Reads "name=value,..." over `into`; false with `error` set (and `into` untouched) on a bad pair.
bool readAssignments(const std::string& assignments, AdSettings& into, std::string& error) {
    // The pairs are gathered into a JSON object so that they pass through the same readSettings
    // checks and ranges as the file.
    nlohmann::json object = nlohmann::json::object();
    std::stringstream pairs(assignments);
    // An empty string holds no pairs and succeeds without a change. When a name is repeated, the
    // last value wins.
    for (std::string pair; std::getline(pairs, pair, ',');) {
        // Only the first '=' separates, so "rewardedPlacement=a=b" gives the value "a=b". A pair
        // that starts with '=' has no name and is refused.
        const size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "ads option '" + pair + "' is not name=value";
            return false;
        }
        const std::string value = pair.substr(eq + 1);
        // true/false and numbers as themselves, anything else as a text.
        nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
        // The parse call is told not to throw, so text such as Shop comes back as a discarded
        // value and is stored as a string, while 3 stays a number and true a boolean.
        object[pair.substr(0, eq)] = parsed.is_boolean() || parsed.is_number() ? parsed : nlohmann::json(value);
    }
    const auto known = {"appKey", "rewardedFill", "interstitialFill", "bannerFill", "loadDelaySeconds",
                        "rewardedSeconds", "autoCloseSeconds", "rewardedShowFails", "interstitialShowFails",
                        "rewardedPlacement"};
    // Names are checked here because readSettings asks only for the names it knows and would pass
    // over a misspelt one in silence.
    for (const auto& [name, value] : object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = "unknown ads option '" + name + "'";
            return false;
        }
    }
    SettingsFile options(object, "ads options");
    // Work on a copy, so that a fault found halfway leaves `into` as it was.
    AdSettings changed = into;
    readSettings(options, changed);
    if (!options.loaded()) {
        error = "bad ads options '" + assignments + "' (see the log)";
        return false;
    }
    into = changed;
    return true;
}
} // namespace

bool AdSdk::configure(const std::string& assignments, std::string& error) {
    return readAssignments(assignments, ads().settings, error);
}

bool AdSdk::checkAssignments(const std::string& assignments, std::string& error) {
    // The check starts from default settings, so its answer does not depend on those in use.
    AdSettings scratch;
    return readAssignments(assignments, scratch, error);
}

bool AdSdk::hasMediationSettings() { return ads().hasSettingsResource; }
// Assigns over the same static object, so references from events() and settings() stay valid.
// Queued actions are dropped and the clock returns to 0.
void AdSdk::reset() { ads() = AdState{}; }
AdSdkEvents& AdSdk::events() { return ads().events; }
void AdSdk::setClientSideCallbacks(bool on) { ads().clientSideCallbacks = on; }
std::string AdSdk::advertiserId() { return "standin-" + Device::deviceId().substr(0, 8); }

void AdSdk::validateIntegration() {
    Log::info("ad stand-in integration: rewarded, interstitial and banner served locally; settings file ",
              ads().hasSettingsResource ? "present" : "missing");
}

std::string AdSdk::pluginVersion() { return kPluginVersion; }

// An empty key leaves the SDK uninitialised, or switches it off after an earlier good init. The
// call is counted either way.
void AdSdk::init(const std::string& appKey) {
    ads().initialized = !appKey.empty();
    ++ads().initCount;
    Log::info("ad stand-in: initialised", appKey.empty() ? " without a key" : "");
}

bool AdSdk::isInitialized() { return ads().initialized; }
int AdSdk::initCount() { return ads().initCount; }

void AdSdk::loadRewardedVideo(const std::string& /*instanceId*/) {
    AdState& a = ads();
    // Counted before the guard, so the total includes requests that are then ignored.
    ++a.rewardedLoads;
    if (!a.initialized || a.rewardedAvailable || a.rewardedLoading) return;
    a.rewardedLoading = true;
    // The delay is read at the request, but the fill setting only when the answer is due, so a
    // change in between affects the result.
    schedule(a.settings.loadDelaySeconds, [] {
        AdState& s = ads();
        s.rewardedLoading = false;
        s.rewardedAvailable = s.settings.rewardedFill;
        s.events.rewardedAvailabilityChanged.raise(s.rewardedAvailable);
    });
}

bool AdSdk::isRewardedVideoAvailable() { return ads().initialized && ads().rewardedAvailable; }

void AdSdk::showRewardedVideo() {
    AdState& a = ads();
    // A failed show returns before touching the slot, so a loaded ad stays available for another
    // try.
    if (!isRewardedVideoAvailable() || a.settings.rewardedShowFails || a.overlay.kind != AdOverlay::Kind::None) {
        const AdError error{509, isRewardedVideoAvailable() ? "show failed" : "no ads to show"};
        schedule(0, [error] { ads().events.rewardedShowFailed.raise(error); });
        return;
    }
    a.rewardedAvailable = false;
    a.rewardGranted = false;
    a.overlay = {AdOverlay::Kind::Rewarded, a.settings.rewardedSeconds, true};
    a.autoCloseLeft = -1;
    // One action raises all three events, which keeps their order and puts them in the same
    // update().
    schedule(0, [] {
        ads().events.rewardedAvailabilityChanged.raise(false);
        ads().events.rewardedOpened.raise();
        ads().events.rewardedStarted.raise();
    });
}

void AdSdk::loadInterstitial() {
    AdState& a = ads();
    ++a.interstitialLoads;
    if (!a.initialized || a.interstitialReady || a.interstitialLoading) return;
    a.interstitialLoading = true;
    schedule(a.settings.loadDelaySeconds, [] {
        AdState& s = ads();
        s.interstitialLoading = false;
        s.interstitialReady = s.settings.interstitialFill;
        if (s.interstitialReady) {
            s.events.interstitialReady.raise();
        } else {
            s.events.interstitialLoadFailed.raise({509, "no fill"});
        }
    });
}

bool AdSdk::isInterstitialReady() { return ads().initialized && ads().interstitialReady; }

void AdSdk::showInterstitial() {
    AdState& a = ads();
    // The same three obstacles as for a rewarded video: nothing loaded, a forced failure, or an
    // overlay already open.
    if (!isInterstitialReady() || a.settings.interstitialShowFails || a.overlay.kind != AdOverlay::Kind::None) {
        const AdError error{509, isInterstitialReady() ? "show failed" : "no interstitial loaded"};
        schedule(0, [error] { ads().events.interstitialShowFailed.raise(error); });
        return;
    }
    a.interstitialReady = false;
    a.overlay = {AdOverlay::Kind::Interstitial, 0, true};
    // There is no reward to wait for, so the automatic close is armed at once. The opened event is
    // queued here, ahead of the closed event, even when autoCloseSeconds is 0.
    a.autoCloseLeft = a.settings.autoCloseSeconds;
    schedule(0, [] { ads().events.interstitialOpened.raise(); });
}

// Unlike the other loads this has no guard for one in flight: each call gets its own answer, and a
// later answer without fill makes a loaded banner unavailable again.
void AdSdk::loadBanner() {
    if (!ads().initialized) return;
    schedule(ads().settings.loadDelaySeconds, [] {
        AdState& s = ads();
        s.bannerLoaded = s.settings.bannerFill;
        if (s.bannerLoaded) {
            s.events.bannerLoaded.raise();
        } else {
            s.events.bannerLoadFailed.raise({509, "no fill"});
        }
    });
}

void AdSdk::displayBanner() { ads().bannerShown = true; }
void AdSdk::hideBanner() { ads().bannerShown = false; }
// Loading and displaying are independent, so displayBanner() may come first and the banner appears
// once its load succeeds.
bool AdSdk::bannerVisible() { return ads().bannerLoaded && ads().bannerShown; }

void AdSdk::onApplicationPause(bool paused) { ads().pauses.push_back(paused); }
const std::vector<bool>& AdSdk::pauseReports() { return ads().pauses; }

void AdSdk::pressClose() {
    // Works during the countdown as well; closing then raises only the closed event, since
    // tickOverlay never reaches the reward.
    if (ads().overlay.kind != AdOverlay::Kind::None) closeOverlay();
}

void AdSdk::pressAd() {
    AdState& a = ads();
    if (a.overlay.kind == AdOverlay::Kind::Rewarded) {
        const std::string placement = a.settings.rewardedPlacement;
        schedule(0, [placement] { ads().events.rewardedClicked.raise(placement); });
    } else if (a.overlay.kind == AdOverlay::Kind::None && bannerVisible()) {
        schedule(0, [] { ads().events.bannerScreenPresented.raise(); });
    }
}

AdOverlay AdSdk::overlay() { return ads().overlay; }

void AdSdk::update(double realSeconds) {
    AdState& a = ads();
    a.now += realSeconds;
    // Ticked before the due actions are taken out, so a reward or close reached in this frame is
    // reported in this frame.
    tickOverlay(realSeconds);
    // Handlers may schedule more (a close requests the next load): run only
    // what was due before this pass, in the order it was scheduled.
    std::vector<Scheduled> due;
    // Moves what must wait to the front and what is due to the back, each in its old order. At now
    // = 10, due times 9, 12, 10 leave 12 queued and run 9, then 10.
    auto split = std::stable_partition(a.scheduled.begin(), a.scheduled.end(),
                                       [&](const Scheduled& s) { return s.due > a.now; });
    std::move(split, a.scheduled.end(), std::back_inserter(due));
    a.scheduled.erase(split, a.scheduled.end());
    // The actions run from a local list because a handler may call schedule(), which can
    // reallocate a.scheduled.
    for (auto& item : due) item.action();
}

int AdSdk::rewardedLoadRequests() { return ads().rewardedLoads; }
int AdSdk::interstitialLoadRequests() { return ads().interstitialLoads; }

} // namespace engine
