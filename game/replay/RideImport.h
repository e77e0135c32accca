#pragma once
// Takes in a ride file from outside the game (a friend's, a download): reads it
// once, refuses one that is not a ride of this game with one line naming the
// file and the reason, and has a RideCheck replay exactly the text it read
// before the ride counts anywhere: it is kept as the best ride of its level and
// bike only when its replay ends where the file says and it beats the ride kept.
// The `--import-ride` flag and a file dropped on the game's window use it.
#include "game/replay/RideCheck.h"
#include "game/replay/RideRecord.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

class RideImport {
public:
    /// A file read for import, or why it is refused.
    struct Read {
        std::string text; // exactly what the check replays
        RideMeta meta;
        std::string error; // "FILE: ..." when refused
    };
    /// Reads `file` (at most RideFile::kMaxBytes, refused unread when larger) and makes sure it is a
    /// ride of a level and a bike the game in `contentDir` has.
    static Read read(const std::filesystem::path& file, const std::filesystem::path& contentDir);

    /// Imports one file after another, a check at a time, saying how each went with `say` (on
    /// the main thread, from poll()). Nothing here waits.
    RideImport(std::filesystem::path dataDir, std::filesystem::path contentDir, std::function<void(const std::string&)> say);
    /// Queues `file`; refused at once (said) when it cannot be a ride.
    void add(const std::filesystem::path& file);
    /// Once a frame: takes in the check that ended, starts the next.
    void poll();
    /// Files queued or being checked.
    size_t pending() const { return waiting_.size() + (check_.running() ? 1 : 0); }

private:
    struct Waiting {
        std::string name;
        Read read;
    };
    void startNext();

    std::filesystem::path dataDir_, contentDir_;
    std::function<void(const std::string&)> say_;
    std::deque<Waiting> waiting_;
    RideCheck check_;
};
