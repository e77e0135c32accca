#pragma once
// Internal: the wheel model, run by the PhysicsSystem for every body with wheels.
#include "platform/math/Vector3.h"

#include <LinearMath/btVector3.h>

#include <vector>

namespace engine {

class Rigidbody;
class WheelCollider;

class WheelSolver {
public:
    /// Suspension and tyre forces of all wheels of `body`, applied to its velocities v, w for this step.
    static void apply(Rigidbody& body, const std::vector<WheelCollider*>& wheels, const btVector3& gravity, float dt,
                      btVector3& v, btVector3& w);
    /// The wheel's visual pose after the body moved.
    static void updatePose(Rigidbody& body, WheelCollider& wheel);
    /// World centre of the wheel after the last step.
    static Vector3 centre(const WheelCollider& wheel);
};

} // namespace engine
