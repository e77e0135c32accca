// Step cost of the ride scene: bare Bullet as the baseline, then the same scene
// through our components, one engine frame (exactly one fixed step) per iteration.
#include "bench/physics/BareBulletRide.h"
#include "bench/physics/EngineRide.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.02f;  // seconds

void BM_BareBulletStep(benchmark::State& state) {
    bench::BareBulletRide ride;
    for (int i = 0; i < 100; ++i) ride.step();  // let the props settle
    for (auto _ : state) ride.step();
    state.counters["bike_x_m"] = ride.bikeX();
}
BENCHMARK(BM_BareBulletStep);

void BM_EngineStep(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineHost host{engine::EngineHostOptions::bare()};
    engine::Engine& engine = host.engine();
    engine::Time::setFixedDeltaTime(kStep);
    bench::EngineRide ride;
    for (int i = 0; i < 100; ++i) engine.tick(kStep);
    for (auto _ : state) engine.tick(kStep);
    state.counters["bike_x_m"] = ride.bike().position().x;
}
BENCHMARK(BM_EngineStep);

} // namespace
