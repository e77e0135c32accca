// The prop gallery's costs against level 1's, in one run: one fixed step of the
// ride (the frame that runs it, with every prop of the gallery placed and
// running its scripts), and a minute of each level's recorded ride headless as
// the ride bot runs it (nothing drawn, sound off).
#include "bench/content/BenchGame.h"
#include "content/levels/LevelLibrary.h"
#include "game/play/GameManager.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"

#include <benchmark/benchmark.h>

namespace {

using bench_game::kFrame;

constexpr float kStep = 0.02f;         // seconds: a frame of exactly one fixed step
constexpr float kAttemptSeconds = 25;  // a ride that has not finished by then starts again

// The level to ride: arg 0 level 1, arg 1 the prop gallery in its place.
void rideLevelOne() { content::LevelLibrary::rideGalleryAs(0); }
void rideGallery() { content::LevelLibrary::rideGalleryAs(1); }

engine::EngineHostOptions quietHeadless() {
    engine::EngineHostOptions options;
    options.mixSound = false; // the ride bot's run: nothing drawn, nothing mixed
    return options;
}

void BM_FixedStepOfTheRide(benchmark::State& state) {
    bench_game::ServiceWorkers workers; // the ride's analytics events start the service workers
    engine::EngineHost host(quietHeadless());
    bench_game::startGame(1, 0);
    (state.range(0) == 1 ? rideGallery : rideLevelOne)();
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
    rideLevelOne();
}
BENCHMARK(BM_FixedStepOfTheRide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RecordedRideForAMinute(benchmark::State& state) {
    const bool gallery = state.range(0) == 1;
    bench_game::recordedRideForAMinute(state, quietHeadless(), gallery ? "gallery.rec" : "level1-bike0.rec", 0,
                                       gallery ? rideGallery : rideLevelOne);
    rideLevelOne();
}
BENCHMARK(BM_RecordedRideForAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
