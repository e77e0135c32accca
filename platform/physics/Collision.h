#pragma once
// What a collision callback receives. Pointers stay valid for the callback only.
//
// Who hears a contact: every non-physics component on the collider's own object,
// then, when the collider belongs to a body on an ancestor, every one on the
// body's object. A bike whose root holds the Rigidbody and whose parts are child
// colliders hears each part's contacts on the root, once per part and other
// collider, with thisCollider naming the part; a component on a part's own
// object hears only that object's colliders. Both sides of a pair hear it, the
// side whose collider joined the world first first. Exit comes on the step the
// last point separates (one step later while the two shapes' boxes still touch,
// which rides over steps where Bullet loses an exactly touching point), or at
// once when either collider is disabled or destroyed (components switched off
// with it hear nothing). Triggers follow the same rules
// through onTrigger*(other, thisCollider).
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

/// One collision between the receiver and another collider, as seen from the receiver.
struct Collision {
    Collider* thisCollider = nullptr;    // the receiver's own collider that touched, stays or let go
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or nullptr when static
    GameObject* gameObject = nullptr;    // the other collider's object
    bool wheelProbe = false;             // one side is a WheelCollider: a tyre's ground probe, which pushes nothing
    std::vector<ContactPoint> contacts;  // empty on Exit
    Vector3 relativeVelocity;            // m/s, other's velocity minus ours at the first contact
    Vector3 impulse;                     // N s applied to the receiver this step, summed over contacts
};

} // namespace engine
