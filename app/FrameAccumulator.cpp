#include "app/FrameAccumulator.h"

#include <algorithm>
#include <cmath>

namespace flipline {

int FrameAccumulator::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0; // also NaN: a clock that went wrong owes nothing
    seconds = std::min(seconds, kLongestWait);
    const double whole = std::round(seconds / kGameFrame) * kGameFrame;
    if (whole > 0 && std::abs(seconds - whole) < kSnap) seconds = whole;
    owed_ += seconds;
    // The small epsilon keeps 16.666... ms from counting as just short of a frame.
    const int due = static_cast<int>(std::floor(owed_ / kGameFrame + 1e-9));
    owed_ = std::max(0.0, owed_ - due * kGameFrame);
    return due;
}

} // namespace flipline
