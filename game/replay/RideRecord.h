#pragma once
// A ride the game keeps: the recording that proves it (its start and every input by
// game frame, with the drawn poses of the bike and rider once a replay wrote them)
// and what it achieved. RideFile reads and writes it; docs/ride-files.md is the format.
#include "platform/record/Recording.h"

#include <cstdint>
#include <string>
#include <vector>

/// The riding timer when a checkpoint was passed.
struct RideSplit {
    int64_t frame = 0;  // game frame of the recording
    float seconds = 0;  // GameManager::currentTimer then
};

/// What a ride achieved, as its replay measured it.
struct RideMeta {
    int level = 0;               // 1-based
    int bike = 0;                // bike index
    float seconds = 0;           // the riding timer at the finish
    int frontFlips = 0, backFlips = 0;
    int stars = 0;               // 1..3, as the result rates the time
    std::string hash;            // the ride's end state at the finish (RideHash), 16 hex digits
    int64_t startFrame = 0;      // the frame whose end loaded the level (the ride's time zero)
    int64_t timerStartFrame = 0; // the first frame the riding timer ran (the first throttle); 0 never
    int64_t finishFrame = 0;     // the frame the finish was reached
    std::vector<RideSplit> checkpoints; // in the order passed
};

struct RideRecord {
    RideMeta meta;
    engine::Recording recording;
};
