// The gameplay scene's costs: reading, checking, building and instantiating
// the largest level file and each level in turn; a retry (the reload of scene 2
// from the button to the first frame of the new attempt) of level 1 and of the
// longest level; a 60 s ride of level 1 headless, scripted and
// recorded; and the scene drawn in a 1280 x 720 window under Xvfb on llvmpipe.
#include "bench/content/BenchGame.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/play/GameManager.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using bench_game::kFrame;
using bench_game::ServiceWorkers;
using bench_game::startGame;

constexpr int kWindowFrames = 600;

std::filesystem::path largestLevel() {
    std::filesystem::path largest;
    for (int n = 1; n <= content::LevelLibrary::shippedCount(); ++n) {
        const auto file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), n);
        if (largest.empty() || std::filesystem::file_size(file) > std::filesystem::file_size(largest)) largest = file;
    }
    return largest;
}

// Read, check, build the template and make the level in the scene, as a level start does.
void loadLevelFile(benchmark::State& state, const std::filesystem::path& file) {
    engine::Log::setEcho(false);
    engine::EngineHost host{{.input = false, .ui = false, .audio = false, .render = false}};
    for (auto _ : state) {
        const content::LevelReadResult read = content::LevelFile::readFile(file);
        auto templ = content::LevelBuilder::build(*read.level);
        engine::GameObject* level = engine::instantiate(*templ);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        engine::destroy(level);
        host.engine().tick(kFrame);
        state.ResumeTiming();
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_LoadLargestLevel(benchmark::State& state) { loadLevelFile(state, largestLevel()); }
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// The same for each shipped level in turn (argument: the level), backdrop and props included.
void BM_LoadLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    if (n > content::LevelLibrary::shippedCount()) return state.SkipWithError("no such level");
    loadLevelFile(state, content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), n));
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 20)->Unit(benchmark::kMillisecond);

// The level whose track runs furthest from its start to its end.
int longestLevel() {
    int longest = 1;
    float most = 0;
    for (int n = 1; n <= content::LevelLibrary::shippedCount(); ++n) {
        const content::LevelData& level = *content::LevelLibrary::shipped(n);
        float from = level.track.front().points.front().x, to = from;
        for (const content::TrackProfile& piece : level.track) {
            from = std::min(from, piece.points.front().x);
            to = std::max(to, piece.points.back().x);
        }
        if (to - from > most) most = to - from, longest = n;
    }
    return longest;
}

// One fixed step of level 1 on bike 0 at full throttle, in the same run both ways: arg 0 the whole
// frame of one step (the bike, its controller and hub, the rider, camera, HUD and every other
// component's work around the step), arg 1 the physics step alone on the same level (the wheels
// keep the torques the controller last gave them). Each attempt is ridden under the whole game
// for its first second, so both measure a bike under way, and starts again after six seconds.
void BM_LevelOneStep(benchmark::State& state) {
    constexpr float kStep = 0.02f;  // seconds: a frame of exactly one fixed step
    constexpr int kUnderWay = 50, kAttemptSteps = 300;
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHostOptions options;
    options.mixSound = false;
    engine::EngineHost host(options);
    startGame(1, 0);
    const bool physicsAlone = state.range(0) == 1;
    engine::PhysicsSystem* physics = nullptr;
    int steps = kAttemptSteps;
    for (auto _ : state) {
        if (steps == kAttemptSteps) {
            state.PauseTiming();
            engine::ScriptedInput::keyUp(engine::KeyCode::Space);
            engine::SceneManager::loadScene(SceneIndex::Gameplay);
            host.engine().tick(kFrame);
            engine::ScriptedInput::keyDown(engine::KeyCode::Space);
            for (int i = 0; i < kUnderWay; ++i) host.engine().tick(kStep);
            physics = engine::PhysicsSystem::existing();
            steps = 0;
            state.ResumeTiming();
        }
        if (physicsAlone) physics->physicsStep(kStep);
        else host.engine().tick(kStep);
        ++steps;
    }
    engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    if (!GameManager::instance) state.SkipWithError("the level did not start");
}
BENCHMARK(BM_LevelOneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// "Retry" to the first frame of the new attempt: the frame that asks, the frame the new scene
// is built and started in, and its first frame.
void retry(benchmark::State& state, int level) {
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHost host;
    startGame(level, 0);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    for (int i = 0; i < 30; ++i) host.engine().tick(kFrame);
    for (auto _ : state) {
        GameManager::instance->Buttonsargs("Retry");
        host.engine().tick(kFrame);
        host.engine().tick(kFrame);
        if (!GameManager::instance || !GameManager::instance->levels) state.SkipWithError("the retry did not start the level");
    }
}

void BM_RetryReload(benchmark::State& state) { retry(state, 1); }
BENCHMARK(BM_RetryReload)->Unit(benchmark::kMillisecond);

// The same retry on the longest level: the most track, backdrop and props to make again.
void BM_RetryLongestLevel(benchmark::State& state) {
    const int level = longestLevel();
    retry(state, level);
    state.counters["level"] = level;
}
BENCHMARK(BM_RetryLongestLevel)->Unit(benchmark::kMillisecond);

// A minute of level 1 headless: throttle with bursts of nitro, the finish, the brake, then the next go.
void BM_RideLevelOneForAMinute(benchmark::State& state) {
    bench_game::scriptedRideForAMinute(state, {}, 1, 0, [](int frame) {
        if (frame % 300 == 120) engine::ScriptedInput::keyDown(engine::KeyCode::LeftShift);
        if (frame % 300 == 180) engine::ScriptedInput::keyUp(engine::KeyCode::LeftShift);
    });
}
BENCHMARK(BM_RideLevelOneForAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

// A minute of level 1 under a bike's recorded ride of content/rides (about 10-14 s to the finish),
// attempt after attempt, as the ride bot runs them. First arg: 0 a headless run that still
// gathers every frame, builds the UI's draw list and mixes sound, as headless runs did; 1 nothing
// drawn; 2 nothing drawn and sound switched off (the ride bot, --no-sound). Second arg: the bike
// (0 the first, 6 the best: the fastest with the most parts to build on each load).
void BM_RecordedRideLevelOneForAMinute(benchmark::State& state) {
    engine::EngineHostOptions options;
    options.drawHeadless = state.range(0) == 0;
    options.mixSound = state.range(0) < 2;
    const int bike = static_cast<int>(state.range(1));
    bench_game::recordedRideForAMinute(state, options, "level1-bike" + std::to_string(bike) + ".rec", bike);
}
BENCHMARK(BM_RecordedRideLevelOneForAMinute)
    ->ArgsProduct({{0, 1, 2}, {0, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whole frames of the riding scene in a 1280 x 720 window, finished on the GPU: median and 95th
// percentile over 600 frames.
void BM_GameplayWindowed(benchmark::State& state) {
    ServiceWorkers workers; // made first: joined after the host is gone
    bench_game::WindowedFrames window;
    if (!window.host()) return state.SkipWithError(window.skipReason().c_str());
    startGame(1, 0);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    for (int i = 0; i < 30; ++i) window.host()->engine().tick(kFrame);
    for (auto _ : state) {
        window.clear();
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        for (int i = 0; i < kWindowFrames; ++i) {
            window.frame();
            if (GameManager::instance && GameManager::instance->isCompleted && i % 60 == 0) {
                GameManager::instance->Buttonsargs("Retry");
            }
        }
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    }
    window.report(state);
}
BENCHMARK(BM_GameplayWindowed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
