#pragma once
// Rotations as unit quaternions (x, y, z, w). Euler angles are degrees applied
// about z, then x, then y (q = qy * qx * qz); a positive angle turns +z toward +x
// about +y, +y toward +z about +x and +x toward +y about +z (left-handed world).
#include "platform/math/Vector3.h"
#include <iosfwd>

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// Identity by default, or raw components (not normalised).
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation from Euler angles in degrees: about z, then x, then y.
    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    /// Euler angles in degrees, each in [0, 360); at x = 90 or 270 all of the turn goes to y and z is 0.
    Vector3 eulerAngles() const;
    /// Rotation of `degrees` about `axis` (any length; a zero axis gives identity).
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    /// The angle in degrees [0, 360) and unit axis of this rotation (axis +x for identity).
    void toAngleAxis(float& degrees, Vector3& axis) const;

    /// Composition: (a * b) applies b first, then a; a world rotation is parent * local.
    Quaternion operator*(const Quaternion& o) const;
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    /// Rotates a vector.
    Vector3 operator*(const Vector3& v) const;
    /// Same rotation: |dot| within 1e-6 of 1 (q and -q are equal).
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    /// The opposite rotation (conjugate over squared length).
    static Quaternion inverse(const Quaternion& q);
    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees [0, 180] between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);
    /// Unit length copy; a zero quaternion becomes identity.
    static Quaternion normalize(const Quaternion& q);
    Quaternion normalized() const { return normalize(*this); }
    void normalize() { *this = normalize(*this); }

    /// Component-wise blend the short way round, normalised; t limited to [0, 1].
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Constant angular speed blend the short way round; t limited to [0, 1].
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// from turned toward to by at most maxDegrees (never past it).
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    /// Smallest rotation taking direction from onto direction to.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    /// Rotation whose +z points along forward and whose +y lies toward up; identity for a zero forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// Rotation with the given unit axes as columns (right, up, forward).
    static Quaternion fromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);
};

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Quaternion& v);

} // namespace engine
