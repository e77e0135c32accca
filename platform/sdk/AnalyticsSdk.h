#pragma once
// The analytics stand-in: the dependency check, events with string parameters
// and the engine's built-in custom event. Every event is kept in memory (the
// state dump's "events") and appended as one JSON line to
// <data>/analytics.jsonl, flushed per line. The dependency check's answer comes
// from <data>/analytics.json ("dependencyStatus") or setDependencyStatus().
#include "platform/sdk/Task.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The dependency check's answer: available, or one of seven reasons it is not.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The status's name as the SDK spells it.
const char* dependencyStatusName(DependencyStatus status);

using EventParameters = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    std::string name;
    EventParameters parameters;
    bool builtIn = false; // the engine's custom event rather than the analytics SDK's
};

class AnalyticsSdk {
public:
    /// Reads <dataDir>/analytics.json and appends events to <dataDir>/analytics.jsonl from now on.
    static void open(const std::filesystem::path& dataDir);
    /// Closes the event file and forgets everything (a new run, tests).
    static void reset();
    /// Checks (and would fix) the SDK's dependencies on a worker thread.
    static Task<DependencyStatus> checkAndFixDependenciesAsync();
    /// Sets the answer of later dependency checks.
    static void setDependencyStatus(DependencyStatus status);
    /// Logs one event with its parameters in order.
    static void logEvent(const std::string& name, const EventParameters& parameters);
    /// The engine's built-in analytics custom event.
    static void customEvent(const std::string& name, const EventParameters& parameters);
    /// Every event so far, in order.
    static std::vector<AnalyticsEvent> events();
    /// The events as the state dump's JSON array.
    static nlohmann::json dump();
};

} // namespace engine
