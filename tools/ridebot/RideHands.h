#pragma once
// What the rider's hands hold during one stretch of a bot ride. A person cannot
// change their grip faster than about ten times a second, so the bot decides
// only every kHandsFrames game frames and holds that grip until the next.
#include <cstdint>
#include <string>
#include <vector>

namespace ridebot {

/// Game frames one grip is held for (0.1 s).
inline constexpr int kHandsFrames = 6;

struct RideHands {
    bool throttle = false; // Space
    bool brake = false;    // S
    bool noseUp = false;   // the lean key that lifts the front along the level's heading
    bool noseDown = false; // the other one
    bool nitro = false;    // Left Shift
    bool jump = false;     // W

    bool operator==(const RideHands&) const = default;
    /// "T-U-N-" style: one letter per held control, for logs.
    std::string text() const;
};

using HandsPlan = std::vector<RideHands>; // one grip per kHandsFrames frames, from the level's first frame

} // namespace ridebot
