#pragma once
// Where a level's ghost comes from and how its poses get here without holding
// up the level start. The player's own best ride of the level and bike comes
// first; where there is none, the level's three-star ride shipped with the
// game (the fastest of its recorded rides, the one the star time follows).
// Poses are read on a worker thread; a shipped ride's are made once by a
// replay of it (the PoseMaker, a child process of the game) and kept in the
// data folder's ghosts/ folder as levelL-bikeB-HASH.ride, HASH being what the
// ride replays to in this build (a ride recorded again gets poses of its own,
// and those of the old one go); two levels asking for the same ride's poses
// wait for one making. The workers belong to this file, not
// to a level: a level that goes leaves its worker to finish (or stop) on its
// own, and stopWorkers() ends them all before the game does. Nothing here
// touches the ride being ridden.
#include "game/ghost/PoseTrack.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

class GhostSource {
public:
    /// A ride a ghost can ride.
    struct Ride {
        std::filesystem::path recording; // the inputs (a shipped ride), or empty
        std::filesystem::path poses;     // a kept ride file (or a bare recording) with pose lines, read or made
        int bike = 0;                    // the bike it was ridden with
    };
    /// What a worker brings back.
    struct Loaded {
        std::shared_ptr<const PoseTrack> track;
        int bike = 0;
        std::string error; // why there is no track; empty when there is one or none was kept
    };
    /// Replays `recording` and writes it with its poses to `poses` (whole or not at all); false
    /// with `error` set when it could not. Runs on the worker thread and gives up soon after `stop`
    /// is asked; empty: shipped rides get no poses.
    using PoseMaker = std::function<bool(const std::filesystem::path& recording, const std::filesystem::path& poses,
                                         std::string& error, std::stop_token stop)>;
    static void setPoseMaker(PoseMaker maker);

    /// The fastest ride of `level` listed in `ridesFolder`'s release-hashes.txt, its poses kept
    /// under `dataFolder`/ghosts by level, bike and listed hash; nothing when the level has no listed ride.
    static std::optional<Ride> threeStarRide(const std::filesystem::path& ridesFolder,
                                             const std::filesystem::path& dataFolder, int level);
    /// Reads (or first makes) the poses of `ride` now, on this thread; `stop` gives up a making.
    static Loaded loadNow(const Ride& ride, std::stop_token stop = {});
    /// Asks every worker to stop and waits for them (the game ends); a making under way gives up.
    static void stopWorkers();
    /// Workers not yet ended (tests).
    static size_t workersRunning();

    /// Starts reading `ride` on a worker thread.
    void start(const Ride& ride);
    /// The result once the worker is done (once; nothing before or after).
    std::optional<Loaded> take();

private:
    struct Shared {
        std::mutex lock;
        std::optional<Loaded> result;
    };
    std::shared_ptr<Shared> shared_;
};
