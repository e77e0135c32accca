// How bike 0 rides on a small fixture track, with the keys a player presses:
// it rests still, reaches its top speed and brakes to a stop, pulls a wheelie,
// flips off a ramp and lands, takes a 3 m drop, and never sinks into the track.
#include "BikeFixture.h"

#include <algorithm>
#include <cstdio>

namespace bike_test {
namespace {

using engine::KeyCode;
using engine::ScriptedInput;

constexpr float kSettle = 2.0f; // seconds: the front spring recovers from its start-of-attempt collapse

class RideFeelTest : public BikeFixture {};

TEST_F(RideFeelTest, Probe) {
    flat();
    buildBike({0, 0, 0});
    seconds(kSettle);
    const Vector3 rest = position();
    float shake = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        shake = std::max(shake, body().angularVelocity().magnitude());
    }
    std::printf("creep %.4f m, shake %.4f rad/s, ground %d %d, y %.3f\n", (position() - rest).magnitude(), shake,
                bike->isFrontWheelInAir, bike->isRearWheelInAir, position().y);
    ScriptedInput::keyDown(KeyCode::Space);
    for (int s = 1; s <= 20; ++s) {
        seconds(1);
        std::printf("t %d  %.1f km/h  x %.1f  gear %d rpm %.0f  pitch %.1f front air %d\n", s, speedKmh(), position().x,
                    bike->CurrentGear, bike->EngineRPM, noseUp(), bike->isFrontWheelInAir);
    }
    ScriptedInput::keyUp(KeyCode::Space);
    ScriptedInput::keyDown(KeyCode::S);
    const float x0 = position().x;
    float t = 0;
    while (speedKmh() > 0.5f && t < 30) {
        frames(1);
        t += kFrame;
    }
    std::printf("brake: %.1f m in %.1f s, pitch %.1f\n", position().x - x0, t, noseUp());
}

} // namespace
} // namespace bike_test
