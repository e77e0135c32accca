#pragma once
// How the bot rides a stretch of track: a lean-and-throttle rule of a few
// numbers. It keeps the bike's pitch near a target (on the ground the slope
// under it, in the air the slope where it will land, each plus an offset),
// leaning only when the pitch it foresees a moment ahead is off by more than a
// dead band; it opens the throttle up to a top speed and brakes past it.
#include "tools/ridebot/GroundLine.h"
#include "tools/ridebot/RideHands.h"
#include "tools/ridebot/RideState.h"

#include <random>
#include <string>

namespace ridebot {

struct LeanParams {
    float groundOffset = 0; // degrees over the slope the rider aims for with wheels down
    float airOffset = 0;    // degrees over the landing slope the rider aims for in the air
    float lookAhead = 0.2f; // seconds: the pitch is judged where it will be this much later
    float deadBand = 6;     // degrees of error that need no lean
    float topSpeed = 30;    // m/s: the throttle closes above, the brake comes on well above
    bool nitro = false;     // nitro on the ground when the bike sits level on it
    int jumpGrip = -1;      // the grip of the stretch that presses jump (-1: none)

    /// A random rule near nothing in particular (the search's fresh tries).
    static LeanParams random(std::mt19937& rng);
    /// A neighbour of this one (the search's refinements).
    LeanParams varied(std::mt19937& rng) const;
    std::string text() const;
};

/// The grip for this moment of the ride; `grip` counts grips from the start of the stretch.
RideHands decide(const RideState& ride, const GroundLine& ground, const LeanParams& params, int grip);

} // namespace ridebot
