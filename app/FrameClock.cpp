/*
 * Measures the real time between loop turns on a steady clock, which setting the system time
 * cannot move, and sleeps for as long as the pacer asks.
 */
#include "app/FrameClock.h"

#include <algorithm>
#include <thread>

namespace flipline {

FrameClock::FrameClock() : start_(Clock::now()), last_(start_) {}

double FrameClock::secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

double FrameClock::lap() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

void FrameClock::waitForCap(int maxFps) {
    // The cap is clamped to 0 for the comparison, and the pacer is only told when its cap differs.
    if (pacer_.maxFps() != std::max(maxFps, 0)) pacer_.setMaxFps(maxFps);
    const double wait = pacer_.secondsToWait(secondsSinceStart());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace flipline
