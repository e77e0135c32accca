#include "platform/math/Mathf.h"

namespace engine {

float Mathf::round(float value) {
    if (!std::isfinite(value)) return value;
    // In double, value - floor(value) is exact for every float, so only a true
    // half takes the even branch.
    const double v = value;
    const double lower = std::floor(v);
    const double fraction = v - lower;
    double result = lower;
    if (fraction > 0.5) {
        result = lower + 1.0;
    } else if (fraction == 0.5) {
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return static_cast<float>(result);
}

float Mathf::lerpAngle(float a, float b, float t) {
    float delta = repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * clamp01(t);
}

float Mathf::moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float Mathf::moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float Mathf::smoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé-style approximation of exp(-x), accurate enough for any frame length.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // Never step past the goal: land on it and carry only the speed that got us there.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

float Mathf::smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::repeat(float t, float length) {
    const float r = clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t can round up to exactly length; keep the result half-open.
    return r >= length ? 0.0f : r;
}

float Mathf::pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Mathf::approximately(float a, float b) {
    const float scale = max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < max(1e-6f * scale, Epsilon * 8.0f);
}

} // namespace engine
