#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;
// Below this cos(pitch) the y and z turns share one axis: z is set to 0.
constexpr double kGimbalCosine = 1e-6;
// Two rotations closer than this in |dot| are the same rotation.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

// Degrees wrapped into [0, 360), done in double so 359.9999 doesn't round up to 360.
float wrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    if (f >= 360.0f || f == 0.0f) f = 0.0f; // also turns -0 into +0
    return f;
}

} // namespace

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    const double hx = xDegrees * kDeg2RadD * 0.5, hy = yDegrees * kDeg2RadD * 0.5, hz = zDegrees * kDeg2RadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    const double qx = cy * sx * cz + sy * cx * sz;
    const double qy = sy * cx * cz - cy * sx * sz;
    const double qz = cy * cx * sz - sy * sx * cz;
    const double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalize(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that isolate each angle.
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double sinPitch = std::fmax(-1.0, std::fmin(1.0, -r12));
    const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0.0, roll = 0.0;
    if (cosPitch > kGimbalCosine) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: only the sum (or difference) of yaw and roll is defined.
        const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double r20 = 2.0 * (qx * qz - qw * qy);
        yaw = std::atan2(-r20, r00);
    }
    return {wrapDegrees(pitch * kRad2DegD), wrapDegrees(yaw * kRad2DegD), wrapDegrees(roll * kRad2DegD)};
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length < 1e-12) return identity();
    const double half = degrees * kDeg2RadD * 0.5;
    const double s = std::sin(half) / length;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalize(*this);
    const double w = std::fmax(-1.0, std::fmin(1.0, double(q.w)));
    degrees = static_cast<float>(2.0 * std::acos(w) * kRad2DegD);
    const double s = std::sqrt(1.0 - w * w);
    if (s < 1e-6) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part: q v q* without building a matrix.
    const Vector3 u(x, y, z);
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    return std::fabs(dot(*this, o)) > kSameRotationDot;
}

Quaternion Quaternion::inverse(const Quaternion& q) {
    const float sqr = dot(q, q);
    if (sqr == 0.0f) return identity();
    const float k = 1.0f / sqr;
    return {-q.x * k, -q.y * k, -q.z * k, q.w * k};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fabs(dot(normalize(a), normalize(b)));
    if (d > kSameRotationDot) return 0.0f;
    return 2.0f * std::acos(Mathf::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalize(const Quaternion& q) {
    const float length = std::sqrt(dot(q, q));
    if (length < 1e-12f) return identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flip b onto a's hemisphere so the blend takes the short way round.
    const float s = dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    return normalize({a.x * u + b.x * s * t, a.y * u + b.y * s * t, a.z * u + b.z * s * t, a.w * u + b.w * s * t});
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion na = normalize(a);
    Quaternion nb = normalize(b);
    float cosine = dot(na, nb);
    if (cosine < 0.0f) {
        nb = {-nb.x, -nb.y, -nb.z, -nb.w};
        cosine = -cosine;
    }
    // Nearly equal rotations: sin(theta) would divide by ~0, and lerp is exact enough there.
    if (cosine > 0.9995f) return lerpUnclamped(na, nb, t);
    const double theta = std::acos(double(cosine));
    const double sinTheta = std::sin(theta);
    const float wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    const float wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return normalize({na.x * wa + nb.x * wb, na.y * wa + nb.y * wb, na.z * wa + nb.z * wb, na.w * wa + nb.w * wb});
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, Mathf::min(1.0f, maxDegrees / total));
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: any axis at right angles works; pick one that is not parallel to a.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    return normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // up is parallel to forward: no roll is defined, so take the shortest turn from +z.
        return fromToRotation(Vector3::forward(), f);
    }
    const Vector3 u = Vector3::cross(f, r);
    return fromAxes(r, u, f);
}

Quaternion Quaternion::fromAxes(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Matrix with columns r, u, f; pick the largest diagonal term to keep the division well conditioned.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalize(q);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")"; }

} // namespace engine
