// The ghost's cost on the main thread and the replay viewer's seek. A recorded ride (level 1,
// bike 0) is replayed in this process with the poses of its own first replay as the ghost.
//  - BM_GhostHook: one frame's ghost work (its clock, posing every part of the copy, the
//    checkpoint watch), as the race's lateUpdate does it each frame; target under 0.2 ms.
//  - BM_RideFrame/0 and /1: a whole headless game frame of the ride without and with the ghost,
//    so the difference (the copy's draws gathered too) shows beside it in one run.
//  - BM_ScrubTwoMinutes: the viewer seeking to points all over a two-minute ride (the ride's poses
//    laid end to end), the copy posed, the camera placed and the controls updated; target under 100 ms.
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/PoseRecorder.h"
#include "game/ghost/ReplayViewer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tools/ridebot/RideRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path kRide = std::filesystem::path(FLIPLINE_SOURCE_DIR) / "content" / "rides" / "level1-bike0.rec";
constexpr int kIntoTheRide = 240; // frames: the bike is under way, the checkpoint still ahead

std::shared_ptr<PoseTrack> keptPoses() {
    static std::shared_ptr<PoseTrack> kept = [] {
        auto run = ridebot::RideRun::replay(kRide);
        while (run->advance(1)) {
        }
        return std::make_shared<PoseTrack>(engine::GameObject::find("Ghost")->getComponent<PoseRecorder>()->track());
    }();
    return kept;
}

// The ride's poses again and again, each lap moved on by the distance one lap covers.
std::shared_ptr<PoseTrack> twoMinutes(const PoseTrack& lap) {
    std::vector<std::string> paths;
    for (size_t b = 0; b < lap.bodyCount(); ++b) paths.push_back(lap.bodyPath(b));
    auto out = std::make_shared<PoseTrack>(lap.firstFrame(), paths);
    const engine::Vector3 step = lap.sampled(0, lap.lastFrame()).position - lap.sampled(0, lap.firstFrame()).position;
    std::vector<PoseTrack::Pose> frame(lap.bodyCount());
    for (int64_t i = 0; out->seconds() < 120; ++i) {
        const int64_t f = lap.firstFrame() + i % lap.frameCount();
        const engine::Vector3 shift = step * static_cast<float>(i / lap.frameCount());
        for (size_t b = 0; b < lap.bodyCount(); ++b) {
            const PoseTrack::Pose p = lap.sampled(b, f);
            frame[b] = {p.position + shift, p.rotation};
        }
        out->append(frame);
    }
    return out;
}

GhostRace* startWithGhost(ridebot::RideRun& run, bool ghost) {
    run.advance(1);
    auto* race = engine::GameObject::find("Ghost")->getComponent<GhostRace>();
    if (ghost) race->ride(keptPoses(), 0);
    run.advance(kIntoTheRide);
    return race;
}

void BM_GhostHook(benchmark::State& state) {
    engine::Log::setEcho(false);
    keptPoses();
    auto run = ridebot::RideRun::replay(kRide);
    GhostRace* race = startWithGhost(*run, true);
    if (!race->rider()->showing()) return state.SkipWithError("the ghost is not riding");
    for (auto _ : state) race->lateUpdate();
    state.counters["parts"] = static_cast<double>(keptPoses()->bodyCount());
}
BENCHMARK(BM_GhostHook)->Unit(benchmark::kMicrosecond);

void BM_RideFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    keptPoses();
    const bool ghost = state.range(0) != 0;
    auto run = ridebot::RideRun::replay(kRide);
    startWithGhost(*run, ghost);
    for (auto _ : state) {
        if (!run->advance(1)) {
            state.PauseTiming();
            run = ridebot::RideRun::replay(kRide);
            startWithGhost(*run, ghost);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RideFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScrubTwoMinutes(benchmark::State& state) {
    engine::Log::setEcho(false);
    const std::shared_ptr<PoseTrack> ride = twoMinutes(*keptPoses());
    auto run = ridebot::RideRun::replay(kRide);
    run->advance(1);
    auto* viewer = engine::GameObject::find("Replay")->getComponent<ReplayViewer>();
    if (!viewer->open(ride, 0)) return state.SkipWithError("the viewer did not open");
    viewer->togglePlay();
    uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u; // a fixed walk over the whole ride
        viewer->seek(ride->seconds() * static_cast<double>(seed >> 8) / static_cast<double>(1u << 24));
        benchmark::DoNotOptimize(viewer->frame());
    }
    state.counters["rideSeconds"] = ride->seconds();
}
BENCHMARK(BM_ScrubTwoMinutes)->Unit(benchmark::kMicrosecond);

} // namespace
