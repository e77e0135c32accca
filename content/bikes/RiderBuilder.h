#pragma once
// The rider of a bike model, built from its skin: hips on the seat, hands on
// the grips, feet on the pegs, the back leaning as the file says. The riding
// rider ("charactor") and the celebrating one ("charactorWin", arms up) are
// the same person in the same colours, which the crash ragdoll wears too.
// Body parts are named so a pose can find them: Hips, Torso, Stripe, Helmet,
// Visor, UpperArmL/R, ForearmL/R, GloveL/R, ThighL/R, ShinL/R, BootL/R.
#include "content/bikes/BikeData.h"

namespace engine {
class GameObject;
}

namespace content {

class BikeMeshes;

class RiderBuilder {
public:
    /// The rider on the bike, inactive parts none.
    static engine::GameObject* riding(engine::GameObject& bike, const BikeData& data, BikeMeshes& looks);
    /// The rider standing on the pegs with both arms up.
    static engine::GameObject* celebrating(engine::GameObject& bike, const BikeData& data, BikeMeshes& looks);
};

} // namespace content
