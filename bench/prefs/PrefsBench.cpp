// Cost of the stored settings: a durable write under each journal/sync mode
// (median of the per-iteration time, plus each run's p99 as a counter), the ten
// first-launch values written one by one or as one batch, and a read from the
// in-memory copy. The data folder is a fresh temp folder on the local disk.
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::Prefs;
using engine::PrefsDurability;

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "flipline-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void durableWrite(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchDir dir;
    auto durability = static_cast<PrefsDurability>(state.range(0));
    Prefs::open(dir.path(), durability);
    for (int i = 0; i < 100; ++i) Prefs::setInt("Star" + std::to_string(i), 3);
    std::vector<double> micros;
    micros.reserve(100000);
    std::int32_t coins = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool saved = Prefs::setInt("Coins", ++coins);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!saved) state.SkipWithError("write not saved");
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    Prefs::close();
}

// The ten first-launch values: one by one (ten commits, each fsynced) or as one batch.
void firstLaunchWrite(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchDir dir;
    Prefs::open(dir.path());
    const bool batched = state.range(0) != 0;
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        if (batched) {
            engine::PrefsBatch batch;
            for (int i = 0; i < 10; ++i) batch.setInt("First" + std::to_string(i), round);
            if (!Prefs::write(batch)) state.SkipWithError("batch not saved");
        } else {
            for (int i = 0; i < 10; ++i) {
                if (!Prefs::setInt("First" + std::to_string(i), round)) state.SkipWithError("write not saved");
            }
        }
    }
    Prefs::close();
}

void readInMemory(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchDir dir;
    Prefs::open(dir.path());
    for (int i = 0; i < 100; ++i) Prefs::setInt("Star" + std::to_string(i), 3);
    Prefs::setString("FirstLogin", "01/05/2027");
    const std::string key = "Star42";
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::getInt(key, 0));
    Prefs::close();
}

} // namespace

BENCHMARK(durableWrite)
    ->ArgName("mode")
    ->Arg(static_cast<int>(PrefsDurability::WalFull))
    ->Arg(static_cast<int>(PrefsDurability::WalNormal))
    ->Arg(static_cast<int>(PrefsDurability::RollbackFull))
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(firstLaunchWrite)->ArgName("batched")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(readInMemory);
