#pragma once
// An axis-aligned box, stored as centre and half sizes (metres in world use).
#include "platform/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents; // half sizes, each >= 0

    /// An empty box at the origin.
    constexpr Bounds() = default;
    /// Box of the given full size around center.
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    /// Box spanning two corners given in any order.
    static Bounds fromMinMax(const Vector3& a, const Vector3& b);

    /// Lowest corner, highest corner, full size.
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.0f; }

    /// Grows the box to take in a point.
    void encapsulate(const Vector3& point);
    /// Grows the box to take in another box.
    void encapsulate(const Bounds& other);
    /// Grows every side by amount / 2 (the full size grows by amount).
    void expand(float amount);
    /// True if the point is inside or on the surface.
    bool contains(const Vector3& point) const;
    /// True if the boxes overlap or touch.
    bool intersects(const Bounds& other) const;
    /// The point of the box nearest to point (point itself when inside).
    Vector3 closestPoint(const Vector3& point) const;
    /// Squared distance from the box to point; 0 inside.
    float sqrDistance(const Vector3& point) const;
};

/// Writes centre and extents, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Bounds& b);

} // namespace engine
