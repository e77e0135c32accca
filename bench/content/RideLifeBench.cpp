// The ride with everything around the bike running: the best shipped bike on
// level 1 for a minute headless, with its rider, skid marks and sound (and
// with sound switched off, for the comparison in one run); and frames of level 1
// drawn in a 1280 x 720 window under Xvfb on llvmpipe while skid marks are
// laid and the crash ragdoll falls.
#include "bench/content/BenchGame.h"
#include "content/bikes/BikeLibrary.h"
#include "game/bike/BikeController.h"
#include "game/play/GameManager.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::KeyCode;
using engine::ScriptedInput;

using bench_game::kFrame;
using bench_game::startGame;

constexpr int kWindowFrames = 600;

int bestBike() { return std::max(0, content::BikeLibrary::shippedCount() - 1); }

// Throttle all the way, nitro bursts, and a brake every few seconds so the rear wheel slides.
void rideFrame(int frame) {
    if (frame % 300 == 120) ScriptedInput::keyDown(KeyCode::LeftShift);
    if (frame % 300 == 180) ScriptedInput::keyUp(KeyCode::LeftShift);
    if (frame % 300 == 220) ScriptedInput::keyDown(KeyCode::Down);
    if (frame % 300 == 260) ScriptedInput::keyUp(KeyCode::Down);
}

// A minute of level 1 as the ride bot runs it: arg 1 with the sound mixed, 0 with sound switched
// off (every source keeps its clock, nothing is mixed).
void BM_RideBestBikeForAMinute(benchmark::State& state) {
    engine::EngineHostOptions options;
    options.mixSound = state.range(0) != 0;
    bench_game::scriptedRideForAMinute(state, options, 1, bestBike(), rideFrame);
    state.counters["bike"] = bestBike();
}
BENCHMARK(BM_RideBestBikeForAMinute)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of level 1 headless, timed frame by frame: arg 0 riding flat out, arg 1 the first
// two seconds after a crash at speed, while the jointed ragdoll tumbles down the track (its bodies
// and joints are stepped with the rest of the world). Median and 95th percentile per frame.
void BM_CrashFrame(benchmark::State& state) {
    bench_game::ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHostOptions options;
    options.mixSound = false;
    engine::EngineHost host(options);
    startGame(1, 0);
    const bool crash = state.range(0) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        for (int i = 0; i < 6; ++i) host.engine().tick(kFrame);
        GameManager::instance->isThrottledefine(true);
        for (int i = 0; i < 120; ++i) host.engine().tick(kFrame);
        if (crash) {
            BikeController::crashed = true;
            GameManager::instance->endRide(GameManager::RideEnding::Crash);
        }
        for (int i = 0; i < 120; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            host.engine().tick(kFrame);
            frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        GameManager::instance->isThrottledefine(false);
        BikeController::crashed = false;
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["medianUs"] = frames[frames.size() / 2];
    state.counters["p95Us"] = frames[frames.size() * 95 / 100];
}
BENCHMARK(BM_CrashFrame)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

// Frames of level 1 in a 1280 x 720 window: 5 s of riding with a skid every second, then the rider
// thrown off and falling; median and 95th percentile over the frames, finished on the GPU.
void BM_SkidsAndRagdollWindowed(benchmark::State& state) {
    bench_game::ServiceWorkers workers; // made first: joined after the host is gone
    bench_game::WindowedFrames window;
    if (!window.host()) return state.SkipWithError(window.skipReason().c_str());
    startGame(1, bestBike());
    for (auto _ : state) {
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        for (int i = 0; i < 30; ++i) window.host()->engine().tick(kFrame);
        window.clear();
        ScriptedInput::keyDown(KeyCode::Space);
        for (int i = 0; i < kWindowFrames; ++i) {
            if (i % 60 == 40) ScriptedInput::keyDown(KeyCode::Down);
            if (i % 60 == 55) ScriptedInput::keyUp(KeyCode::Down);
            if (i == 300) BikeController::crashed = true; // the ragdoll takes over for the last 5 s
            window.frame();
        }
        ScriptedInput::keyUp(KeyCode::Space);
        BikeController::crashed = false;
    }
    window.report(state);
}
BENCHMARK(BM_SkidsAndRagdollWindowed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
