#pragma once
// A 2-vector of floats: screen and UI positions (+x right, +y up) and planar directions.
#include "platform/math/Vector3.h"

#include <cmath>
#include <iosfwd>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    /// Zero by default, or the given components.
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Drops z.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    /// As a Vector3 with z = 0.
    constexpr Vector3 toVector3() const { return {x, y, 0.0f}; }

    /// Named directions and constants.
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    /// Component by index 0..1 (x, y).
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    /// Component-wise arithmetic with vectors and scalars.
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    /// Approximate equality, as for Vector3: the difference is shorter than 1e-5.
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    /// Length and squared length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vector2 normalized() const;
    void normalize() { *this = normalized(); }

    /// Dot product; distance between two points.
    static constexpr float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    /// a + (b - a) * t with t limited to [0, 1].
    static Vector2 lerp(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 lerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    /// current moved toward target by at most maxDistance, never past it.
    static Vector2 moveTowards(const Vector2& current, const Vector2& target, float maxDistance);
    /// Unsigned angle in degrees [0, 180]; 0 if either is zero.
    static float angle(const Vector2& from, const Vector2& to);
    /// Signed angle in degrees: positive counter-clockwise (from +x toward +y).
    static float signedAngle(const Vector2& from, const Vector2& to);
    static constexpr Vector2 scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 min(const Vector2& a, const Vector2& b);
    static Vector2 max(const Vector2& a, const Vector2& b);
    /// v shortened to at most maxLength.
    static Vector2 clampMagnitude(const Vector2& v, float maxLength);
    /// v mirrored off a line with the given unit normal.
    static Vector2 reflect(const Vector2& v, const Vector2& normal);
    /// v turned 90 degrees counter-clockwise.
    static constexpr Vector2 perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

/// Scalar times vector.
constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Vector2& v);

} // namespace engine
