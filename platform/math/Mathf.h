#pragma once
// Scalar helpers with the engine's conventions: angles in degrees, Mathf::round
// rounds halves to even, sign(0) is +1.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float (a denormal), as game code expects for "just above zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float round(float value);
    /// round() as an int (halves to even).
    static int roundToInt(float value) { return static_cast<int>(round(value)); }
    /// Largest integer not above value.
    static int floorToInt(float value) { return static_cast<int>(std::floor(value)); }
    /// Smallest integer not below value.
    static int ceilToInt(float value) { return static_cast<int>(std::ceil(value)); }
    static float floor(float value) { return std::floor(value); }
    static float ceil(float value) { return std::ceil(value); }

    /// value limited to [min, max] (min wins if the range is inverted).
    static float clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    /// Integer clamp to [min, max].
    static int clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    /// value limited to [0, 1].
    static float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

    /// a + (b - a) * t with t limited to [0, 1].
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    /// a + (b - a) * t for any t.
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, limited to [0, 1]; 0 when a == b.
    static float inverseLerp(float a, float b, float value) { return a != b ? clamp01((value - a) / (b - a)) : 0.0f; }
    /// lerp for angles in degrees: goes the short way round.
    static float lerpAngle(float a, float b, float t);
    /// current moved toward target by at most maxDelta, never past it.
    static float moveTowards(float current, float target, float maxDelta);
    /// moveTowards for angles in degrees: goes the short way round and lands exactly on target.
    static float moveTowardsAngle(float current, float target, float maxDelta);
    /// Critically damped spring toward target, reaching it in about smoothTime seconds,
    /// never faster than maxSpeed and never overshooting. Updates velocity. deltaTime <= 0 changes nothing.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// smoothDamp for angles in degrees: heads for target the short way round (the result is not wrapped).
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
    }
    /// Hermite ease between from and to by t in [0, 1] (zero slope at both ends).
    static float smoothStep(float from, float to, float t);

    /// t wrapped into [0, length): like fmod but always non-negative.
    static float repeat(float t, float length);
    /// t bouncing between 0 and length.
    static float pingPong(float t, float length);
    /// Shortest signed difference target - current in degrees, in (-180, 180].
    static float deltaAngle(float current, float target);

    /// True when a and b differ by less than a millionth of the larger (or by a tiny absolute amount near zero).
    static bool approximately(float a, float b);
    /// +1 for value >= 0 (zero included, as game code expects), -1 otherwise.
    static float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    static float abs(float value) { return std::fabs(value); }
    static int abs(int value) { return value < 0 ? -value : value; }
    static float min(float a, float b) { return a < b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
    static int min(int a, int b) { return a < b ? a : b; }
    static int max(int a, int b) { return a > b ? a : b; }
    static float sqrt(float value) { return std::sqrt(value); }
    static float pow(float base, float exponent) { return std::pow(base, exponent); }
    static float sin(float radians) { return std::sin(radians); }
    static float cos(float radians) { return std::cos(radians); }
    static float atan2(float y, float x) { return std::atan2(y, x); }
};

} // namespace engine
