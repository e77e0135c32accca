// A level's first load in a fresh process: reading, checking, building and instantiating each
// shipped level when nothing of it is made yet. The track looks' texels and the backdrop's meshes
// are kept per process (every retry and every bot try after the first uses them), so the warm
// benches (BM_LoadLevel) show the repeat cost; this is what a player waits for on the first start
// of a level. Each iteration forks a child that has loaded nothing, times the load there and hands
// the time back through a pipe; this binary loads no level itself, so a child inherits no cache.
// The time is the load's wall time; cpuMs is the loading thread's processor time, which a busy
// machine leaves nearly as it is.
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

struct LoadTime {
    double wall = -1; // seconds; negative when the level did not load
    double cpu = -1;  // seconds of the loading thread: what a busy machine's other work leaves out
};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// In the child: the engine up (not timed: a process starts it once whatever it loads), then the
// level's file read, checked, built and made in the scene.
LoadTime loadOnce(const std::filesystem::path& file) {
    engine::Log::setEcho(false);
    engine::EngineHost host{engine::EngineHostOptions::bare()};
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    const content::LevelReadResult read = content::LevelFile::readFile(file);
    if (!read.level) return {};
    auto templ = content::LevelBuilder::build(*read.level);
    engine::GameObject* made = engine::instantiate(*templ);
    benchmark::DoNotOptimize(made);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadCpuSeconds() - cpuStart};
}

// Runs loadOnce in a forked child and reads its times back.
LoadTime loadInFreshProcess(const std::filesystem::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        const LoadTime took = loadOnce(file);
        const bool sent = write(fds[1], &took, sizeof took) == static_cast<ssize_t>(sizeof took);
        _exit(sent ? 0 : 1); // no exit handlers: the parent's statics are not the child's to tear down
    }
    close(fds[1]);
    LoadTime took;
    if (read(fds[0], &took, sizeof took) != static_cast<ssize_t>(sizeof took)) took = {};
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : LoadTime{};
}

void BM_ColdLoadLevel(benchmark::State& state) {
    const auto file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), static_cast<int>(state.range(0)));
    double cpu = 0;
    for (auto _ : state) {
        const LoadTime took = loadInFreshProcess(file);
        if (took.wall < 0) return state.SkipWithError("the level did not load in the child process");
        state.SetIterationTime(took.wall);
        cpu += took.cpu;
    }
    state.counters["cpuMs"] = 1000 * cpu / static_cast<double>(state.iterations());
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(file));
}

// One case per shipped level file (counted from the files, before any engine exists).
const bool kEachLevel = [] {
    int levels = 0;
    while (std::filesystem::exists(content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), levels + 1))) ++levels;
    if (levels > 0) {
        benchmark::RegisterBenchmark("BM_ColdLoadLevel", BM_ColdLoadLevel)
            ->DenseRange(1, levels)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
