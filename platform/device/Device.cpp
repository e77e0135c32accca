/*
 * Keeps what the game asked of the device, and what it learned about it, in one process-wide state
 * behind one mutex. The public calls lock it, while the helpers that take a DeviceState expect the
 * lock to be held already. The mutex is not recursive, so no public call that locks may be made
 * under it. System values are read on first use and then kept until reset(), and the id is also
 * dropped by open(). Accepted addresses are recorded whether or not a browser is started.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/DeviceId.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/UrlPolicy.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <optional>

extern char** environ;

namespace engine {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::filesystem::path dataDir;
    // An empty optional means not asked for yet. An override fills the same slot as a reading, so
    // later reads cannot tell them apart.
    std::optional<int> osLevel;
    std::optional<int> memoryMb;
    std::optional<std::string> name;
    std::optional<std::string> id;
    bool idSaved = true; // false while the id lives only in memory (the disk refused it)
    int vibrations = 0;
    std::optional<LocalDateTime> lastVibration;
    int storeReviews = 0;
    bool quit = false;
    UrlLaunch urlLaunch = UrlLaunch::LogOnly;
    std::vector<std::string> urls;
    // Launchers started and not yet reaped; an id must leave the list once waitpid has collected
    // it.
    std::vector<pid_t> launchers;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

int readOsLevel() {
    std::string release = kernelRelease();
    if (auto level = osLevelFromKernelRelease(release)) return *level;
    Log::warn("device: cannot tell the OS level from kernel release \"", release, "\"; using 0");
    // The caller stores this 0 like a real level, so the warning is not repeated at each call.
    return 0;
}

int readMemoryMb() {
    if (auto mb = memoryMbFromMeminfo(readSystemFile("/proc/meminfo"))) return *mb;
    Log::warn("device: cannot read MemTotal from /proc/meminfo; using 0 MB");
    return 0;
}

// Collects launchers that have exited so none lingers as a zombie.
void reapLaunchers(DeviceState& s, bool wait) {
    std::vector<pid_t> running;
    for (pid_t pid : s.launchers) {
        int status = 0;
        // With WNOHANG, 0 means the launcher still runs, and it is kept. A blocking wait does not
        // return 0, so with `wait` set the list ends up empty. Errors drop the id as well.
        if (waitpid(pid, &status, wait ? 0 : WNOHANG) == 0) running.push_back(pid);
    }
    s.launchers = std::move(running);
}

// Starts xdg-open directly (no shell), the address as one argument.
bool launch(DeviceState& s, const std::string& url) {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH. A result of 0 says that the process was started, not that a
    // page opened, and its exit status is not examined later.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::error("device: cannot start xdg-open for ", url, ": ", std::strerror(rc));
        return false;
    }
    s.launchers.push_back(pid);
    return true;
}

// An id the disk refused (full disk, missing folder) is written again at each
// later use, as unsaved settings are, so the next run finds the same id.
void retrySavingId(DeviceState& s) {
    // Needs `s.id` to be set. The disk is read before it is written, so an id already there is not
    // overwritten.
    const std::filesystem::path file = deviceIdFile(s.dataDir);
    if (auto stored = readDeviceId(s.dataDir)) {
        // Another run of the game saved its own id meanwhile: keep that one on disk.
        if (*stored != *s.id) Log::warn("device: ", file.string(), " now holds another run's id; this run keeps its own");
        s.idSaved = true;
        return;
    }
    // A failed write leaves `idSaved` false, which makes the next deviceId() try again.
    if (!writeDeviceId(s.dataDir, *s.id)) return;
    s.idSaved = true;
    Log::info("device: saved the device id to ", file.string());
}

} // namespace

void Device::open(const std::filesystem::path& dataDir) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = dataDir;
    // Dropping the id makes the next deviceId() load it from the new folder. The other cached
    // values do not depend on the folder and stay.
    s.id.reset();
    s.idSaved = true;
}

void Device::reset() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    // Blocks until each launcher has exited, with the lock held, so other threads calling Device
    // wait as well. It comes first because the ids in the list are needed to reap them.
    reapLaunchers(s, true);
    s.dataDir.clear();
    s.osLevel.reset();
    s.memoryMb.reset();
    s.name.reset();
    s.id.reset();
    s.idSaved = true;
    s.vibrations = 0;
    s.lastVibration.reset();
    s.storeReviews = 0;
    s.quit = false;
    s.urlLaunch = UrlLaunch::LogOnly;
    s.urls.clear();
}

void Device::vibrate() {
    // The time is taken before locking, so the clock's mutex is not acquired while this one is
    // held.
    LocalDateTime now = Clock::now();
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    ++s.vibrations;
    s.lastVibration = now;
}

int Device::vibrationCount() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    return s.vibrations;
}

int Device::osLevel() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    // The system is read only when the slot is empty: an override made first avoids the read, and
    // one made later replaces its result.
    if (!s.osLevel) s.osLevel = readOsLevel();
    return *s.osLevel;
}

void Device::overrideOsLevel(int n) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.osLevel = n;
}

int Device::memoryMb() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.memoryMb) s.memoryMb = readMemoryMb();
    return *s.memoryMb;
}

void Device::overrideMemoryMb(int n) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.memoryMb = n;
}

std::string Device::deviceName() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    // The name is looked up once and then kept until reset().
    if (!s.name) s.name = systemDeviceName();
    return *s.name;
}

std::string Device::deviceId() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.id) {
        // The retry concerns only the file; the id returned stays the same whether or not the save
        // succeeds.
        if (!s.idSaved) retrySavingId(s);
        return *s.id;
    }
    if (s.dataDir.empty()) {
        Log::warn("device: device id asked for before the data folder was set; this run gets a temporary one");
        // `idSaved` stays true here, so this id is not written later. A following open() drops it,
        // and the next call then uses the folder's id.
        s.id = newDeviceId();
    } else {
        // The flag is cleared when a new id could not be written, which turns on the retry above.
        s.id = loadOrCreateDeviceId(s.dataDir, &s.idSaved);
    }
    return *s.id;
}

void Device::quit() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.quit = true;
}

bool Device::quitRequested() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    return s.quit;
}

bool Device::openUrl(const std::string& url) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    std::string why;
    if (!isOpenableUrl(url, why)) {
        // Quoted through the JSON escaper so a hostile address cannot forge log lines.
        Log::warn("device: refused to open ", nlohmann::json(url).dump(-1, ' ', false,
                                                             nlohmann::json::error_handler_t::replace),
                  ": ", why);
        return false;
    }
    // Collects finished launchers without waiting, so that they do not pile up over a long
    // session.
    reapLaunchers(s, false);
    // Recorded before the mode is looked at, so a LogOnly run and a Launch run leave the same
    // list.
    s.urls.push_back(url);
    if (s.urlLaunch == UrlLaunch::LogOnly) {
        Log::info("device: open URL ", url, " (not started in this run)");
        return true;
    }
    Log::info("device: open URL ", url);
    return launch(s, url);
}

void Device::setUrlLaunch(UrlLaunch mode) {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.urlLaunch = mode;
}

std::vector<std::string> Device::openedUrls() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    // The copy is made under the lock, so the caller can read it while new addresses are added.
    return s.urls;
}

void Device::waitForLaunches() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    // The lock is held until the last launcher exits, which keeps openUrl() from adding one
    // meanwhile.
    reapLaunchers(s, true);
}

void Device::requestStoreReview() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    ++s.storeReviews;
    Log::info("device: store review prompt requested (stand-in, nothing shown)");
}

nlohmann::json Device::dump() {
    nlohmann::json out;
    // These getters lock for themselves, so they have to run before the lock below; under it they
    // would deadlock. deviceId() may also create and save the id, so a dump can write to the data
    // folder.
    out["osLevel"] = osLevel();
    out["memoryMb"] = memoryMb();
    out["deviceName"] = deviceName();
    out["deviceId"] = deviceId();
    out["now"] = formatDateTime(Clock::now());
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    out["vibrations"] = s.vibrations;
    // Stays null in the dump until the first vibrate().
    out["lastVibration"] = s.lastVibration ? nlohmann::json(formatDateTime(*s.lastVibration)) : nlohmann::json();
    out["storeReviews"] = s.storeReviews;
    out["openedUrls"] = s.urls;
    out["quitRequested"] = s.quit;
    return out;
}

} // namespace engine
