#pragma once
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;

/// Makes a crash ragdoll from a template so that it starts exactly where the
/// rider was: the copy is placed at the rider's world pose, every object in it
/// whose path below the root matches one below the rider takes that object's
/// world pose, and every rigid body in it starts with the given velocity.
class RagdollSpawner {
public:
    /// The new ragdoll (in the active scene), or nullptr when it could not be made.
    static GameObject* spawn(const GameObject& ragdollTemplate, const GameObject& rider, const Vector3& velocity);
};

} // namespace engine
