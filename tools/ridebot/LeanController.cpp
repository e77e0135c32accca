/*
 * Draws and mutates the numbers of the riding rule, and applies them to one ride state to choose a
 * grip. The choice runs from the ground's slope to a target pitch, then to the foreseen error,
 * then to the lean keys, with throttle, brake, nitro and jump judged beside it. Nothing is
 * remembered between decisions, so equal inputs give equal grips.
 */
#include "tools/ridebot/LeanController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ridebot {

namespace {
constexpr float kBrakeMargin = 6;       // m/s over the top speed before the brake comes on
constexpr float kNitroLevel = 8;        // degrees off the slope at most for nitro
constexpr float kMinTopSpeed = 6, kMaxTopSpeed = 45; // m/s

float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
bool chance(std::mt19937& rng, float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; }
} // namespace

LeanParams LeanParams::random(std::mt19937& rng) {
    LeanParams p;
    // Each draw is its own statement, so one generator state yields one rule; reordering these
    // lines changes what a seed produces.
    p.groundOffset = uniform(rng, -6, 12);
    p.airOffset = uniform(rng, -20, 20);
    p.lookAhead = uniform(rng, 0.0f, 0.5f);
    p.deadBand = uniform(rng, 2, 14);
    p.topSpeed = uniform(rng, kMinTopSpeed, kMaxTopSpeed);
    p.nitro = chance(rng, 0.4f);
    // The cast drops the fraction: a draw of 7.8 presses jump on grip 7.
    p.jumpGrip = chance(rng, 0.15f) ? static_cast<int>(uniform(rng, 0, 10)) : -1;
    return p;
}

LeanParams LeanParams::varied(std::mt19937& rng) const {
    LeanParams p = *this;
    // The limits for offsets, look-ahead and dead band are wider than the ranges of random(), so
    // repeated variation can go beyond a fresh rule. Top speed keeps the same limits.
    p.groundOffset = std::clamp(p.groundOffset + uniform(rng, -3, 3), -10.0f, 20.0f);
    p.airOffset = std::clamp(p.airOffset + uniform(rng, -6, 6), -30.0f, 30.0f);
    p.lookAhead = std::clamp(p.lookAhead + uniform(rng, -0.1f, 0.1f), 0.0f, 0.6f);
    p.deadBand = std::clamp(p.deadBand + uniform(rng, -3, 3), 1.0f, 20.0f);
    p.topSpeed = std::clamp(p.topSpeed + uniform(rng, -5, 5), kMinTopSpeed, kMaxTopSpeed);
    if (chance(rng, 0.2f)) p.nitro = !p.nitro;
    if (chance(rng, 0.1f)) p.jumpGrip = p.jumpGrip < 0 ? static_cast<int>(uniform(rng, 0, 10)) : -1;
    return p;
}

std::string LeanParams::text() const {
    std::ostringstream out;
    out.precision(3);
    out << "ground " << groundOffset << " air " << airOffset << " ahead " << lookAhead << " band " << deadBand
        << " top " << topSpeed << (nitro ? " nitro" : "") << (jumpGrip >= 0 ? " jump@" + std::to_string(jumpGrip) : "");
    return out.str();
}

RideHands decide(const RideState& ride, const GroundLine& ground, const LeanParams& params, int grip) {
    RideHands hands;
    if (!ride.riding) return hands;
    const float slopeHere = ground.slopeAt(ride.x, ride.y);
    float target;
    if (ride.grounded()) {
        target = slopeHere + params.groundOffset;
    } else {
        const float landing = ground.landingX(ride.x, ride.y, ride.vx, ride.climb);
        target = ground.slopeAt(landing, ride.y) + params.airOffset;
    }
    // With target 10, pitch 0, 30 degrees/s and a look-ahead of 0.2 s, the foreseen pitch is 6.
    // The error of 4 lies inside a band of 6, so neither lean key is held.
    const float foreseen = ride.pitch + ride.pitchRate * params.lookAhead;
    const float error = target - foreseen;
    hands.noseUp = error > params.deadBand;
    hands.noseDown = error < -params.deadBand;
    hands.throttle = ride.speed < params.topSpeed;
    // Between the two thresholds the bike coasts: at a top speed of 30 the throttle closes at 30
    // and the brake waits until above 36.
    hands.brake = ride.grounded() && ride.speed > params.topSpeed + kBrakeMargin;
    hands.nitro = params.nitro && ride.grounded() && hands.throttle && std::fabs(ride.pitch - slopeHere) < kNitroLevel;
    hands.jump = grip == params.jumpGrip && ride.grounded();
    return hands;
}

} // namespace ridebot
