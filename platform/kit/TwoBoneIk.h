#pragma once
#include "platform/math/Vector3.h"

namespace engine {

class Transform;

/// Bends a two-bone limb (upper arm, forearm, hand) so that the hand reaches a
/// target: the bones keep their lengths, the elbow bends toward `pole`, and a
/// target out of reach gets the limb stretched straight toward it.
class TwoBoneIk {
public:
    /// Turns `upper` and `lower` (world rotations) so that `end` lands on `target` (world point).
    static void solve(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                      const Vector3& pole);
};

} // namespace engine
