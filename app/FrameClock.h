#pragma once
#include <chrono>

namespace flipline {

/// The windowed loop's wall clock: measures each frame and, when the game asks
/// for a frame rate, sleeps away what is left of the frame. Only app/ reads
/// the wall clock; the engine gets the measured seconds.
class FrameClock {
public:
    FrameClock();
    /// Ends a frame: waits for the frame-time cap, returns the seconds since the last call.
    float endFrame(int targetFps);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
};

} // namespace flipline
