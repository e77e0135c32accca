#pragma once
#include "platform/render/FramePacer.h"

#include <chrono>

namespace flipline {

/// The windowed loop's wall clock: measures each frame and, when the game asks
/// for a frame rate, sleeps until the pacer's next deadline. Only app/ reads
/// the wall clock; the engine gets the measured seconds.
class FrameClock {
public:
    FrameClock();
    /// Ends a frame: waits for the frame-time cap, returns the seconds since the last call.
    float endFrame(int targetFps);

private:
    using Clock = std::chrono::steady_clock;
    double secondsSinceStart() const;

    Clock::time_point start_;
    Clock::time_point last_;
    engine::FramePacer pacer_;
};

} // namespace flipline
