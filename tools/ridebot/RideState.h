#pragma once
// The ride as the bot reads it between game frames: the ridden bike's pose and
// motion in the level's plane, measured along the level's heading.
#include <cstdint>

namespace ridebot {

struct RideState {
    bool riding = false;        // the level has started and a bike is live
    float x = 0, y = 0;         // metres, world position of the bike's body
    float along = 0;            // metres travelled along the heading from the start
    float speed = 0;            // m/s along the heading (negative: rolling back)
    float climb = 0;            // m/s up
    float vx = 0;               // m/s along world x
    float pitch = 0;            // degrees, nose up along the heading, -180..180
    float pitchRate = 0;        // degrees per second, nose up, over the last 0.1 s
    bool frontGrounded = false; // the wheel colliders found ground
    bool rearGrounded = false;
    bool crashed = false;
    bool finished = false;      // reached the finish without a crash
    float timer = 0;            // seconds ridden in this attempt
    int frontFlips = 0, backFlips = 0;
    int checkpoints = 0;        // checkpoints passed
    bool onScreen = false;      // the main camera sees the bike: screenX, screenY below hold
    float screenX = 0, screenY = 0; // where it sees it, shares of the screen (0..1, from the bottom left)

    bool grounded() const { return frontGrounded || rearGrounded; }
    bool ended() const { return crashed || finished; }
};

} // namespace ridebot
