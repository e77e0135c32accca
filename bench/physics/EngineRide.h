#pragma once
// The benchmark ride built from our components in the running engine: the same
// track, props and bike as BareBulletRide, with two WheelColliders. The
// determinism test rides it too.
#include <cstdint>

namespace engine {
class GameObject;
class Rigidbody;
class WheelCollider;
} // namespace engine

namespace bench {

class EngineRide {
public:
    /// Builds the scene in the active scene of the running engine.
    EngineRide();
    /// The bike's body and wheels.
    engine::Rigidbody& bike() const { return *bike_; }
    engine::WheelCollider& rearWheel() const { return *rear_; }
    engine::WheelCollider& frontWheel() const { return *front_; }
    /// Bits of the bike's and props' poses and velocities, folded together.
    uint64_t stateHash() const;

private:
    engine::Rigidbody* bike_ = nullptr;
    engine::WheelCollider* rear_ = nullptr;
    engine::WheelCollider* front_ = nullptr;
    engine::Rigidbody* props_[20] = {};
};

} // namespace bench
