#pragma once
// The player's best rides, one file per level and bike in the data folder's
// rides/ (levelL-bikeB.ride, named from the two numbers only). A file is
// replaced whole or not at all (AtomicFile), under the folder's lock, and only
// by a faster ride; a damaged one is moved aside with a log line and reads as
// no best. Exports go to exports/, where a player can find and send them.
#include "game/replay/RideRecord.h"

#include <filesystem>
#include <optional>
#include <string>

class BestRideStore {
public:
    explicit BestRideStore(std::filesystem::path dataDir);

    /// What keepIfFaster() did.
    enum class Kept { New, OldWasFaster, Failed };

    /// data/rides
    std::filesystem::path folder() const { return dataDir_ / "rides"; }
    /// data/exports
    std::filesystem::path exportFolder() const { return dataDir_ / "exports"; }
    /// The best ride's file of a level and bike.
    std::filesystem::path pathFor(int level, int bike) const;
    /// "levelL-bikeB.ride"
    static std::string fileName(int level, int bike);

    /// The kept best's meta, nothing when there is none; a damaged file is moved aside first.
    std::optional<RideMeta> best(int level, int bike) const;
    /// Copies the best ride of a level and bike to exports/; its path, or empty with `error` set.
    std::filesystem::path exportBest(int level, int bike, std::string& error) const;

    /// Keeps `ride` as `file` unless the ride there is at least as fast; `message` says what happened.
    static Kept keepIfFaster(const std::filesystem::path& file, const RideRecord& ride, std::string& message);
    /// Moves a damaged ride file aside (FILE.damaged, .damaged-2, ...) and logs why; where it went.
    static std::filesystem::path setAside(const std::filesystem::path& file, const std::string& why);

private:
    std::filesystem::path dataDir_;
};
