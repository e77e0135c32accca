/*
 * Holds a box as centre and half-size and derives its corners when a test needs them. Growing to
 * take in a point or box works on corners and converts back through fromMinMax().
 */
#include "platform/math/Bounds.h"

#include <ostream>

namespace engine {

Bounds Bounds::fromMinMax(const Vector3& a, const Vector3& b) {
    const Vector3 low = Vector3::min(a, b);
    const Vector3 high = Vector3::max(a, b);
    return Bounds((low + high) * 0.5f, high - low);
}

void Bounds::encapsulate(const Vector3& point) {
    *this = fromMinMax(Vector3::min(min(), point), Vector3::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(Vector3::min(min(), other.min()), Vector3::max(max(), other.max()));
}

// The amount is the growth of the full size, so 2 moves each face out by 1.
void Bounds::expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

bool Bounds::contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The ranges must overlap on all three axes; touching faces count.
bool Bounds::intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

// Clamps per axis, so a point inside comes back unchanged and sqrDistance() gives 0.
Vector3 Bounds::closestPoint(const Vector3& p) const { return Vector3::min(Vector3::max(p, min()), max()); }

float Bounds::sqrDistance(const Vector3& p) const { return (closestPoint(p) - p).sqrMagnitude(); }

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Center: " << b.center << ", Extents: " << b.extents;
}

} // namespace engine
