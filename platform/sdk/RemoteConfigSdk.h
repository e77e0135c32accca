#pragma once
// The remote-configuration stand-in: in-app defaults, fetch, activate and read
// a value. The "service" is <data>/remote-config.json:
//   {"values": {"InterStart": 1}, "fetchDelaySeconds": 0.2,
//    "fetchResult": "success" | "error" | "throttled" | "canceled" | "pending",
//    "throttleSeconds": 3600}
// Fetches run on a worker thread. Activated values persist, like the real
// service's, in <data>/remote-config-active.json and are active again at the
// next start; a run that never activated reads the defaults.
#include "platform/device/DateTime.h"
#include "platform/sdk/Task.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

enum class FetchOutcome { Success, Error, Throttled, Canceled, Pending };

struct RemoteConfigSettings {
    std::map<std::string, std::string> values; // key -> value text
    double fetchDelaySeconds = 0.2;
    FetchOutcome fetchResult = FetchOutcome::Success;
    double throttleSeconds = 3600;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    LocalDateTime fetchTime;      // local time of the last successful fetch
    LocalDateTime throttledEndTime;
};

/// One value as read: where it came from and its text.
struct ConfigValue {
    enum class Source { Static, Default, Remote };
    Source source = Source::Static;
    std::string text;
    /// The value as a 64-bit integer; 0 when it is not one.
    std::int64_t longValue() const;
};

class RemoteConfigSdk {
public:
    /// Reads the service file and the values activated in an earlier run.
    static void open(const std::filesystem::path& dataDir);
    /// Forgets values, defaults and settings (a new run, tests).
    static void reset();
    /// Moves the service's clock on by a frame's unscaled seconds and starts the fetches whose
    /// delay has passed (Sdk::system() calls it): the delay is game time, so a fetch ends in
    /// the same frame of every run.
    static void update(double seconds);
    /// The service's behaviour; tests change it directly.
    static RemoteConfigSettings& settings();

    /// Sets the in-app defaults (asynchronous, like the real SDK).
    static Task<void> setDefaultsAsync(std::map<std::string, std::int64_t> defaults);
    /// Fetches the service's values on a worker thread; faults on error or throttling, cancels on cancel.
    static Task<void> fetchAsync(double cacheExpirationSeconds);
    /// Makes the last fetched values active (and keeps them for the next run); true when any were fetched.
    static Task<bool> activateAsync();
    /// fetchAsync then activateAsync.
    static Task<bool> fetchAndActivateAsync();
    /// The active value of key, else its default, else empty (Static).
    static ConfigValue getValue(const std::string& key);
    /// What the last fetch did.
    static ConfigInfo info();
};

} // namespace engine
