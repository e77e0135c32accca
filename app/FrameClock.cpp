#include "app/FrameClock.h"

#include <algorithm>
#include <thread>

namespace flipline {

namespace {
// A frame longer than this (a debugger stop, a dragged window) counts as this long.
constexpr float kLongestFrame = 0.25f; // seconds
} // namespace

FrameClock::FrameClock() : last_(Clock::now()) {}

float FrameClock::endFrame(int targetFps) {
    if (targetFps > 0) {
        const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        const auto due = last_ + budget;
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::min(seconds, kLongestFrame);
}

} // namespace flipline
