/*
 * Answers now() from the system's local time or, under an override, from a start second plus the
 * sum of the advance() steps. One state guarded by a mutex serves the whole process. overrideNow()
 * has to come before advance(), since steps made without an override are dropped.
 */
#include "platform/device/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    bool overridden = false;
    std::int64_t startSeconds = 0; // the override's start, seconds since 1970 in local fields
    double elapsed = 0;            // seconds advanced since the start
};

ClockState& state() {
    static ClockState s;
    return s;
}

LocalDateTime fromTm(const std::tm& t) {
    // tm counts years from 1900 and months from 0, and its seconds may reach 60 on a leap second,
    // which is held to 59 to stay in the field's range.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, std::min(t.tm_sec, 59)};
}

} // namespace

LocalDateTime Clock::now() {
    ClockState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.overridden) {
            // Fractions stay in `elapsed` so that short frames add up: 1.9 seconds advanced shows
            // as 1, and 0.1 more makes it 2.
            return dateTimeFromSeconds(s.startSeconds + static_cast<std::int64_t>(std::floor(s.elapsed)));
        }
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return fromTm(local);
}

void Clock::overrideNow(const LocalDateTime& start) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.overridden = true;
    s.startSeconds = secondsSinceEpoch(start);
    s.elapsed = 0;
}

void Clock::clearOverride() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.overridden = false;
    s.elapsed = 0;
}

bool Clock::isOverridden() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    return s.overridden;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    // Zero and negative steps are ignored, so an overridden clock does not run backwards.
    if (s.overridden && seconds > 0) s.elapsed += seconds;
}

std::string Clock::realFileStamp() {
    std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace engine
