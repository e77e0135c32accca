/*
 * Judges a replayed ride against what its file claims, imports a ride file into the best-ride
 * store and exports a stored best. Each path prints its result and returns an exit code, with 0
 * for success in the code here. An import flows from the file's text and meta, through a check
 * that replays the text, to an outcome that supplies both the printed line and the code.
 */
#include "app/RideRuns.h"

#include "game/replay/BestRideStore.h"
#include "game/replay/RideCheck.h"
#include "game/replay/RideFile.h"
#include "game/replay/RideImport.h"
#include "platform/device/AtomicFile.h"

#include <chrono>
#include <cstdio>

namespace flipline {

namespace {

constexpr std::chrono::minutes kImportLimit{10}; // a check of an imported ride that takes longer failed

std::string secondsText(float seconds) {
    char text[32];
    // snprintf cuts the text to the buffer, so an absurdly large time from a file is shortened
    // instead of overrunning it.
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(seconds));
    return text;
}

std::string describe(const RideMeta& m) {
    return "level " + std::to_string(m.level) + ", bike " + std::to_string(m.bike) + ", " + secondsText(m.seconds) +
           ", flips " + std::to_string(m.frontFlips) + "/" + std::to_string(m.backFlips) + ", " + std::to_string(m.stars) +
           " stars, hash " + m.hash;
}

// What a replay measured that the file says otherwise; empty when they agree.
std::string mismatch(const RideMeta& said, const RideMeta& got) {
    if (said.hash != got.hash) return "its replay ends in hash " + got.hash + ", the file says " + said.hash;
    // Compares the exact floats, while the message rounds to hundredths: 12.341 against 12.344 is
    // refused although both print as 12.34 s.
    if (said.seconds != got.seconds) return "its replay finishes in " + secondsText(got.seconds) + ", the file says " + secondsText(said.seconds);
    if (said.frontFlips != got.frontFlips || said.backFlips != got.backFlips) {
        return "its replay flips " + std::to_string(got.frontFlips) + "/" + std::to_string(got.backFlips) + ", the file says " +
               std::to_string(said.frontFlips) + "/" + std::to_string(said.backFlips);
    }
    if (said.stars != got.stars) return "its replay earns " + std::to_string(got.stars) + " stars, the file says " + std::to_string(said.stars);
    if (said.finishFrame != got.finishFrame) {
        return "its replay finishes at frame " + std::to_string(got.finishFrame) + ", the file says " + std::to_string(said.finishFrame);
    }
    return {};
}
} // namespace

int RideRuns::reportVerified(const Verified& v, engine::Recording ridden) {
    const char* file = v.file.c_str();
    if (!v.got) {
        std::printf("ride %s: refused: its replay never reaches the finish\n", file);
        return RideCheck::kRefused;
    }
    // Without a claim there is nothing to contradict, so the ride counts as measured and can still
    // be written below.
    if (v.said) {
        if (std::string why = mismatch(*v.said, *v.got); !why.empty()) {
            std::printf("ride %s: refused: %s\n", file, why.c_str());
            return RideCheck::kRefused;
        }
    }
    const char* verdict = v.said ? "checked" : "measured, with nothing to check it against";
    if (!v.out) {
        std::printf("ride %s: %s (%s)\n", file, verdict, describe(*v.got).c_str());
        return 0;
    }
    RideRecord ride;
    // The written ride carries the measured values, not the claimed ones, so a ride with no claim
    // also gets a full meta.
    ride.meta = *v.got;
    ride.recording = std::move(ridden);
    std::string message;
    if (v.keepFaster) {
        // Only Failed is an error. Any other result, including a ride that was not faster than the
        // stored one, returns 0 and leaves its explanation in the message.
        if (BestRideStore::keepIfFaster(*v.out, ride, message) == BestRideStore::Kept::Failed) {
            std::printf("ride %s: %s, but not kept: %s\n", file, verdict, message.c_str());
            return 1;
        }
    } else if (!engine::AtomicFile::write(*v.out, RideFile::toText(ride), message)) {
        std::printf("ride %s: %s, but not written: %s\n", file, verdict, message.c_str());
        return 1;
    } else {
        message = "written to " + v.out->string();
    }
    std::printf("ride %s: %s (%s); %s\n", file, verdict, describe(*v.got).c_str(), message.c_str());
    return 0;
}

int RideRuns::importRide(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                         const std::filesystem::path& contentDir) {
    // Read once: the check replays this very text, so the file cannot change in between.
    const RideImport::Read read = RideImport::read(file, contentDir);
    if (!read.error.empty()) {
        std::printf("import refused: %s\n", read.error.c_str());
        return 2;
    }
    RideCheck check;
    std::string error;
    std::optional<RideCheck::Outcome> outcome;
    // The level and bike named in the file pick the store path the result goes to, and the true
    // asks the check to keep the ride only if it beats the one already there.
    if (check.startText(read.text, file.string(), BestRideStore(dataDir).pathFor(read.meta.level, read.meta.bike), true,
                        error)) {
        outcome = check.wait(kImportLimit);
    }
    // Two cases end here with no outcome: the check could not start, which leaves a reason in
    // error, or it outlasted the limit, which leaves error empty and gets the fixed text.
    if (!outcome) {
        std::printf("import of %s failed: %s\n", file.string().c_str(), error.empty() ? "its check did not end" : error.c_str());
        return 1;
    }
    std::printf("import %s: %s\n", outcome->kept() ? "kept" : "refused", outcome->line.c_str());
    return outcome->exitCode;
}

int RideRuns::exportRide(int level, int bike, const std::filesystem::path& dataDir) {
    std::string error;
    const std::filesystem::path out = BestRideStore(dataDir).exportBest(level, bike, error);
    // An empty path is how the store reports failure, with the reason in error.
    if (out.empty()) {
        std::printf("export failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("exported the best ride of level %d with bike %d to %s\n", level, bike, out.string().c_str());
    return 0;
}

} // namespace flipline
