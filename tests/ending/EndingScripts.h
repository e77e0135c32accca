#pragma once
// Scripts of whole level-1 attempts for the runs of the real binary, as a
// player would ride them with the keys.
#include <string>

namespace ending_test::scripts {

/// Level 1 on bike 0 at full throttle with nitro to the finish (about 13 s), then long enough for
/// the result to have counted: it hands over 4 s after the finish and ends 10.45 s after that, about
/// 27 s after the throttle. No longer: the window run of it draws every frame.
inline std::string finishLevelOne() {
    return "frames 20\n"
           "key down Space\n"
           "key down Left Shift\n"
           "wait 20\n"
           "key up Left Shift\n"
           "key up Space\n"
           "wait 9\n";
}

/// Throttle and nitro past the checkpoint, then a jump off the last hill leaning back: the bike
/// goes over onto the rider's back before the finish.
inline std::string crashAfterTheCheckpoint() {
    return "frames 20\n"
           "key down Space\n"
           "key down Left Shift\n"
           "wait 10.5\n"
           "key tap W\n"
           "key down A\n"
           "wait 3\n"
           "key up A\n"
           "key up Left Shift\n"
           "key up Space\n";
}

/// After a revive at the checkpoint: the throttle to the finish.
inline std::string rideOnFromTheCheckpoint() { return "key down Space\nwait 16\nkey up Space\n"; }

} // namespace ending_test::scripts
