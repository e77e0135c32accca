/*
 * Computes directions, projections, angles and damped motion for 3D vectors, returning results by
 * value. Lengths of zero are caught before a division. smoothDamp() alone carries state between
 * calls, in the velocity its caller passes in, so each moving value needs its own velocity kept
 * across steps.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"

#include <ostream>

namespace engine {

namespace {
// Below this length a direction is meaningless; callers get zero instead of noise.
constexpr float kNormalizeMinLength = 1e-5f;
} // namespace

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > kNormalizeMinLength ? *this / length : zero();
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float length = delta.magnitude();
    if (length <= maxDistance || length == 0.0f) return target;
    return current + delta / length * maxDistance;
}

Vector3 Vector3::project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon * 8.0f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: v (2, 3, 0) on (0,
    // 2, 0) gives 6 / 4 = 1.5, so (0, 3, 0).
    return onNormal * (dot(v, onNormal) / sqr);
}

Vector3 Vector3::projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - project(v, planeNormal);
}

float Vector3::angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = angle(from, to);
    // Only the sign of the dot product counts, so axis needs no unit length; a product of zero
    // leaves the angle positive.
    return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::min(const Vector3& a, const Vector3& b) {
    return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y), Mathf::min(a.z, b.z)};
}

Vector3 Vector3::max(const Vector3& a, const Vector3& b) {
    return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y), Mathf::max(a.z, b.z)};
}

Vector3 Vector3::clampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector3 Vector3::reflect(const Vector3& v, const Vector3& normal) {
    return v - normal * (2.0f * dot(v, normal));
}

Vector3 Vector3::smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN also returns here, with velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and
    // decay about 0.67.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Shortening the gap limits the speed: maxSpeed 10 and smoothTime 0.5 allow a pull from at
    // most 5 units away.
    const Vector3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 limitedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;
    // Stop on the goal instead of passing it.
    if (dot(target - current, output - target) > 0.0f) {
        // Here output lies beyond target as seen from current; velocity is cleared too, or it
        // would carry the next step past the goal.
        output = target;
        velocity = zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

} // namespace engine
