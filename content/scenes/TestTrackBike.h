#pragma once
// The stand-in motorbike: a 180 kg body held in the x-y plane (no z motion,
// pitch only), two wheel colliders, boxes and tyres for looks, the rider's
// controls and an engine sound.
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace content {

class TestTrackRider;

struct TestTrackBike {
    static constexpr float kMass = 180.0f;       // kg, bike and rider
    static constexpr float kWheelRadius = 0.33f; // metres
    static constexpr float kWheelBase = 1.4f;    // metres between the axles
    static constexpr float kAxleDrop = 0.3f;     // metres the axles sit below the body's origin
    static constexpr float kSpawnLift = 0.85f;   // metres from the road to the body's origin at the start

    /// Builds the bike at `start` (on the road) heading along +x; returns its rider component.
    static TestTrackRider* build(const engine::Vector3& start);
};

} // namespace content
