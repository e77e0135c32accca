#pragma once
// Keeps the player's best ride of each level and bike. A finished ride faster than
// the kept best is written beside a fresh data folder and handed to a copy of the
// game's own binary, which replays it headless with no sound and no window, writes
// the poses of every frame beside the inputs, and keeps it (BestRideStore) only when
// the replay ends where the ride did. The game polls the copy once a frame and never
// waits for it while it rides. The stored setting "KeepBestRides" (absent or 1 on,
// 0 off) switches keeping off.
#include "game/replay/BestRideStore.h"
#include "platform/device/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BestRides {
public:
    /// The stored setting; written only when the player changes it.
    static constexpr const char* kSettingKey = "KeepBestRides";

    /// `program`: the game binary the checks run (empty: keeping is off, with a log line at the first finish).
    BestRides(std::filesystem::path dataDir, std::filesystem::path program);
    ~BestRides();
    BestRides(const BestRides&) = delete;
    BestRides& operator=(const BestRides&) = delete;

    /// True unless the player switched keeping off.
    static bool enabled();

    /// A finished ride: checked and kept when it beats the best (never waits).
    void offer(RideRecord ride);
    /// Once a frame: takes in the checks that ended (never waits).
    void poll();
    /// Checks still running.
    size_t checking() const { return checks_.size(); }
    /// The run ends: waits for the checks under way, at most `limit` in all, then stops the rest.
    void finish(std::chrono::milliseconds limit);

    /// The best time kept for a level and bike (seconds), as last read.
    std::optional<float> bestSeconds(int level, int bike);
    const BestRideStore& store() const { return store_; }

    /// The argument list a check runs with (tests).
    static std::vector<std::string> checkArgs(const std::filesystem::path& program, const std::filesystem::path& folder,
                                              const std::filesystem::path& out);

private:
    struct Check {
        engine::ChildProcess child;
        std::filesystem::path folder; // its own: the ride, the data folder, the output
        int level = 0, bike = 0;
        float seconds = 0;
    };
    void ended(Check& check, int exitCode);

    BestRideStore store_;
    std::filesystem::path program_;
    std::vector<Check> checks_;
    std::map<std::pair<int, int>, std::optional<float>> best_; // (level, bike) -> seconds, once read
};
