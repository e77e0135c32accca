/*
 * Reports player actions to the analytics service and, at start, gates the remote configuration
 * and the retention report behind a dependency check. start hands the answer to onDependencyCheck,
 * which goes on only when the status is Available. The event methods turn their arguments into
 * text parameters and go through log, which adds the device name; RetentionDay builds its own list
 * and calls the service directly.
 */
#include "game/services/AnalyticsManager.h"

#include "game/services/RemoteConfigSequence.h"
#include "game/state/FirstLogin.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

using engine::EventParameters;
using engine::Log;
using engine::Prefs;

void AnalyticsManager::start() {
    engine::Ref<AnalyticsManager> self(this);
    // The continuation stores the answer, writes "FirstLogin" and logs events:
    // it is handed to the main thread, never run on the worker.
    engine::AnalyticsSdk::checkAndFixDependenciesAsync().continueOnMainThread(
        [self](engine::Task<engine::DependencyStatus> task) {
            // The manager may be gone by the time the answer arrives, so the reference is checked
            // before use.
            AnalyticsManager* manager = self.get();
            if (!manager) return;
            // result() is read only from a task that ran to completion; a cancelled or faulted
            // check counts as UnavailableOther and takes the error path.
            manager->onDependencyCheck(task.status() == engine::TaskStatus::RanToCompletion
                                           ? task.result()
                                           : engine::DependencyStatus::UnavailableOther);
        });
}

void AnalyticsManager::onDependencyCheck(engine::DependencyStatus status) {
    dependencyStatus = status;
    // Any other status ends the start-up here: no remote configuration is fetched, and
    // "FirstLogin" is neither written nor compared.
    if (status != engine::DependencyStatus::Available) {
        Log::error("Could not resolve all dependencies: ", engine::dependencyStatusName(status));
        return;
    }
    InitializeRemoteConfig();
    retentionCheck();
}

void AnalyticsManager::retentionCheck() {
    const engine::Date today = engine::Clock::today();
    // The first run only stores today as the starting date and reports nothing; later runs measure
    // from it.
    if (!Prefs::hasKey(StoredKeys::FirstLogin)) {
        FirstLogin::store(today);
        return;
    }
    // An empty result means no day count could be had, and nothing is reported.
    if (const auto days = FirstLogin::daysElapsed(today, "AnalyticsManager")) RetentionDay(*days);
}

void AnalyticsManager::RetentionDay(int days) {
    const char* name = nullptr;
    // Only exact days match: 7 logs "d7Retention", while 6 or 8 leaves without an event. A player
    // who skips day 7 gets no late report for it.
    switch (days) {
    case 1: name = "d1Retention"; break;
    case 7: name = "d7Retention"; break;
    case 14: name = "d14Retention"; break;
    case 28: name = "d28Retention"; break;
    default: return;
    }
    // Calls the service directly because the list already names the device, which log would add
    // again. The level is 0 if none is stored.
    engine::AnalyticsSdk::logEvent(name, {{"deviceUniqueIdentifier", engine::Device::deviceId()},
                                          {"device_name", engine::Device::deviceName()},
                                          {"level_id", std::to_string(Prefs::getInt(StoredKeys::Levels, 0))}});
}

// The list is taken by value so it can be extended without touching the caller's. WinLevel(3)
// sends "winLevel" with the device name and level "3".
void AnalyticsManager::log(const std::string& name, EventParameters parameters) {
    parameters.insert(parameters.begin(), {"device_name", engine::Device::deviceName()});
    engine::AnalyticsSdk::logEvent(name, parameters);
}

namespace {
std::string text(int value) { return std::to_string(value); }
} // namespace

// The event and parameter names from here on identify the data at the service, odd spellings
// included: renaming one separates new reports from those already collected.
void AnalyticsManager::ClickPlayNow() { log("clickPlayNow", {}); }
void AnalyticsManager::ClickLetGo() { log("clickLetGo", {}); }
void AnalyticsManager::WinLevel(int level) { log("winLevel", {{"level", text(level)}}); }
void AnalyticsManager::WinLevel1() { log("winlevel1", {}); }
void AnalyticsManager::LostLevel(int level) { log("lostLevel", {{"level", text(level)}}); }
void AnalyticsManager::ShowInter(const std::string& position, int level) {
    log("showinter", {{"level", text(level)}, {"InterPosition", position}});
}
void AnalyticsManager::ShowInterLv1(const std::string& position, const std::string& complete) {
    log("showinterLevel1", {{"InterPosition", position}, {"ShowInterComplete", complete}});
}
void AnalyticsManager::Replay(int level) { log("clickReplay", {{"level", text(level)}}); }
void AnalyticsManager::ReviveShow(int level) { log("ReviveShow", {{"level", text(level)}}); }
void AnalyticsManager::ReviveByCoinShow(int level, int cost) {
    log("ReviveByCoin", {{"level", text(level)}, {"Pricerevive", text(cost)}});
}
void AnalyticsManager::ReviveVideoShow(int level) { log("ReviveByVideo", {{"level", text(level)}}); }
void AnalyticsManager::ReviveBack(int level) { log("ReviveClickBack", {{"level", text(level)}}); }
// The bike goes into the event name, not a parameter, so each value makes its own event: "a" gives
// "UnlockBike_a".
void AnalyticsManager::UnlockBike(int level, const std::string& tenxe) {
    log("UnlockBike_" + tenxe, {{"level", text(level)}});
}
void AnalyticsManager::UnlockAllBike(int level) { log("UnlockAllBike", {{"level", text(level)}}); }
void AnalyticsManager::UnlockAllLevel() { log("UnlockAllLevel", {}); }
void AnalyticsManager::RatesUs(int number) { log("RateUs", {{"rate", text(number)}}); }
void AnalyticsManager::X2Coin(int level) { log("X2CoinComplete", {{"level", text(level)}}); }
// Also one event per bike, but joined without an underscore: "a" gives "VideoBikea".
void AnalyticsManager::VideoTryBike(int level, const std::string& tenxe) {
    log("VideoBike" + tenxe, {{"level", text(level)}});
}
void AnalyticsManager::HomeVideoCoin(int level) { log("HomeVideo", {{"level", text(level)}}); }
void AnalyticsManager::DailyVideo(int day) { log("dalyVideo", {{"day", text(day)}}); }

// The sequence is shared with RemoteConfig, so a change made there affects both callers.
void AnalyticsManager::InitializeRemoteConfig() { RemoteConfigSequence::InitializeRemoteConfig(); }
engine::Task<void> AnalyticsManager::FetchDataAsync() { return RemoteConfigSequence::FetchDataAsync(); }
// Drops the returned task, so a caller cannot wait for the fetch or learn how it ended.
void AnalyticsManager::FetchRemoteConfig() { FetchDataAsync(); }
void AnalyticsManager::SetAllKeys() { RemoteConfigSequence::SetAllKeys(); }
void AnalyticsManager::FetchData() {}
