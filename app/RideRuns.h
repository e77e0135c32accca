#pragma once
// The app's work on ride files that is not the game loop: what a `--verify-ride`
// check says and writes once its replay has ended, `--import-ride` (read once,
// checked by a replay, kept or refused) and `--export-ride` (a copy in exports/).
// Each prints one line and gives the run's exit code.
#include "game/replay/RideRecord.h"
#include "platform/record/Recording.h"

#include <filesystem>
#include <optional>
#include <string>

namespace flipline {

class RideRuns {
public:
    /// How a check's replay went.
    struct Verified {
        std::string file;                        // the ride checked, as named on the command line
        std::optional<RideMeta> said;            // what the file says it achieved (none: a bare recording)
        std::optional<RideMeta> got;             // what its replay measured (none: it never finished)
        std::optional<std::filesystem::path> out; // where the checked ride goes, if anywhere
        bool keepFaster = false;                 // ...only when faster than the ride there
    };
    /// Says whether the replay agrees with the file and writes `ridden` (the recording replayed, with
    /// the poses it drew) to `out`; 0, 3 when refused, 1 when it could not be written.
    static int reportVerified(const Verified& verified, engine::Recording ridden);
    /// Imports `file` into `dataDir`'s best rides; 0 kept, 2 unreadable or not this game's, 3 refused
    /// by its replay, 1 when its check could not run.
    static int importRide(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                          const std::filesystem::path& contentDir);
    /// Copies the best ride of a level and bike to `dataDir`/exports; 0, or 1 when there is none.
    static int exportRide(int level, int bike, const std::filesystem::path& dataDir);
};

} // namespace flipline
