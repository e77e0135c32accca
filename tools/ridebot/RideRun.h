#pragma once
// One headless run of the game inside this process, set up exactly as the game
// binary sets up a recorded run (`--headless --scene 2 --level N --bike B` with
// the recording's seed, clock and device values, in a fresh data folder), so
// the recording it writes replays to the same ride in the game binary. The bot
// steers it grip by grip and reads the ride between frames.
//
// The game keeps its state in statics, so only one RideRun may live at a time.
#include "tools/ridebot/RideHands.h"
#include "tools/ridebot/RideState.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flipline {
class GameApp;
}

namespace ridebot {

/// Which ride: the level, the bike and the values every recorded ride starts from.
struct RideSetup {
    int level = 1;
    int bike = 0;
    uint64_t seed = 7;
    std::string now = "2027-01-05T10:00:00";
    int osLevel = 33;
    int memoryMb = 4096;
    /// The data folder, kept as the run leaves it (a player's next attempt); empty: a fresh one,
    /// removed at the end.
    std::filesystem::path dataDir;
    /// The game flags that start this ride (after the program name).
    std::vector<std::string> flags() const;
};

class RideRun {
public:
    /// Starts the run; `record` (optional) is the recording it writes when it ends.
    explicit RideRun(const RideSetup& setup, std::optional<std::filesystem::path> record = std::nullopt);
    /// Plays a recording back instead (a check that a written ride replays as it was ridden).
    static std::unique_ptr<RideRun> replay(const std::filesystem::path& recording);
    ~RideRun();
    RideRun(const RideRun&) = delete;
    RideRun& operator=(const RideRun&) = delete;

    /// False when the game refused to start (the log says why).
    bool started() const { return started_; }
    /// True once the run has ended by itself (a replay's end) or was finished.
    bool ended() const { return ended_; }
    /// Holds a grip from the next frame on (presses and releases only what changed).
    void hold(const RideHands& hands);
    /// Runs `frames` game frames; false once the run has ended by itself.
    bool advance(int frames);
    /// Runs one grip's worth of frames holding `hands`, then reads the ride.
    const RideState& ride(const RideHands& hands);
    /// Runs one grip's worth of frames leaving the input alone (a replay feeds its own), then reads the ride.
    const RideState& watch();
    /// The ride as of the last frame.
    const RideState& state() const { return state_; }
    int64_t frame() const;
    /// Ends the run (writes the recording); the game's exit code.
    int finish();
    /// The state hash the game would print now.
    std::string stateHash() const;

private:
    RideRun() = default;
    void open(std::vector<std::string> args, const std::filesystem::path& dataDir = {});
    void startApp(std::vector<std::string> args);
    void read();
    void press(bool now, bool was, int key);

    std::unique_ptr<flipline::GameApp> app_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true; // made here, removed at the end
    bool started_ = false;
    bool ended_ = false;
    bool headingPlusX_ = true;
    float startAlong_ = 0;
    bool startKnown_ = false;
    float pitchBefore_ = 0; // one grip ago
    RideHands held_;
    RideState state_;
};

} // namespace ridebot
