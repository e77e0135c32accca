/*
 * Records analytics events in memory and, while a file is open, also as one JSON line each, and
 * gives a configurable answer to the dependency check. Both logging calls go through record(),
 * which holds the state's mutex while it writes and stores, so file and memory keep the same order
 * when several threads log. open() connects the file and reads the answer; events logged before it
 * stay in memory and are not written later.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/SettingsFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>

namespace engine {

namespace {
constexpr const char* kSettingsFile = "analytics.json";
constexpr const char* kEventsFile = "analytics.jsonl";

// Indexed by the value of DependencyStatus, so the order must match the enum. The settings file
// must use exactly these spellings.
constexpr std::array kStatusNames{
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavilableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};

struct AnalyticsState {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    std::vector<AnalyticsEvent> events;
    std::ofstream file;
    std::filesystem::path filePath;
    bool fileFaultLogged = false;
};

AnalyticsState& analytics() {
    static AnalyticsState state;
    return state;
}

// The ordered JSON type keeps parameters in the order they were logged. If a key is repeated, the
// last value wins at the first one's position.
nlohmann::ordered_json toJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters) params[key] = value;
    nlohmann::ordered_json line;
    line["name"] = event.name;
    line["parameters"] = std::move(params);
    if (event.builtIn) line["builtIn"] = true;
    return line;
}

void record(AnalyticsEvent event) {
    AnalyticsState& a = analytics();
    std::lock_guard lock(a.mutex);
    if (a.file.is_open()) {
        a.file << toJson(event).dump() << '\n';
        a.file.flush();
        // A failed stream stays failed, so the flag limits this to one warning until open() is
        // called again.
        if (!a.file && !a.fileFaultLogged) {
            a.fileFaultLogged = true;
            Log::warn("analytics: cannot append to '", a.filePath.string(), "'; events are kept in memory only");
        }
    }
    // Stored whether or not the write worked, so memory holds the full list.
    a.events.push_back(std::move(event));
}
} // namespace

const char* dependencyStatusName(DependencyStatus status) { return kStatusNames[static_cast<size_t>(status)]; }

void AnalyticsSdk::open(const std::filesystem::path& dataDir) {
    SettingsFile settings(dataDir / kSettingsFile);
    DependencyStatus status = DependencyStatus::Available;
    if (std::string name; settings.readString("dependencyStatus", name)) {
        auto it = std::find(kStatusNames.begin(), kStatusNames.end(), name);
        if (it == kStatusNames.end()) {
            settings.fault("field 'dependencyStatus' names no known status ('" + name + "')");
        } else {
            // The position in the table is the enum value: "UnavailableUpdating" is found at index
            // 6.
            status = static_cast<DependencyStatus>(it - kStatusNames.begin());
        }
    }
    AnalyticsState& a = analytics();
    std::lock_guard lock(a.mutex);
    a.status = settings.loaded() ? status : DependencyStatus::Available;
    a.filePath = dataDir / kEventsFile;
    a.file.close();
    // close() sets the fail state when no file was open, and an earlier write may have failed too;
    // clear() removes both before the new open.
    a.file.clear();
    // Append mode keeps the lines of earlier runs.
    a.file.open(a.filePath, std::ios::app);
    a.fileFaultLogged = false;
    if (!a.file) {
        a.fileFaultLogged = true;
        Log::warn("analytics: cannot open '", a.filePath.string(), "'; events are kept in memory only");
    }
}

void AnalyticsSdk::reset() {
    AnalyticsState& a = analytics();
    std::lock_guard lock(a.mutex);
    a.file.close();
    a.file.clear();
    a.events.clear();
    a.status = DependencyStatus::Available;
    a.filePath.clear();
}

Task<DependencyStatus> AnalyticsSdk::checkAndFixDependenciesAsync() {
    DependencyStatus status;
    {
        // The status is copied under the lock before the task starts, so a later
        // setDependencyStatus() does not alter a check already requested.
        std::lock_guard lock(analytics().mutex);
        status = analytics().status;
    }
    return Task<DependencyStatus>::run([status] { return status; });
}

void AnalyticsSdk::setDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(analytics().mutex);
    analytics().status = status;
}

void AnalyticsSdk::logEvent(const std::string& name, const EventParameters& parameters) {
    record({name, parameters, false});
}

void AnalyticsSdk::customEvent(const std::string& name, const EventParameters& parameters) {
    record({name, parameters, true});
}

std::vector<AnalyticsEvent> AnalyticsSdk::events() {
    std::lock_guard lock(analytics().mutex);
    return analytics().events;
}

nlohmann::json AnalyticsSdk::dump() {
    nlohmann::json out = nlohmann::json::array();
    // events() returns a copy, so the lock is not held during this loop. Going through text turns
    // the ordered JSON into the plain type, which sorts its keys by name.
    for (const AnalyticsEvent& event : events()) out.push_back(nlohmann::json::parse(toJson(event).dump()));
    return out;
}

} // namespace engine
