// The prop gallery's costs against level 1's, in one run: one fixed step of the
// ride (the frame that runs it, with every prop of the gallery placed and
// running its scripts, and again with every drum and animator started at once), and a minute of each level's recorded ride headless as
// the ride bot runs it (nothing drawn, sound off).
#include "bench/content/BenchGame.h"
#include "content/levels/LevelLibrary.h"
#include "game/play/GameManager.h"
#include "game/props/torque.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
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

// The level to ride: arg 0 level 1, arg 1 the prop gallery in its place (arg 2: the gallery with
// every prop running from the start, below).
void rideLevelOne() { content::LevelLibrary::rideGalleryAs(0); }
void rideGallery() { content::LevelLibrary::rideGalleryAs(1); }

// Every drum spinning and every animator playing from the first frame (the switches and triggers
// the ride passes start some of them on the way, the far lane's drums never): each prop's
// scripts, bodies and clips cost what they can in every step.
void runEveryProp() {
    if (!GameManager::instance || !GameManager::instance->levels) return;
    engine::GameObject* props = GameManager::instance->levels->findChild("Props");
    if (!props) return;
    for (torque* drum : props->getComponentsInChildren<torque>(true)) drum->setEnabled(true);
    for (engine::Animator* clip : props->getComponentsInChildren<engine::Animator>(true)) clip->setEnabled(true);
}

engine::EngineHostOptions quietHeadless() {
    engine::EngineHostOptions options;
    options.mixSound = false; // the ride bot's run: nothing drawn, nothing mixed
    return options;
}

void BM_FixedStepOfTheRide(benchmark::State& state) {
    bench_game::ServiceWorkers workers; // the ride's analytics events start the service workers
    engine::EngineHost host(quietHeadless());
    bench_game::startGame(1, 0);
    (state.range(0) >= 1 ? rideGallery : rideLevelOne)();
    auto attempt = [&] {
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        host.engine().tick(kFrame);
        if (state.range(0) == 2) runEveryProp();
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
BENCHMARK(BM_FixedStepOfTheRide)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RecordedRideForAMinute(benchmark::State& state) {
    const bool gallery = state.range(0) == 1;
    bench_game::recordedRideForAMinute(state, quietHeadless(), gallery ? "gallery.rec" : "level1-bike0.rec", 0,
                                       gallery ? rideGallery : rideLevelOne);
    rideLevelOne();
}
BENCHMARK(BM_RecordedRideForAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
