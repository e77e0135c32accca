// The prop gallery's costs against level 1's, in one run: one fixed step of the
// ride (the frame that runs it, with every prop of the gallery placed and
// running its scripts), and a minute of each level's recorded ride headless as
// the ride bot runs it (nothing drawn, sound off).
#include "app/ReplayFeed.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/TaskPool.h"
#include "platform/record/RecordingReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr float kStep = 0.02f;         // seconds: a frame of exactly one fixed step
constexpr float kFrame = 1.0f / 60.0f; // seconds, the headless frame
constexpr int kRideFrames = 60 * 60;   // a minute of game frames
constexpr float kAttemptSeconds = 25;  // a ride that has not finished by then starts again

// Arg 0: level 1; 1: the prop gallery in its place.
void startGame(bool gallery) {
    engine::Log::setEcho(false);
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::CurrentLevel = 1;
    MainMenu::CurrentBike = 0;
    engine::Prefs::setInt(StoredKeys::BikeOwned(0), 1);
    content::configureLayers();
    content::registerGameScenes();
    content::LevelLibrary::rideGalleryAs(gallery ? 1 : 0);
}

engine::EngineHostOptions quietHeadless() {
    engine::EngineHostOptions options;
    options.mixSound = false; // the ride bot's run: nothing drawn, nothing mixed
    return options;
}

void BM_FixedStepOfTheRide(benchmark::State& state) {
    engine::EngineHost host(quietHeadless());
    startGame(state.range(0) == 1);
    auto attempt = [&] {
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        host.engine().tick(kFrame);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
    };
    attempt();
    float ridden = 0;
    for (auto _ : state) {
        host.engine().tick(kStep);
        ridden += kStep;
        if (ridden > kAttemptSeconds || (GameManager::instance && GameManager::instance->isCompleted)) {
            state.PauseTiming();
            engine::ScriptedInput::keyUp(engine::KeyCode::Space);
            attempt();
            ridden = 0;
            state.ResumeTiming();
        }
    }
    if (!GameManager::instance) state.SkipWithError("the level did not start");
    engine::ScriptedInput::keyUp(engine::KeyCode::Space);
    content::LevelLibrary::rideGalleryAs(0);
    engine::TaskPool::shutdown(); // the ride's analytics events started the service workers
}
BENCHMARK(BM_FixedStepOfTheRide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RecordedRideForAMinute(benchmark::State& state) {
    const bool gallery = state.range(0) == 1;
    const engine::ReadRecording read = engine::RecordingReader::load(
        std::filesystem::path(FLIPLINE_SOURCE_DIR) / "content/rides" / (gallery ? "gallery.rec" : "level1-bike0.rec"));
    if (!read.error.empty()) return state.SkipWithError(read.error.c_str());
    engine::EngineHost host(quietHeadless());
    startGame(gallery);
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
    content::LevelLibrary::rideGalleryAs(0);
    engine::TaskPool::shutdown();
}
BENCHMARK(BM_RecordedRideForAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
