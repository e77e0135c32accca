#include "app/GhostHooks.h"

#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostSource.h"
#include "game/replay/BestRideStore.h"
#include "game/replay/RideCheck.h"

#include <optional>
#include <stop_token>
#include <string>
#include <system_error>

namespace flipline {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kStopLook{100}; // how often a making looks whether the game ends

// Runs on the ghost's worker thread: a check of the shipped ride writes it with the poses of
// every frame (whole or not at all), which the worker then reads.
bool makePoses(const fs::path& recording, const fs::path& poses, std::string& error, std::stop_token stop) {
    RideCheck check;
    if (!check.start(recording, poses, /*keepFaster=*/false, error)) return false;
    std::optional<RideCheck::Outcome> outcome;
    const auto giveUp = std::chrono::steady_clock::now() + GhostHooks::kPoseLimit;
    // In short waits, so a game that ends stops the check (its destructor) within one of them.
    while (!outcome && !stop.stop_requested() && std::chrono::steady_clock::now() < giveUp) {
        outcome = check.wait(kStopLook);
    }
    if (!outcome) {
        error = stop.stop_requested() ? "the game ended first"
                                      : "its replay took longer than " + std::to_string(GhostHooks::kPoseLimit.count()) + " minutes";
        return false;
    }
    if (!outcome->kept()) {
        error = outcome->line;
        return false;
    }
    return true;
}

} // namespace

void GhostHooks::install(const fs::path& dataDir) {
    // Runs at the level start on the main thread: it only looks for the file; the worker reads it.
    GhostRace::setBestRideFinder([store = BestRideStore(dataDir)](int level, int bike) -> std::optional<GhostSource::Ride> {
        const fs::path file = store.pathFor(level, bike);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return std::nullopt;
        // A kept best carries its poses; there is no recording to make them from again.
        return GhostSource::Ride{{}, file, bike};
    });
    GhostSource::setPoseMaker(makePoses);
}

void GhostHooks::remove() {
    GhostRace::setBestRideFinder({});
    GhostSource::setPoseMaker({});
    // A making under way stops its check; no worker is left reading when the game goes.
    GhostSource::stopWorkers();
}

} // namespace flipline
