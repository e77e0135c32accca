// Saving a best ride, as the main thread sees it: the frame a ride finishes hands it to a check
// (a child copy of the game), and every frame after asks whether the check ended, until it has.
// Over 100 saves of level 1's ride, each frame's main-thread time is kept; the counters are the
// median, the 99th percentile and the worst frame, in milliseconds. The checks themselves (the
// replay, the poses, the durable write) run in the children.
#include "game/replay/BestRides.h"
#include "game/replay/RideFile.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667); // one 1/60 s game frame
constexpr int kSaves = 100;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Level 1's shipped ride, checked once into a ride file; a finish hands over the same without poses.
RideRecord finishedRide(const fs::path& dir) {
    const fs::path checked = dir / "checked.ride";
    const std::string command = std::string(FLIPLINE_BINARY) + " --headless --no-sound --verify-ride " +
                                (fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides" / "level1-bike0.rec").string() +
                                " --ride-out " + checked.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    ReadRide read = RideFile::load(checked);
    read.ride.recording.poses.clear();
    return read.ride;
}

void BM_SavingABestRide(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("flipline-save-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const RideRecord ride = finishedRide(dir);
    if (ride.meta.level != 1) {
        state.SkipWithError("the game binary could not check level 1's ride");
        return;
    }
    engine::Log::setEcho(false);
    RideCheck::setGameBinary(FLIPLINE_BINARY);
    std::vector<double> frames; // main-thread milliseconds of every frame while saves ran
    double offerWorst = 0;      // the frame of the finish, which hands the ride over
    int kept = 0;
    for (auto _ : state) {
        for (int save = 0; save < kSaves; ++save) {
            fs::remove_all(dir / "data" / "rides"); // each save is a new best, to a game that starts afresh
            BestRides best(dir / "data");
            const auto start = Clock::now();
            best.offer(ride);
            frames.push_back(ms(Clock::now() - start));
            offerWorst = std::max(offerWorst, frames.back());
            auto next = start + kFrame;
            while (best.checking() > 0) {
                std::this_thread::sleep_until(next);
                next += kFrame;
                const auto t = Clock::now();
                best.poll();
                frames.push_back(ms(Clock::now() - t));
            }
            kept += best.bestSeconds(1, 0).has_value() ? 1 : 0;
        }
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double share) { return frames[std::min(frames.size() - 1, static_cast<size_t>(share * frames.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frames.back();
    state.counters["finish_frame_max_ms"] = offerWorst;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["kept"] = kept;
    fs::remove_all(dir);
}
BENCHMARK(BM_SavingABestRide)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
