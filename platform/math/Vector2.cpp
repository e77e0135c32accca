/*
 * Computes directions, angles, interpolation and limits for 2D vectors, returning new values and
 * leaving the arguments alone. lerp() limits t before lerpUnclamped(), and signedAngle() puts a
 * sign on the result of angle(). Lengths of zero are caught before a division.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Mathf.h"

#include <ostream>

namespace engine {

namespace {
// Same cut-off as Vector3: shorter than this has no meaningful direction.
constexpr float kNormalizeMinLength = 1e-5f;
} // namespace

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeMinLength ? *this / length : zero();
}

Vector2 Vector2::lerp(const Vector2& a, const Vector2& b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }

Vector2 Vector2::moveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
    const Vector2 delta = target - current;
    const float length = delta.magnitude();
    // The zero test matters for a negative maxDistance, when equal points would otherwise reach
    // the division by length.
    if (length <= maxDistance || length == 0.0f) return target;
    return current + delta / length * maxDistance;
}

float Vector2::angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    return std::acos(Mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::signedAngle(const Vector2& from, const Vector2& to) {
    const float unsignedAngle = angle(from, to);
    // The 2D cross product is negative for a clockwise turn: (1, 0) to (0, -1) gives -1, so -90
    // degrees; at zero the angle stays positive.
    return from.x * to.y - from.y * to.x < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector2 Vector2::min(const Vector2& a, const Vector2& b) { return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y)}; }
Vector2 Vector2::max(const Vector2& a, const Vector2& b) { return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y)}; }

Vector2 Vector2::clampMagnitude(const Vector2& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector2 Vector2::reflect(const Vector2& v, const Vector2& normal) { return v - normal * (2.0f * dot(v, normal)); }

std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << "(" << v.x << ", " << v.y << ")"; }

} // namespace engine
