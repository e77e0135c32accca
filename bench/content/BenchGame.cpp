/*
 * Runs a minute of game frames per benchmark iteration in a headless host, fed from a recording or
 * from scripted keys, and times whole frames in a window. Both rides set the game up through the
 * same function, load the gameplay scene and then tick the engine at a fixed frame length, so game
 * time depends on the frame count and not on the machine. The windowed half gathers wall and CPU
 * time frame by frame and turns them into counters on request.
 */
#include "bench/content/BenchGame.h"

#include "app/ReplayFeed.h"
#include "content/scenes/SceneList.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/record/RecordingReader.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/TaskPool.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include <sys/resource.h>

namespace bench_game {

ServiceWorkers::~ServiceWorkers() { engine::TaskPool::shutdown(); }

// Statics outlast a host, so values left by an earlier bench in the same process are reset before
// the level and bike are set.
void startGame(int level, int bike) {
    engine::Log::setEcho(false);
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::CurrentLevel = level;
    MainMenu::CurrentBike = bike;
    engine::Prefs::setInt(StoredKeys::BikeOwned(bike), 1);
    content::configureLayers();
    content::registerGameScenes();
}

void recordedRideForAMinute(benchmark::State& state, const engine::EngineHostOptions& options, const std::string& ride,
                            int bike, void (*setUp)()) {
    ServiceWorkers workers; // made first: joined after the host is gone
    const engine::ReadRecording read =
        engine::RecordingReader::load(std::filesystem::path(FLIPLINE_SOURCE_DIR) / "content/rides" / ride);
    if (!read.error.empty()) return state.SkipWithError(read.error.c_str());
    engine::EngineHost host(options);
    startGame(1, bike);
    if (setUp) setUp();
    int64_t frames = 0;
    for (auto _ : state) {
        // Ends on the frame count, not on a finished ride: a recording of 700 frames is played
        // five times and then cut off after 100 frames, making 3600.
        for (int64_t ridden = 0; ridden < kRideFrames;) {
            engine::SceneManager::loadScene(SceneIndex::Gameplay);
            // This tick follows the load request and is left out of `ridden`, though its cost is
            // in the measured time.
            host.engine().tick(kFrame);
            // A new feed for each attempt, so the recording starts again from frame 1 along with
            // the reloaded scene.
            flipline::ReplayFeed feed(read.recording, {});
            for (int64_t frame = 1; frame <= read.recording.lastFrame && ridden < kRideFrames; ++frame, ++ridden) {
                // Fed before the tick, so the frame's input is in place when the engine steps.
                feed.feed(frame);
                host.engine().tick(kFrame);
            }
        }
        frames += kRideFrames;
        if (!GameManager::instance) state.SkipWithError("the level did not start");
    }
    // Game seconds over measured seconds: two iterations are 120 game seconds, so 1.5 s of
    // measured time gives 80.
    state.counters["realTimeFactor"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}

void scriptedRideForAMinute(benchmark::State& state, const engine::EngineHostOptions& options, int level, int bike,
                            void (*press)(int frame)) {
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHost host(options);
    startGame(level, bike);
    for (auto _ : state) {
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        host.engine().tick(kFrame);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        for (int frame = 0; frame < kRideFrames; ++frame) {
            press(frame);
            host.engine().tick(kFrame);
            // Looked at only on every sixtieth frame: a ride completed at frame 610 is retried at
            // frame 660.
            if (GameManager::instance && GameManager::instance->isCompleted && frame % 60 == 0) {
                GameManager::instance->Buttonsargs("Retry"); // the next attempt keeps the minute riding
            }
        }
        // Released so that the next iteration loads its scene with the key up and presses it
        // afresh.
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

WindowedFrames::WindowedFrames() {
    if (!xvfb_.running()) {
        error_ = xvfb_.skipReason();
        return;
    }
    engine::EngineHostOptions options;
    options.window = {"bench", 1280, 720, false, false, false, false};
    options.audioDevice = false;
    host_ = engine::EngineHost::windowed(options, error_);
}

namespace {
// CPU seconds of every thread of the process so far (llvmpipe renders on worker threads).
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
} // namespace

// The CPU readings enclose the wall clock's, so the cost of getrusage stays out of the frame's
// wall time.
void WindowedFrames::frame(bool timed) {
    const double cpu0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    host_->engine().tick(kFrame);
    // Waits for the drawing even on an untimed frame; otherwise leftover work would be charged to
    // the next one.
    host_->render()->backend().finish();
    if (!timed) return;
    times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpuMs_ += (processCpuSeconds() - cpu0) * 1000.0;
}

void WindowedFrames::report(benchmark::State& state) const {
    // With no timed frames there is nothing to index or divide by, so no counters are set.
    if (times_.empty()) return;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // With 600 frames these are entries 300 and 570 of the sorted copy; with a single frame both
    // are entry 0.
    state.counters["medianMs"] = sorted[sorted.size() / 2];
    state.counters["p95Ms"] = sorted[sorted.size() * 95 / 100];
    state.counters["cores"] = std::thread::hardware_concurrency();
    // Every thread's CPU per frame: what the frame costs the machine, steadier than wall time on
    // a loaded one (a frame spread over n idle cores takes about this over n).
    state.counters["allThreadsCpuMs"] = cpuMs_ / static_cast<double>(times_.size());
}

} // namespace bench_game
