#pragma once
// What a collision callback receives. Pointers stay valid for the callback only.
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

/// One collision between the receiver and another collider, as seen from the receiver.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or nullptr when static
    GameObject* gameObject = nullptr;    // the other collider's object
    std::vector<ContactPoint> contacts;  // empty on Exit
    Vector3 relativeVelocity;            // m/s, other's velocity minus ours at the first contact
    Vector3 impulse;                     // N s applied to the receiver this step, summed over contacts
};

} // namespace engine
