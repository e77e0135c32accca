#include "app/FrameClock.h"

#include <algorithm>
#include <thread>

namespace flipline {

namespace {
// A frame longer than this (a debugger stop, a dragged window) counts as this long.
constexpr float kLongestFrame = 0.25f; // seconds
} // namespace

FrameClock::FrameClock() : start_(Clock::now()), last_(start_) {}

double FrameClock::secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

float FrameClock::endFrame(int targetFps) {
    if (pacer_.maxFps() != std::max(targetFps, 0)) pacer_.setMaxFps(targetFps);
    const double wait = pacer_.secondsToWait(secondsSinceStart());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::min(seconds, kLongestFrame);
}

} // namespace flipline
