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

/// Height of the road's surface at x, metres: gentle hills of 1.5 m, slopes up to about 6 degrees.
inline float roadHeight(float x) { return 1.5f * std::sin(0.3f * x / kBoxLength); }

/// One piece of road or one prop: centre, tilt about z (radians) and length along x.
struct TrackBox {
    float x, y, tilt, length;
};
/// Box i joins the road heights at its two ends, so the road has no steps.
inline TrackBox trackBox(int i) {
    const float x0 = float(i) * kBoxLength, x1 = x0 + kBoxLength;
    const float y0 = roadHeight(x0), y1 = roadHeight(x1);
    const float tilt = std::atan2(y1 - y0, kBoxLength);
    const float length = std::hypot(kBoxLength, y1 - y0) + 0.05f;  // a little overlap at the joints
    const float down = kBoxThickness * 0.5f;
    return {(x0 + x1) * 0.5f + down * std::sin(tilt), (y0 + y1) * 0.5f - down * std::cos(tilt), tilt, length};
}
/// Prop j: a 0.5 m crate dropped onto the road ahead of the bike.
inline TrackBox propBox(int j) {
    const float x = (8.0f + float(j) * 13.0f) * kBoxLength + 1.0f;
    return {x, roadHeight(x) + 0.5f, 0.0f, 0.5f};
}
/// Where the bike starts: x, and a height just above the road.
constexpr float kBikeStartX = 2.0f;
inline float bikeStartY() { return roadHeight(kBikeStartX) + 0.95f; }

} // namespace bench
