/*
 * Brings ride files in through a queue that feeds one replay check. add() refuses a file on the
 * spot or queues its text, startNext() hands the front of the queue to check_ when that is idle,
 * and poll() reports the result and starts the next. The check gets the text that read() took in,
 * so a file changed on disk in the meantime has no effect.
 */
#include "game/replay/RideImport.h"

#include "game/replay/BestRideStore.h"
#include "game/replay/RideFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

RideImport::Read RideImport::read(const fs::path& file, const fs::path& contentDir) {
    Read out;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // A failed size lookup is no refusal yet: the open and read below decide.
    if (!ec && size > RideFile::kMaxBytes) {
        out.error = file.string() + ": is " + std::to_string(size) + " bytes, more than a ride may be (" +
                    std::to_string(RideFile::kMaxBytes) + ")";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    if (!in || !(buffer << in.rdbuf())) {
        out.error = file.string() + ": cannot be read (no such file, or no permission)";
        return out;
    }
    out.text = buffer.str();
    // Tested before parse(), so a bare recording or an unrelated file gets a plain answer instead
    // of a format error about its first line.
    if (!RideFile::looksLikeRide(out.text)) {
        out.error = file.string() + ": is not a ride file (a ride file starts with 'flipline-ride')";
        return out;
    }
    ReadRide ride = RideFile::parse(out.text, file.string());
    if (!ride.error.empty()) {
        out.error = std::move(ride.error);
        return out;
    }
    out.meta = ride.ride.meta;
    // Numbers only make these names: nothing in the file picks where the game looks.
    if (!fs::exists(contentDir / "levels" / ("Level" + std::to_string(out.meta.level) + ".json"), ec)) {
        out.error = file.string() + ": is a ride of level " + std::to_string(out.meta.level) + ", which this game does not have";
    } else if (!fs::exists(contentDir / "bikes" / ("Bike" + std::to_string(out.meta.bike) + ".json"), ec)) {
        out.error = file.string() + ": is a ride of bike " + std::to_string(out.meta.bike) + ", which this game does not have";
    }
    return out;
}

RideImport::RideImport(fs::path dataDir, fs::path contentDir, std::function<void(const std::string&)> say)
    : dataDir_(std::move(dataDir)), contentDir_(std::move(contentDir)), say_(std::move(say)) {}

void RideImport::add(const fs::path& file) {
    Read r = read(file, contentDir_);
    if (!r.error.empty()) {
        say_("import refused: " + r.error);
        return;
    }
    waiting_.push_back({file.string(), std::move(r)});
    if (!check_.running()) startNext();
}

void RideImport::startNext() {
    // Goes round again when a check could not start: the failure is said and the next file gets
    // its turn. A started check ends the loop through running().
    while (!waiting_.empty() && !check_.running()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        std::string error;
        const fs::path out = BestRideStore(dataDir_).pathFor(next.read.meta.level, next.read.meta.bike);
        if (!check_.startText(next.read.text, next.name, out, /*keepFaster=*/true, error)) {
            say_("import of " + next.name + " failed: " + error);
        }
    }
}

void RideImport::poll() {
    if (!check_.running() && waiting_.empty()) return;
    if (std::optional<RideCheck::Outcome> outcome = check_.poll()) {
        say_(std::string("import ") + (outcome->kept() ? "kept: " : "refused: ") + outcome->line);
    }
    if (!check_.running()) startNext();
}
