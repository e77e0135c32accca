#pragma once
// A 3-vector of floats. World axes: +x right, +y up, +z forward (left-handed);
// cross() keeps the usual formula, so cross(up, forward) == right.
#include <cmath>
#include <iosfwd>

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// Zero by default, or the given components (z = 0 if left out).
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

    /// Named directions and constants.
    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component by index 0..2 (x, y, z).
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    /// Component-wise arithmetic with vectors and scalars.
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    /// Approximate equality: the difference is shorter than 1e-5 (what game code means by "same place").
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Squared length (cheaper, for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vector3 normalized() const;
    /// Makes this a unit vector (zero stays zero).
    void normalize() { *this = normalized(); }

    /// Dot product.
    static constexpr float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Usual cross product; in this left-handed world cross(forward, right) == up.
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    /// a + (b - a) * t with t limited to [0, 1].
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    /// current moved toward target by at most maxDistance, never past it.
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    /// Component of v along onNormal (zero if onNormal is zero).
    static Vector3 project(const Vector3& v, const Vector3& onNormal);
    /// v with its component along planeNormal removed.
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// Unsigned angle between two directions, degrees in [0, 180]; 0 if either is zero.
    static float angle(const Vector3& from, const Vector3& to);
    /// angle() with the sign of the turn about axis: positive when a positive rotation about axis takes from toward to.
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Component-wise product.
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 min(const Vector3& a, const Vector3& b);
    static Vector3 max(const Vector3& a, const Vector3& b);
    /// v shortened to at most maxLength.
    static Vector3 clampMagnitude(const Vector3& v, float maxLength);
    /// v mirrored off a plane with the given unit normal.
    static Vector3 reflect(const Vector3& v, const Vector3& normal);
    /// Spring toward target (see Mathf::smoothDamp), per component; maxSpeed limits the whole vector.
    static Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

/// Scalar times vector.
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Vector3& v);

} // namespace engine
