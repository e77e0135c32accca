#pragma once
// Where the benchmark track's boxes and props go, shared by the bare-Bullet
// scene and the engine-built one so both simulate the same ground.
#include <cmath>

namespace bench {

constexpr int kTrackBoxes = 300;
constexpr int kProps = 20;
constexpr float kBoxLength = 4.0f;      // metres along x
constexpr float kBoxThickness = 0.5f;   // metres
constexpr float kTrackWidth = 4.0f;     // metres along z
constexpr float kBikeMass = 200.0f;     // kg
constexpr float kWheelRadius = 0.33f;   // metres
constexpr float kSuspension = 0.25f;    // metres of travel
constexpr float kWheelBase = 1.4f;      // metres
constexpr float kSpring = 35000.0f;     // N/m
constexpr float kDamper = 3500.0f;      // N s/m
constexpr float kDriveTorque = 400.0f;  // N m on the rear wheel
constexpr float kMaxSpeed = 25.0f;      // m/s, above it the motor stops pushing

/// Box i: centre height and tilt (radians about z) of a gently rolling road.
struct TrackBox {
    float x, y, tilt;
};
inline TrackBox trackBox(int i) {
    const float x = float(i) * kBoxLength;
    const float slope = 0.08f * std::sin(float(i) * 0.3f);
    const float y = -kBoxThickness * 0.5f + 1.5f * std::sin(float(i) * 0.3f) - 1.5f;
    return {x, y, slope};
}
/// Prop j: a 0.5 m crate resting on the road ahead of the bike.
inline TrackBox propBox(int j) {
    const TrackBox under = trackBox(8 + j * 13);
    return {under.x, under.y + kBoxThickness * 0.5f + 0.4f, 0.0f};
}

} // namespace bench
