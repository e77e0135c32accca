/*
 * Fetches the remote configuration and copies its one value into GameConfig.
 * InitializeRemoteConfig sets the default and starts the fetch, whose continuation, FetchComplete,
 * copies the value after a successful task and then acts on the service's own fetch status.
 */
#include "game/services/RemoteConfigSequence.h"

#include "game/state/GameConfig.h"
#include "platform/core/Log.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/RemoteConfigSdk.h"

#include <cstdint>

using engine::Log;
using engine::RemoteConfigSdk;

namespace RemoteConfigSequence {

namespace {
constexpr const char* kInterStartKey = "InterStart";
constexpr double kNoCache = 0; // seconds: every fetch asks the service
} // namespace

void InitializeRemoteConfig() {
    // Gives the key a value of 0 to fall back on when the service supplies none.
    RemoteConfigSdk::setDefaultsAsync({{kInterStartKey, 0}});
    Log::info("Remote config ready!");
    FetchDataAsync();
}

engine::Task<void> FetchDataAsync() {
    Log::info("Fetching data...");
    // The continuation writes game statics and the log: it runs on the main thread.
    return RemoteConfigSdk::fetchAsync(kNoCache).continueOnMainThread(
        [](engine::Task<void> fetchTask) { FetchComplete(fetchTask); });
}

void FetchComplete(const engine::Task<void>& fetchTask) {
    if (fetchTask.isCanceled()) {
        Log::info("Fetch canceled.");
    } else if (fetchTask.isFaulted()) {
        // Neither a cancelled nor a faulted fetch reaches SetAllKeys, so interStartGame keeps its
        // previous value.
        Log::info("Fetch encountered an error.");
    } else if (fetchTask.isCompleted()) {
        Log::info("Fetch completed successfully!");
        SetAllKeys();
    }
    // This status comes from the service, not from the task, and is examined however the task
    // ended.
    const engine::ConfigInfo info = RemoteConfigSdk::info();
    switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
        RemoteConfigSdk::activateAsync();
        RemoteConfigSdk::fetchAndActivateAsync();
        Log::info("Remote data loaded and ready (last fetch time ", engine::formatDateTime(info.fetchTime), ").");
        break;
    case engine::LastFetchStatus::Failure:
        // Failure reasons other than these two are passed over without a log line.
        if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
            Log::info("Fetch throttled until ", engine::formatDateTime(info.throttledEndTime));
        } else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error) {
            Log::info("Fetch failed for unknown reason");
        }
        break;
    case engine::LastFetchStatus::Pending:
        Log::info("Latest Fetch call still pending.");
        break;
    }
}

void SetAllKeys() {
    const std::int64_t value = RemoteConfigSdk::getValue(kInterStartKey).longValue();
    // Keeps the low 32 bits and reads them as signed instead of clamping: 5 stays 5, 4294967297
    // becomes 1 and 4294967295 becomes -1.
    GameConfig::interStartGame = static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xffffffff));
    Log::info(GameConfig::interStartGame, "Remote inter show");
}

} // namespace RemoteConfigSequence
