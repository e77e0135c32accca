// The ride bot's costs: its throughput in game seconds simulated per processor second (one core,
// every try of a whole search together, each try's game start included), a single try's start of
// the game, and reading, building and instantiating each shipped level as a level start does.
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "tools/ridebot/RideRun.h"
#include "tools/ridebot/RideSearch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f; // seconds

// A whole search for a finishing ride of level N on bike 0, as one bot job runs it.
void BM_BotSearch(benchmark::State& state) {
    engine::Log::setEcho(false);
    const int level = static_cast<int>(state.range(0));
    const content::LevelData* data = content::LevelLibrary::shipped(level);
    if (!data) return state.SkipWithError("no such level");
    double simulated = 0, cpu = 0;
    int tries = 0;
    for (auto _ : state) {
        ridebot::RideSearch search(ridebot::RideSetup{.level = level}, *data, {});
        const ridebot::SearchResult found = search.run();
        if (!found.finished) state.SkipWithError("the search found no finishing ride");
        simulated += found.simulatedSeconds;
        cpu += found.cpuSeconds;
        tries += found.tries;
    }
    state.counters["simSecondsPerCoreSecond"] = simulated / cpu;
    state.counters["msPerTry"] = 1000 * cpu / tries;
}
BENCHMARK(BM_BotSearch)->Arg(1)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

// One try's fixed cost: the game started in this process (fresh data folder, the level built),
// its first grip ridden, and ended.
void BM_BotTryStart(benchmark::State& state) {
    engine::Log::setEcho(false);
    for (auto _ : state) {
        ridebot::RideRun run(ridebot::RideSetup{.level = 1});
        benchmark::DoNotOptimize(run.ride({}));
    }
}
BENCHMARK(BM_BotTryStart)->Unit(benchmark::kMillisecond);

// Read, check, build the template and make the level in the scene, as a level start does.
void BM_LoadLevel(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineHost host{engine::EngineHostOptions::bare()};
    const auto file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const content::LevelReadResult read = content::LevelFile::readFile(file);
        if (!read.level) return state.SkipWithError("the level does not read");
        auto templ = content::LevelBuilder::build(*read.level);
        engine::GameObject* made = engine::instantiate(*templ);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        engine::destroy(made);
        host.engine().tick(kFrame);
        state.ResumeTiming();
    }
}

// One case per shipped level file (counted from the files, before any engine exists).
const bool kEachLevel = [] {
    int levels = 0;
    while (std::filesystem::exists(content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), levels + 1))) ++levels;
    if (levels > 0) benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)->DenseRange(1, levels)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
