#pragma once
#include "app/AppOptions.h"
#include "app/ScriptRunner.h"
#include "game/replay/RideRecord.h"
#include "platform/record/Recording.h"

#include <memory>
#include <optional>

namespace engine {
class Engine;
}

class BestRides;
class RideImport;
class RideWatch;

namespace flipline {

class FrontEnd;
class ReplayFeed;
class RunRecorder;

/// One run of the game: sets up the data folder, the stored settings, the
/// device, the engine and its systems, then drives frames until the run ends.
/// The app owns the loop; nothing below it sleeps or reads the wall clock.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs to the end; returns the process exit code.
    int run();

    // The same run one frame at a time, for a tool that steers it from outside (the ride bot
    // sends its input before each frame and reads the ride between them). Headless only.
    /// Sets up as run() does; false when the run cannot start (exit code 2).
    bool begin();
    /// One game frame; false once the run has ended (its frame count, a replay's end, a quit).
    bool step();
    /// Ends as run() does (the recording, the dump, the hash); the exit code.
    int end();
    /// Game frames run so far.
    int64_t framesRun() const { return framesRun_; }

private:
    bool setUp();
    bool readReplay();
    void openPlayerData();
    bool makeReplayFolder();
    bool startServices();
    bool loadFirstScene();
    bool startReplay();
    bool startRecording();
    void openFrontEnd();
    void offerHeadlessDemo(const std::string& why);
    void writeFinalScreenshot();
    void tearDown();
    AutomationHooks makeHooks();
    /// One turn of the unpaced loop: the window's events, then one game frame; false when the run ends.
    bool turn();
    /// The paced loop of a player's window: as many game frames as real time owes.
    void runPaced();
    /// Takes the window's events; false once the player closed it.
    bool pumpEvents();
    /// One 1/60 s game frame with what is due before it; false when the run should end.
    bool gameFrame();
    void finishRecording();
    void reportEnd();
    void sendToBackground(bool background);
    /// Best rides: a player's run takes and keeps them, a replay measures its ride.
    void startRideWatch();
    engine::RecordingStart rideStart() const;
    /// What a recording of this run starts from, from scene `scene` with the flags of `shaping`.
    engine::RecordingStart startOf(AppOptions shaping, int scene) const;
    /// --verify-ride: says how the check went, writes the checked ride; the exit code.
    int reportVerified();
    /// Where the ridden bike and rider were drawn every frame of this run's ride (none outside a level).
    std::vector<engine::PoseSample> drawnPoses() const;
    /// --import-ride and --export-ride: runs of their own, with no game.
    int importRide();
    int exportRide();

    AppOptions options_;
    std::filesystem::path dataDir_;
    engine::Engine* engine_ = nullptr; // the front end's
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<ScriptRunner> script_;
    std::optional<engine::Recording> replayRecording_; // read before anything starts
    std::unique_ptr<ReplayFeed> replay_;
    std::unique_ptr<ReplayFeed> scriptRide_; // a script's `ride`: a recording's input into the running scene
    int64_t scriptRideOffset_ = 0;           // frames run here before the recording's frame 1
    std::unique_ptr<RunRecorder> recorder_;
    std::filesystem::path replayFolder_; // a replay's own data folder, removed at the end
    std::optional<RideMeta> replayMeta_; // what a replayed ride file says it achieved
    std::unique_ptr<RideWatch> rideWatch_;
    std::unique_ptr<BestRides> bestRides_;
    std::unique_ptr<RideImport> drops_; // rides dropped on the window, checked before they count
    int exitCode_ = 0;
    int64_t framesRun_ = 0;
    double secondsSinceRetry_ = 0;
};

} // namespace flipline
