#pragma once
#include "platform/render/FramePacer.h"

#include <chrono>

namespace flipline {

/// The windowed loop's wall clock: measures the real time between loop turns
/// and sleeps to the frame cap where vsync does not pace the loop. Only app/
/// reads the wall clock; the engine only ever sees whole game frames.
class FrameClock {
public:
    FrameClock();
    /// Seconds since the last call (or since construction).
    double lap();
    /// Sleeps until the cap's next deadline (`maxFps` <= 0: no cap).
    void waitForCap(int maxFps);

private:
    using Clock = std::chrono::steady_clock;
    double secondsSinceStart() const;

    Clock::time_point start_;
    Clock::time_point last_;
    engine::FramePacer pacer_;
};

} // namespace flipline
