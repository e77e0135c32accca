#pragma once
#include "platform/math/Vector3.h"

#include <functional>

namespace engine {

class GameObject;

/// Makes a crash ragdoll from a template so that it starts exactly where the
/// rider was: the copy is placed at the rider's world pose, every object in it
/// whose path below the root matches one below the rider takes that object's
/// world pose, and every rigid body in it starts with the velocity the bike had
// at that body's place (so a bike spinning in a flip throws the head faster).
class RagdollSpawner {
public:
    /// Velocity, m/s, of the thing the rider sat on at a world point.
    using VelocityAt = std::function<Vector3(const Vector3& worldPoint)>;

    /// The new ragdoll (in the active scene), or nullptr when it could not be made.
    static GameObject* spawn(const GameObject& ragdollTemplate, const GameObject& rider, const VelocityAt& velocityAt);
};

} // namespace engine
