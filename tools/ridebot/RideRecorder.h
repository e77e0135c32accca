#pragma once
// Writes a found ride as a recording and proves it: the plan is ridden once
// more with the game's recorder on, a second past the finish, and the file is
// then replayed by the game binary in a process of its own, which must reach
// the finish at the same time with the same flips and end in the same state
// hash. Only a proven file takes the target's name.
#include "tools/ridebot/RideRun.h"

#include <filesystem>
#include <string>

namespace ridebot {

struct RecordedRide {
    std::string error; // empty when the file is written and proven
    float timer = 0;   // seconds at the finish
    int frontFlips = 0, backFlips = 0;
    std::string hash;  // state hash at the end of the recording
};

class RideRecorder {
public:
    /// Game seconds recorded past the finish, so the file ends on the finished ride.
    static constexpr int kTailGrips = 10;

    static RecordedRide write(const RideSetup& setup, const HandsPlan& plan, const std::filesystem::path& file);
    /// Replays a recording in a process of the game binary: its finish, flips and hash.
    static RecordedRide replayed(const std::filesystem::path& file, bool& finished);
};

} // namespace ridebot
