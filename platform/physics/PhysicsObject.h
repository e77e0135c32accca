#pragma once
// Internal: what every Bullet object we add points back to.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

struct PhysicsObject {
    enum class Kind { Body, Collider, WheelProbe };
    Kind kind = Kind::Collider;
    Rigidbody* body = nullptr;          // Body: itself; Collider / WheelProbe: the attached body or nullptr
    Collider* collider = nullptr;       // Collider / WheelProbe: the one collider it stands for
    std::vector<Collider*> children;    // Body: compound child index -> collider
    int layer = 0;
    uint64_t serial = 0;                // insertion order, the tie-breaker of every sorted list

    /// The collider behind a contact or hit on this object's child `index`.
    Collider* colliderAt(int index) const {
        if (kind != Kind::Body) return collider;
        if (index >= 0 && size_t(index) < children.size()) return children[size_t(index)];
        return children.empty() ? nullptr : children.front();
    }
};

} // namespace engine
