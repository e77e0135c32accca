// Step cost of the ride scene: bare Bullet as the baseline.
#include "bench/physics/BareBulletRide.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BareBulletStep(benchmark::State& state) {
    bench::BareBulletRide ride;
    for (int i = 0; i < 100; ++i) ride.step();  // let the props settle
    for (auto _ : state) ride.step();
    state.counters["bike_x_m"] = ride.bikeX();
}
BENCHMARK(BM_BareBulletStep);

} // namespace
