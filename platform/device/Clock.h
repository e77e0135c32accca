#pragma once
// The local clock the game reads. Normally the real local time; with an
// override (--now, the script's `now`) it starts at the given moment and moves
// on only as the app reports game frames through advance(), so headless runs
// are repeatable. This is the only place that reads the wall clock.
#include "platform/device/DateTime.h"

#include <string>

namespace engine {

class Clock {
public:
    /// The current local date and time.
    static LocalDateTime now();
    /// Today's local date.
    static Date today() { return now().date(); }
    /// From now on the clock starts at `start` and runs with advance().
    static void overrideNow(const LocalDateTime& start);
    /// Back to the real local time.
    static void clearOverride();
    /// True while an override is in effect.
    static bool isOverridden();
    /// Moves an overridden clock on by the frame's real seconds (no effect on the real clock).
    static void advance(double seconds);
    /// The real UTC time as "20270105-100000", for names of files kept aside (never overridden).
    static std::string realFileStamp();
};

} // namespace engine
