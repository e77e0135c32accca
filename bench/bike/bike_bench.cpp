// One fixed step of bike 0 riding the flat under throttle, with its controller
// and control hub, against the same bike and track stepped by the physics alone
// (its wheels holding the torques the controller gave them), in the same run. The game's own
// per-step work is the difference; it should stay under half the physics step.
#include "tests/bike/RideScene.h"

#include <benchmark/benchmark.h>

namespace {

using bike_test::RideScene;
using bike_test::kStep;

constexpr int kSettleSteps = 500;      // the spring recovers and the bike gets up to speed
constexpr int kStepsPerLap = 2000;     // then it is put back near the start, in both variants
constexpr float kTrackLength = 2000;   // metres of flat

// Keeps the bike on the track: back to the start line, pose and speed kept.
void lap(RideScene& scene, int& steps) {
    if (++steps % kStepsPerLap) return;
    engine::Vector3 p = scene.bike->transform().position();
    p.x = 0;
    scene.bike->transform().setPosition(p);
}

// Bike 0 made and under way on the flat with Space held, its controller and hub running.
void prepare(RideScene& scene) {
    engine::Log::setEcho(false);
    scene.flat(-100, kTrackLength);
    scene.buildBike({0, 0, 0});
    engine::ScriptedInput::keyDown(engine::KeyCode::Space);
    for (int i = 0; i < kSettleSteps; ++i) scene.engine.tick(kStep);
}

void BM_FlatStepPhysicsAlone(benchmark::State& state) {
    RideScene scene;
    prepare(scene);
    // From here the wheels keep what the controller last asked of them (the player's full
    // throttle) and the body its drag and centre of mass; only the physics steps.
    scene.bike->setEnabled(false);
    scene.hub->setEnabled(false);
    int steps = 0;
    for (auto _ : state) {
        scene.engine.tick(kStep);
        lap(scene, steps);
    }
    state.counters["km/h"] = scene.speedKmh();
}
BENCHMARK(BM_FlatStepPhysicsAlone);

void BM_FlatStepWithController(benchmark::State& state) {
    RideScene scene;
    prepare(scene);
    int steps = 0;
    for (auto _ : state) {
        scene.engine.tick(kStep);
        lap(scene, steps);
    }
    state.counters["km/h"] = scene.speedKmh();
}
BENCHMARK(BM_FlatStepWithController);

} // namespace
