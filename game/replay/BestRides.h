#pragma once
// Keeps the player's best ride of each level and bike. A finished ride faster than
// the kept best goes to a worker thread of its own, which hands it to a RideCheck:
// a copy of the game replays it, writes the poses of every frame beside the inputs,
// and keeps it (BestRideStore) only when its replay ends where the ride did. The
// main thread only queues rides and takes in outcomes: it touches no file and starts
// no process, so a save costs a frame nothing it would notice. One check runs at a
// time; rides that wait keep only the fastest of each level and bike. The stored
// setting "KeepBestRides" (absent or 1 on, 0 off) switches keeping off.
#include "game/replay/BestRideStore.h"
#include "game/replay/RideCheck.h"
#include "game/state/StoredKeys.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class BestRides {
public:
    /// The stored setting; written only when the player changes it.
    static constexpr const char* kSettingKey = StoredKeys::KeepBestRides;

    explicit BestRides(std::filesystem::path dataDir);
    /// Stops a check under way (its ride is not kept) and the worker.
    ~BestRides();
    BestRides(const BestRides&) = delete;
    BestRides& operator=(const BestRides&) = delete;

    /// True unless the player switched keeping off.
    static bool enabled();
    /// Stores the setting (only when it changes).
    static void setEnabled(bool on);

    /// A finished ride: checked and kept when it beats the best (main thread; never waits).
    void offer(RideRecord ride);
    /// Once a frame: takes in the checks that ended and logs their lines (never waits).
    void poll();
    /// Checks running or waiting to run, as last taken in by poll() or offer().
    size_t checking() const;
    /// The run ends: waits for the checks under way, at most `limit` in all, then stops the rest.
    void finish(std::chrono::milliseconds limit);

    /// The best time kept for a level and bike (seconds); read from the store when not known yet.
    std::optional<float> bestSeconds(int level, int bike);
    const BestRideStore& store() const { return store_; }

private:
    struct Ended {
        int level = 0, bike = 0;
        RideCheck::Outcome outcome;
        std::optional<float> best; // the best kept afterwards
    };
    void work();
    /// The worker: checks one ride when it still beats the kept best; its outcome, or nothing.
    std::optional<Ended> check(const RideRecord& ride);
    void takeIn(const Ended& ended);

    BestRideStore store_;
    std::map<std::pair<int, int>, std::optional<float>> best_; // main thread: (level, bike) -> seconds

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<RideRecord> waiting_; // in the order they finished; one per level and bike
    std::vector<Ended> ended_;
    bool busy_ = false;               // the worker is checking a ride
    RideMeta busyWith_;               // ...this one
    bool stopping_ = false;
    std::thread worker_;
};
