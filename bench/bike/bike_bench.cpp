// One fixed step of bike 0 riding the flat under throttle, with its controller
// and control hub, against the same bike and track stepped by the physics alone
// (its rear wheel driven with the same torque), in the same run. The game's own
// per-step work is the difference; it should stay under half the physics step.
#include "tests/bike/RideScene.h"

#include <benchmark/benchmark.h>

namespace {

using bike_test::RideScene;
using bike_test::kStep;

constexpr int kSettleSteps = 200;      // the spring recovers and the bike gets going
constexpr int kStepsPerLap = 2000;     // then it is put back near the start, in both variants
constexpr float kTrackLength = 2000;   // metres of flat

// Keeps the bike on the track: back to the start line, pose and speed kept.
void lap(RideScene& scene, int& steps) {
    if (++steps % kStepsPerLap) return;
    engine::Vector3 p = scene.bike->transform().position();
    p.x = 0;
    scene.bike->transform().setPosition(p);
}

void prepare(RideScene& scene) {
    engine::Log::setEcho(false);
    scene.flat(-100, kTrackLength);
    scene.buildBike({0, 0, 0});
}

void BM_FlatStepPhysicsAlone(benchmark::State& state) {
    RideScene scene;
    prepare(scene);
    scene.bike->setEnabled(false);
    scene.hub->setEnabled(false);
    // What the controller would ask of the wheels under the player's full throttle.
    scene.bike->coll_rearWheel->setMotorTorque(BikeTuning{}.EngineTorque * 20 * 0.62749f);
    for (int i = 0; i < kSettleSteps; ++i) scene.engine.tick(kStep);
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
    engine::ScriptedInput::keyDown(engine::KeyCode::Space);
    for (int i = 0; i < kSettleSteps; ++i) scene.engine.tick(kStep);
    int steps = 0;
    for (auto _ : state) {
        scene.engine.tick(kStep);
        lap(scene, steps);
    }
    state.counters["km/h"] = scene.speedKmh();
}
BENCHMARK(BM_FlatStepWithController);

} // namespace
