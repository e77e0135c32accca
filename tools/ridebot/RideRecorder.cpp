/*
 * Rides a plan again into a partial file, has the game binary replay that file, and renames it
 * once both results agree. The order matters: the recording run must be closed before the replay
 * reads its file, and the comparison must come before the rename. Failures come back as an error
 * text, and a partial file that fails the comparison is left in place.
 */
#include "tools/ridebot/RideRecorder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ridebot {

namespace {
// Quotes a word for the shell. A single quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

RecordedRide RideRecorder::write(const RideSetup& setup, const HandsPlan& plan, const std::filesystem::path& file) {
    RecordedRide ride;
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The block destroys the run, and with it any data folder it made, before the replay
        // starts.
        RideRun run(setup, partial);
        if (!run.started()) return {"the game did not start a recorded run"};
        for (const RideHands& hands : plan) run.ride(hands);
        if (!run.state().finished) return {"the plan did not finish when ridden again (the game is not deterministic in one process)"};
        // Time and flips are taken at the finish, but the hash only after the tail, because the
        // replay's dump shows the state at the end of the file.
        ride.timer = run.state().timer;
        ride.frontFlips = run.state().frontFlips;
        ride.backFlips = run.state().backFlips;
        // Ten grips of six frames with no key held make 60 frames.
        for (int i = 0; i < kTailGrips; ++i) run.ride({});
        // The hash has to be read before finish() ends the app.
        ride.hash = run.stateHash();
        if (run.finish() != 0) return {"the recording could not be written to " + partial.string()};
    }
    bool finished = false;
    RecordedRide replay = replayed(partial, finished);
    std::string mismatch;
    // The first difference found is the one reported. Times are compared exactly, with no
    // tolerance.
    if (!replay.error.empty()) mismatch = replay.error;
    else if (!finished) mismatch = "the replay did not finish";
    else if (replay.timer != ride.timer) mismatch = "the replay finished at " + std::to_string(replay.timer) + " s, not " + std::to_string(ride.timer);
    else if (replay.frontFlips != ride.frontFlips || replay.backFlips != ride.backFlips) mismatch = "the replay counted other flips";
    else if (replay.hash != ride.hash) mismatch = "the replay ended in state hash " + replay.hash + ", not " + ride.hash;
    if (!mismatch.empty()) return {partial.string() + ": " + mismatch};
    std::error_code ec;
    // The partial file lies beside its target, so this is a rename within one folder and replaces
    // an older recording in one step.
    std::filesystem::rename(partial, file, ec);
    if (ec) return {"cannot rename " + partial.string() + " to " + file.string() + ": " + ec.message()};
    return ride;
}

RecordedRide RideRecorder::replayed(const std::filesystem::path& file, bool& finished) {
    RecordedRide out;
    finished = false;
    // The process id keeps bots running side by side from overwriting each other's dump.
    const std::filesystem::path dump =
        std::filesystem::temp_directory_path() / ("flipline-ridebot-" + std::to_string(::getpid()) + ".json");
    const std::string command = quoted(FLIPLINE_BINARY) + " --headless --no-sound --replay " + quoted(file.string()) +
                                " --dump-state " + quoted(dump.string()) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A status of -1 means no process could be started, and WIFEXITED is false when a signal ended
    // it, so the exit code is looked at last.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::filesystem::remove(dump);
        return {"the game binary could not replay it (run: " + command + ")"};
    }
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump parses to a discarded value, which the object
    // check below turns into an error.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove(dump);
    if (!state.is_object() || !state.contains("ride") || !state["ride"].is_object()) return {"the replay's dump has no ride"};
    const nlohmann::json& r = state["ride"];
    // Missing fields count against the ride: no isCompleted means unfinished, and no crashed flag
    // means crashed.
    finished = r.value("isCompleted", false) && r.contains("bike") && r["bike"].is_object() && !r["bike"].value("crashed", true);
    out.timer = r.value("timer", 0.0f);
    out.frontFlips = r.value("front_flips", 0);
    out.backFlips = r.value("back_flips", 0);
    out.hash = state.value("hash", "");
    return out;
}

} // namespace ridebot
