#pragma once
// What the game benches share: the game set up for a ride, a minute of a recorded ride in a
// headless host, and whole frames timed in a 1280 x 720 window under Xvfb.
#include "platform/host/EngineHost.h"
#include "tests/render/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace bench_game {

constexpr float kFrame = 1.0f / 60.0f; // seconds, the headless frame
constexpr int kRideFrames = 60 * 60;   // a minute of game frames

/// Joins the service workers a ride's analytics started when it goes: a worker thread still
/// joinable at exit ends the process with std::terminate. Make it before the host.
struct ServiceWorkers {
    ~ServiceWorkers();
};

/// The game's statics fresh, the level and bike chosen (the bike owned, so Retry reloads the
/// level), the layers and the game's scenes registered. Call once a host exists.
void startGame(int level, int bike);

/// Each iteration rides `ride` (a file under content/rides) on level 1 with `bike`, attempt after
/// attempt, for a minute of game frames in a headless host made with `options`, as the ride bot
/// runs it; counts realTimeFactor (game seconds per second). `setUp` runs after startGame.
void recordedRideForAMinute(benchmark::State& state, const engine::EngineHostOptions& options, const std::string& ride,
                            int bike, void (*setUp)() = nullptr);

/// Each iteration rides `level` on `bike` for a minute of game frames at full throttle in a
/// headless host made with `options`; `press(frame)` adds the other keys of each frame, and a
/// finished attempt is retried so the minute keeps riding. Counts realTimeFactor.
void scriptedRideForAMinute(benchmark::State& state, const engine::EngineHostOptions& options, int level, int bike,
                            void (*press)(int frame));

/// A 1280 x 720 window under a private Xvfb server, frames timed whole (finished on the GPU).
class WindowedFrames {
public:
    /// Opens the window; on failure host() is empty and skipReason() says why.
    WindowedFrames();
    engine::EngineHost* host() { return host_.get(); }
    const std::string& skipReason() const { return error_; }

    /// One frame, timed when `timed`.
    void frame(bool timed = true);
    /// Forgets the frames timed so far.
    void clear() {
        times_.clear();
        cpuMs_ = 0;
    }
    /// medianMs, p95Ms, cores and allThreadsCpuMs (every thread's CPU per timed frame).
    void report(benchmark::State& state) const;

private:
    engine::test::XvfbSession xvfb_; // first: the server outlives the window
    std::string error_;
    std::unique_ptr<engine::EngineHost> host_;
    std::vector<double> times_; // milliseconds
    double cpuMs_ = 0;          // every thread's CPU over the timed frames
};

} // namespace bench_game
