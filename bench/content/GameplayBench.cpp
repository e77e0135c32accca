// The gameplay scene's costs: reading, checking, building and instantiating
// the largest level file and each level in turn; a retry (the reload of scene 2
// from the button to the first frame of the new attempt) of level 1 and of the
// longest level; a 60 s ride of level 1 headless, scripted and
// recorded; and the scene drawn in a 1280 x 720 window under Xvfb on llvmpipe.
#include "app/ReplayFeed.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/record/RecordingReader.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/TaskPool.h"
#include "tests/render/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds
constexpr int kRideFrames = 60 * 60;    // a minute of game frames
constexpr int kWindowFrames = 600;

void startGame(int level, int bike = 0) {
    engine::Log::setEcho(false);
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::CurrentLevel = level;
    MainMenu::CurrentBike = bike;
    engine::Prefs::setInt(StoredKeys::BikeOwned(bike), 1); // an owned bike: Retry reloads the level
    content::configureLayers();
    content::registerGameScenes();
}

// Joins the service workers a ride's analytics started: a worker thread still joinable at exit
// ends the process with std::terminate.
struct ServiceWorkers {
    ~ServiceWorkers() { engine::TaskPool::shutdown(); }
};

std::filesystem::path largestLevel() {
    std::filesystem::path largest;
    for (int n = 1; n <= content::LevelLibrary::shippedCount(); ++n) {
        const auto file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), n);
        if (largest.empty() || std::filesystem::file_size(file) > std::filesystem::file_size(largest)) largest = file;
    }
    return largest;
}

// Read, check, build the template and make the level in the scene, as a level start does.
void BM_LoadLargestLevel(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineHost host{{.input = false, .ui = false, .audio = false, .render = false}};
    const std::filesystem::path file = largestLevel();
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
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// The same for each shipped level in turn (argument: the level), backdrop and props included.
void BM_LoadLevel(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineHost host{{.input = false, .ui = false, .audio = false, .render = false}};
    const int n = static_cast<int>(state.range(0));
    if (n > content::LevelLibrary::shippedCount()) return state.SkipWithError("no such level");
    const std::filesystem::path file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), n);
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

// "Retry" to the first frame of the new attempt: the frame that asks, the frame the new scene
// is built and started in, and its first frame.
void BM_RetryReload(benchmark::State& state) {
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHost host;
    startGame(1);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    for (int i = 0; i < 30; ++i) host.engine().tick(kFrame);
    for (auto _ : state) {
        GameManager::instance->Buttonsargs("Retry");
        host.engine().tick(kFrame);
        host.engine().tick(kFrame);
        if (!GameManager::instance || !GameManager::instance->levels) state.SkipWithError("the retry did not start the level");
    }
}
BENCHMARK(BM_RetryReload)->Unit(benchmark::kMillisecond);

// The same retry on the longest level: the most track, backdrop and props to make again.
void BM_RetryLongestLevel(benchmark::State& state) {
    engine::EngineHost host;
    const int level = longestLevel();
    startGame(level);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    for (int i = 0; i < 30; ++i) host.engine().tick(kFrame);
    for (auto _ : state) {
        GameManager::instance->Buttonsargs("Retry");
        host.engine().tick(kFrame);
        host.engine().tick(kFrame);
        if (!GameManager::instance || !GameManager::instance->levels) state.SkipWithError("the retry did not start the level");
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_RetryLongestLevel)->Unit(benchmark::kMillisecond);

// A minute of level 1 headless: throttle with bursts of nitro, the finish, the brake, then the next go.
void BM_RideLevelOneForAMinute(benchmark::State& state) {
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::EngineHost host;
    startGame(1);
    for (auto _ : state) {
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        host.engine().tick(kFrame);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        for (int frame = 0; frame < kRideFrames; ++frame) {
            if (frame % 300 == 120) engine::ScriptedInput::keyDown(engine::KeyCode::LeftShift);
            if (frame % 300 == 180) engine::ScriptedInput::keyUp(engine::KeyCode::LeftShift);
            host.engine().tick(kFrame);
            if (GameManager::instance && GameManager::instance->isCompleted && frame % 60 == 0) {
                GameManager::instance->Buttonsargs("Retry"); // the next attempt keeps the minute riding
            }
        }
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    }
    state.counters["realTimeFactor"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RideLevelOneForAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

// A minute of level 1 under a bike's recorded ride of content/rides (about 10-14 s to the finish),
// attempt after attempt, as the ride bot runs them. First arg: 0 a headless run that still
// gathers every frame, builds the UI's draw list and mixes sound, as headless runs did; 1 nothing
// drawn; 2 nothing drawn and sound switched off (the ride bot, --no-sound). Second arg: the bike
// (0 the first, 6 the best: the fastest with the most parts to build on each load).
void BM_RecordedRideLevelOneForAMinute(benchmark::State& state) {
    ServiceWorkers workers; // made first: joined after the host is gone
    const int bike = static_cast<int>(state.range(1));
    const std::string ride = "content/rides/level1-bike" + std::to_string(bike) + ".rec";
    const engine::ReadRecording read = engine::RecordingReader::load(std::filesystem::path(FLIPLINE_SOURCE_DIR) / ride);
    if (!read.error.empty()) return state.SkipWithError(read.error.c_str());
    engine::EngineHostOptions options;
    options.drawHeadless = state.range(0) == 0;
    options.mixSound = state.range(0) < 2;
    engine::EngineHost host(options);
    startGame(1, bike);
    int64_t frames = 0;
    for (auto _ : state) {
        for (int64_t ridden = 0; ridden < kRideFrames;) {
            engine::SceneManager::loadScene(SceneIndex::Gameplay);
            host.engine().tick(kFrame);
            flipline::ReplayFeed feed(read.recording, {});
            for (int64_t frame = 1; frame <= read.recording.lastFrame && ridden < kRideFrames; ++frame, ++ridden) {
                feed.feed(frame);
                host.engine().tick(kFrame);
            }
        }
        frames += kRideFrames;
        if (!GameManager::instance) state.SkipWithError("the level did not start");
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordedRideLevelOneForAMinute)
    ->ArgsProduct({{0, 1, 2}, {0, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whole frames of the riding scene in a 1280 x 720 window, finished on the GPU: median and 95th
// percentile over 600 frames.
void BM_GameplayWindowed(benchmark::State& state) {
    ServiceWorkers workers; // made first: joined after the host is gone
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) return state.SkipWithError(xvfb.skipReason().c_str());
    std::string error;
    engine::EngineHostOptions options;
    options.window = {"bench", 1280, 720, false, false, false, false};
    options.audioDevice = false;
    auto host = engine::EngineHost::windowed(options, error);
    if (!host) return state.SkipWithError(error.c_str());
    startGame(1);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    for (int i = 0; i < 30; ++i) host->engine().tick(kFrame);
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        for (int i = 0; i < kWindowFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            host->engine().tick(kFrame);
            host->render()->backend().finish();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (GameManager::instance && GameManager::instance->isCompleted && i % 60 == 0) {
                GameManager::instance->Buttonsargs("Retry");
            }
        }
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["medianMs"] = frames[frames.size() / 2];
    state.counters["p95Ms"] = frames[frames.size() * 95 / 100];
    state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_GameplayWindowed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
