#pragma once
// The crash ragdoll of one bike's rider: a body for each limb of the shared
// layout, shaped and drawn like that rider's own parts, each tied to the limb
// above it by a joint that bends the way a body does (neck, back, shoulders and
// hips swing in a cone and twist a little; elbows and knees hinge). Hands ride
// on the forearms.
#include "content/bikes/BikeData.h"

namespace engine {
class GameObject;
}

namespace content {

class RagdollBuilder {
public:
    /// The ragdoll template made from a rigged riding rider (limbs at the RiderRig paths, drawn
    /// parts under them), kept as a resource by bike name: a shipped bike's is made once, any
    /// other bike's is made again each time.
    static engine::GameObject* templateFor(const engine::GameObject& rider, const BikeData& bike);
};

} // namespace content
