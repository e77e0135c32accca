/*
 * Imitates a remote configuration service with values from a local file. fetchAsync() queues a
 * request, update() hands it to the worker pool once its delay has passed, and runFetch() stores
 * the outcome and ends the task. Fetched values stay hidden until activateFetched() makes them the
 * active set and saves it for the next open(). getValue() looks in the active values first, then
 * in the defaults. Workers and callers share one RemoteState, whose mutex is not recursive and is
 * released before a task is completed.
 */
#include "platform/sdk/RemoteConfigSdk.h"

#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/SettingsFile.h"
#include "platform/sdk/TaskPool.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <fstream>
#include <mutex>

namespace engine {

namespace {
constexpr const char* kServiceFile = "remote-config.json";
constexpr const char* kActiveFile = "remote-config-active.json";
constexpr double kMaxSeconds = 86400.0;

struct RemoteState {
    std::mutex mutex;
    RemoteConfigSettings settings;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    // True while `fetched` holds values that have not been activated; activation clears it.
    bool hasFetched = false;
    ConfigInfo info;
    std::filesystem::path activeFile;
    struct PendingFetch {
        double due; // seconds of the service's clock
        TaskSource<void> source;
        // The settings as they were at the request, so later changes affect only later fetches.
        RemoteConfigSettings settings;
        LocalDateTime requested;
    };
    double now = 0; // seconds: unscaled game time since the service opened
    std::vector<PendingFetch> pending;
};

RemoteState& remote() {
    static RemoteState state;
    return state;
}

// A value of the service file or the active file: numbers keep their text, texts stay texts.
bool valueText(const nlohmann::json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_number_integer()) {
        out = value.dump();
    } else if (value.is_number() || value.is_boolean()) {
        out = value.dump();
    } else {
        return false;
    }
    return true;
}

bool readValues(SettingsFile& file, std::map<std::string, std::string>& out) {
    const nlohmann::json* values = file.member("values");
    // A file without values is valid and simply adds none.
    if (!values) return true;
    if (!values->is_object()) {
        file.fault("field 'values' must be an object of key -> value");
        return false;
    }
    for (const auto& [key, value] : values->items()) {
        std::string text;
        if (!valueText(value, text)) {
            file.fault("value '" + key + "' must be a number, a text or true/false");
            // Keys read before the bad one stay in `out`, so a caller must look at the file's
            // state before using the map; open() does so through loaded().
            return false;
        }
        out[key] = text;
    }
    return true;
}

bool readOutcome(SettingsFile& file, FetchOutcome& out) {
    std::string name;
    // Without the field, `out` keeps the value the caller gave it.
    if (!file.readString("fetchResult", name)) return true;
    static const std::map<std::string, FetchOutcome> names{{"success", FetchOutcome::Success},
                                                           {"error", FetchOutcome::Error},
                                                           {"throttled", FetchOutcome::Throttled},
                                                           {"canceled", FetchOutcome::Canceled},
                                                           {"pending", FetchOutcome::Pending}};
    auto it = names.find(name);
    if (it == names.end()) {
        file.fault("field 'fetchResult' must be success, error, throttled, canceled or pending, not '" + name + "'");
        return false;
    }
    out = it->second;
    return true;
}

void saveActive(const std::map<std::string, std::string>& active, const std::filesystem::path& file) {
    // The path is empty before open() and after reset(), when there is nowhere to save.
    if (file.empty()) return;
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, text] : active) values[key] = text;
    // Written to a second file and then renamed, so that a write that fails partway leaves the
    // previous active values readable.
    const std::filesystem::path temp = file.string() + ".tmp";
    std::ofstream out(temp, std::ios::trunc);
    out << nlohmann::json{{"values", values}}.dump() << '\n';
    // Closed before the test below, because buffered data may fail to reach the disk only at this
    // point.
    out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(temp, file, ec);
    if (!out || ec) {
        // Runs on a worker: the log line is written by the main thread.
        MainThread::post([file] { Log::warn("remote config: cannot keep the active values in '", file.string(), "'"); });
    }
}

// The fetch itself, on a worker thread once its delay has passed: ends like the service would.
void runFetch(TaskSource<void> source, RemoteConfigSettings settings, LocalDateTime requested) {
    RemoteState& r = remote();
    {
        std::lock_guard lock(r.mutex);
        // The state is updated before the task ends, so a continuation already sees the new values
        // and info.
        switch (settings.fetchResult) {
        case FetchOutcome::Success:
            r.fetched = settings.values;
            r.hasFetched = true;
            r.info.lastFetchStatus = LastFetchStatus::Success;
            // The time of the request, not of the answer, which comes at least the fetch delay
            // later.
            r.info.fetchTime = requested;
            break;
        case FetchOutcome::Error:
            r.info.lastFetchStatus = LastFetchStatus::Failure;
            r.info.lastFetchFailureReason = FetchFailureReason::Error;
            break;
        case FetchOutcome::Throttled:
            r.info.lastFetchStatus = LastFetchStatus::Failure;
            r.info.lastFetchFailureReason = FetchFailureReason::Throttled;
            // Counted from the request in whole seconds: a throttleSeconds of 90.7 adds 90.
            r.info.throttledEndTime = dateTimeFromSeconds(secondsSinceEpoch(requested) +
                                                          static_cast<std::int64_t>(settings.throttleSeconds));
            break;
        // A canceled fetch leaves the info of the fetch before it in place.
        case FetchOutcome::Canceled:
            break;
        case FetchOutcome::Pending:
            // The task itself still ends in success below, but no values are stored, so there is
            // nothing new to activate.
            r.info.lastFetchStatus = LastFetchStatus::Pending;
            break;
        }
    }
    // A second switch, outside the lock: completing the task can set off a continuation such as
    // the one in fetchAndActivateAsync(), which takes the same mutex.
    switch (settings.fetchResult) {
    case FetchOutcome::Success:
    case FetchOutcome::Pending:
        source.setResult();
        break;
    case FetchOutcome::Error:
        source.setException("fetch failed: the service answered with an error");
        break;
    case FetchOutcome::Throttled:
        source.setException("fetch throttled");
        break;
    case FetchOutcome::Canceled:
        source.setCanceled();
        break;
    }
}
bool activateFetched() {
    RemoteState& r = remote();
    std::lock_guard lock(r.mutex);
    if (!r.hasFetched) return false;
    // Replaces the whole set. A key that the new fetch lacks is gone from the active values, and
    // getValue() falls back to its default.
    r.active = r.fetched;
    // Each fetch can be activated once; another call returns false until the next successful
    // fetch.
    r.hasFetched = false;
    // Saved while the lock is held, so two activations cannot write the same temporary file at
    // once.
    saveActive(r.active, r.activeFile);
    return true;
}
} // namespace

std::int64_t ConfigValue::longValue() const {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be an integer that fits: "42" gives 42, while "42px", "2.5", an empty
    // text and an overflowing number give 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

void RemoteConfigSdk::open(const std::filesystem::path& dataDir) {
    SettingsFile file(dataDir / kServiceFile);
    RemoteConfigSettings read;
    readValues(file, read.values);
    file.readNumber("fetchDelaySeconds", read.fetchDelaySeconds, 0, kMaxSeconds);
    readOutcome(file, read.fetchResult);
    file.readNumber("throttleSeconds", read.throttleSeconds, 0, kMaxSeconds);

    SettingsFile activeFile(dataDir / kActiveFile);
    std::map<std::string, std::string> active;
    readValues(activeFile, active);

    RemoteState& r = remote();
    std::lock_guard lock(r.mutex);
    // A fault in either file drops only that file's contents: the service settings and the saved
    // active values are judged separately.
    r.settings = file.loaded() ? read : RemoteConfigSettings{};
    r.active = activeFile.loaded() ? active : std::map<std::string, std::string>{};
    r.activeFile = dataDir / kActiveFile;
}

void RemoteConfigSdk::reset() {
    RemoteState& r = remote();
    std::lock_guard lock(r.mutex);
    r.settings = {};
    r.defaults.clear();
    r.fetched.clear();
    r.active.clear();
    r.hasFetched = false;
    r.info = {};
    r.activeFile.clear();
    r.now = 0;
    r.pending.clear(); // dropped like the jobs of a pool that shuts down: they never end
}

void RemoteConfigSdk::update(double seconds) {
    RemoteState& r = remote();
    std::vector<RemoteState::PendingFetch> due;
    {
        std::lock_guard lock(r.mutex);
        r.now += seconds;
        // Stable: fetches asked for in one frame start in the order they were asked.
        auto ready = std::stable_partition(r.pending.begin(), r.pending.end(),
                                           [&](const RemoteState::PendingFetch& f) { return f.due <= r.now + 1e-9; });
        due.assign(std::make_move_iterator(r.pending.begin()), std::make_move_iterator(ready));
        r.pending.erase(r.pending.begin(), ready);
    }
    // Posted after the lock is released, from a list that holds only this frame's fetches.
    for (auto& f : due) {
        TaskPool::post([source = f.source, settings = f.settings, requested = f.requested] {
            runFetch(source, settings, requested);
        });
    }
}

RemoteConfigSettings& RemoteConfigSdk::settings() { return remote().settings; }

Task<void> RemoteConfigSdk::setDefaultsAsync(std::map<std::string, std::int64_t> defaults) {
    return Task<void>::run([defaults = std::move(defaults)] {
        std::lock_guard lock(remote().mutex);
        // Merges into the existing defaults: a repeated key is overwritten and the others stay.
        // The values become visible once the task has run.
        for (const auto& [key, value] : defaults) remote().defaults[key] = std::to_string(value);
    });
}

Task<void> RemoteConfigSdk::fetchAsync(double /*cacheExpirationSeconds: every fetch asks the service*/) {
    RemoteConfigSettings settings;
    {
        std::lock_guard lock(remote().mutex);
        settings = remote().settings;
    }
    TaskSource<void> source;
    const LocalDateTime requested = Clock::now();
    {
        std::lock_guard lock(remote().mutex);
        // Only queued here; even with a delay of 0 the fetch waits for the next update() to start
        // it.
        remote().pending.push_back({remote().now + settings.fetchDelaySeconds, source, settings, requested});
    }
    return source.task();
}

Task<bool> RemoteConfigSdk::activateAsync() { return Task<bool>::run(activateFetched); }

Task<bool> RemoteConfigSdk::fetchAndActivateAsync() {
    // Activates inside the continuation: waiting on a second task here could
    // hold both workers.
    return fetchAsync(0).continueWith(
        [](Task<void> fetch) { return fetch.status() == TaskStatus::RanToCompletion && activateFetched(); });
}

ConfigValue RemoteConfigSdk::getValue(const std::string& key) {
    std::lock_guard lock(remote().mutex);
    // Only activated values count as Remote; fetched ones that still wait for activation are not
    // consulted.
    if (auto it = remote().active.find(key); it != remote().active.end()) return {ConfigValue::Source::Remote, it->second};
    if (auto it = remote().defaults.find(key); it != remote().defaults.end()) {
        return {ConfigValue::Source::Default, it->second};
    }
    return {};
}

ConfigInfo RemoteConfigSdk::info() {
    std::lock_guard lock(remote().mutex);
    return remote().info;
}

} // namespace engine
