#pragma once
// Reads a recorded ride back into the grips that made it, and checks that it
// is a ride a person's hands could make: only the ride keys, each change on
// the bot's beat of kHandsFrames frames.
#include "tools/ridebot/RideHands.h"

#include <filesystem>
#include <string>

namespace ridebot {

struct PlanRead {
    std::string error;     // "FILE:...: what was wrong", empty when the ride reads
    int level = 0, bike = 0;
    HandsPlan plan;        // one grip per kHandsFrames frames from frame 1
    int64_t lastFrame = 0;
    int shortestHold = 0;  // frames between the closest two input changes (0: fewer than two)
};

class RidePlanReader {
public:
    static PlanRead read(const std::filesystem::path& file);
};

} // namespace ridebot
