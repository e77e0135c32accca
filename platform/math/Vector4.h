#pragma once
// A 4-vector of floats: homogeneous points (w = 1) and directions (w = 0) for Matrix4x4.
#include "platform/math/Vector3.h"
#include <iosfwd>

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    /// Zero by default, the given components, or a Vector3 with w.
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// Component by index 0..3 (x, y, z, w).
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    /// x, y, z without w.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    static constexpr float dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Vector4& v);

} // namespace engine
