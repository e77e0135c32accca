#pragma once
// Keeps the player's best ride of each level and bike. A finished ride faster than
// the kept best goes to a RideCheck: a copy of the game replays it off the main
// thread, writes the poses of every frame beside the inputs, and keeps it
// (BestRideStore) only when its replay ends where the ride did. The game asks once
// a frame whether a check ended and never waits for one while it rides. One check runs at
// a time; rides that wait for it keep only the fastest of each level and bike. The stored
// setting "KeepBestRides" (absent or 1 on, 0 off) switches keeping off.
#include "game/replay/BestRideStore.h"
#include "game/replay/RideCheck.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class BestRides {
public:
    /// The stored setting; written only when the player changes it.
    static constexpr const char* kSettingKey = "KeepBestRides";

    explicit BestRides(std::filesystem::path dataDir);
    ~BestRides();
    BestRides(const BestRides&) = delete;
    BestRides& operator=(const BestRides&) = delete;

    /// True unless the player switched keeping off.
    static bool enabled();

    /// A finished ride: checked and kept when it beats the best (never waits).
    void offer(RideRecord ride);
    /// Once a frame: takes in the checks that ended (never waits).
    void poll();
    /// Checks running or waiting to run.
    size_t checking() const { return (running_ ? 1 : 0) + waiting_.size(); }
    /// The run ends: waits for the checks under way, at most `limit` in all, then stops the rest.
    void finish(std::chrono::milliseconds limit);

    /// The best time kept for a level and bike (seconds), as last read.
    std::optional<float> bestSeconds(int level, int bike);
    const BestRideStore& store() const { return store_; }

private:
    struct Check {
        RideCheck check;
        int level = 0, bike = 0;
        float seconds = 0; // the ride's time
    };
    /// Starts the next waiting ride that still beats its best.
    void startNext();
    void ended(const Check& check, const RideCheck::Outcome& outcome);

    BestRideStore store_;
    std::optional<Check> running_;
    std::vector<RideRecord> waiting_; // in the order they finished; one per level and bike
    std::map<std::pair<int, int>, std::optional<float>> best_; // (level, bike) -> seconds, once read
};
