#pragma once
// The ride bot's search for a finishing ride of one level with one bike.
//
// The ride is built stretch by stretch (a second of game time each). For the
// next stretch the search tries a handful of lean-and-throttle rules
// (LeanController): the one that rode the stretch before, neighbours of it and
// fresh random ones. Each try is a new run of the game in this process that
// replays the grips already settled, then rides the stretch and two seconds
// beyond it with the rule. The try that gets farthest without crashing over the
// whole look-ahead wins and its stretch is settled; a finish ends the search.
// When no try survives the stretch twice over, the search steps back one
// stretch (the last good point) and tries that one again with fresh rules.
// Everything is seeded, so one level and bike give one ride.
#include "tools/ridebot/GroundLine.h"
#include "tools/ridebot/LeanController.h"
#include "tools/ridebot/RideRun.h"

#include <functional>
#include <string>

namespace ridebot {

struct SearchOptions {
    int stretchGrips = 10;       // grips settled per step (1 s)
    int lookAheadGrips = 20;     // grips ridden past the stretch to judge it (2 s)
    int triesPerStretch = 6;
    double budgetSeconds = 2400; // processor seconds before the search gives up (40 core-minutes)
    float longestRide = 300;     // game seconds a ride may take
    float stuckSeconds = 5;      // no progress of a metre in this long is a failure
    uint64_t seed = 1;           // of the search's own choices
    std::function<void(const std::string&)> progress; // a line now and then, or nothing
};

/// One ride of the game under a plan, as far as it got.
struct RideOutcome {
    bool finished = false;
    bool failed = false;         // crashed, fell off, stuck or too slow
    std::string why;             // how it failed
    int grips = 0;               // grips ridden
    float along = 0;             // metres along the heading at the end
    float timer = 0;             // seconds ridden
    int frontFlips = 0, backFlips = 0;
};

struct SearchResult {
    bool finished = false;
    HandsPlan plan;              // grips from the first frame to the finish
    RideOutcome outcome;         // of the plan
    float farthest = 0;          // metres along the heading the best try reached
    int tries = 0;
    double simulatedSeconds = 0; // game seconds run, every try together
    double wallSeconds = 0;
    double cpuSeconds = 0;       // processor time of this process (its service threads too)
};

class RideSearch {
public:
    RideSearch(RideSetup setup, const content::LevelData& level, SearchOptions options);
    SearchResult run();

    /// Rides a whole plan open-loop (no rule): how a fixed input fares.
    static RideOutcome ridePlan(const RideSetup& setup, const content::LevelData& level, const HandsPlan& plan,
                                float longestRide, float stuckSeconds);

private:
    struct Try {
        LeanParams params;
        HandsPlan grips;         // the stretch and the look-ahead as ridden (up to an end)
        RideOutcome outcome;
        float alongAtStretchEnd = 0;
        int failedAt = -1;       // grip of the stretch window the try failed at
        bool finishedInWindow = false;
        double score = 0;
    };
    Try ride(const HandsPlan& prefix, const LeanParams& params);
    std::vector<LeanParams> candidates(size_t stretch, int round);
    void say(const std::string& line) const;

    RideSetup setup_;
    const content::LevelData& level_;
    GroundLine ground_;
    SearchOptions options_;
    std::mt19937 rng_;
    std::vector<LeanParams> settledParams_;
    std::vector<HandsPlan> settled_;
    SearchResult result_;
};

} // namespace ridebot
