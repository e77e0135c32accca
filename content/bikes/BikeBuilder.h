#pragma once
// Makes a bike model from its checked data: the body with its collider and
// rigid body, the two wheel colliders ("coll_front_wheel", "coll_rear_wheel")
// each with its drawn wheel as first child and its prop rules (`collide`), the
// bike box (a trigger the frame's size with `CarBoxCheckDown`), the centre-of-mass child, the
// swing arm, fork and handlebar visuals, the rider (riding and celebrating,
// with the rider's collider tagged "Player"), the exhaust and nitro effects,
// and the BikeController wired to all of them.
#include "content/bikes/BikeData.h"

namespace engine {
class GameObject;
}

class BikeController;

namespace content {

class BikeBuilder {
public:
    /// The model as a child of `parent` (or at the scene root), at the parent's origin facing +z.
    static BikeController* build(const BikeData& bike, engine::GameObject* parent);
    /// The height of the bike's origin above the ground when it rests on its springs, metres.
    static float rideHeight(const BikeTuning& tuning);
};

} // namespace content
