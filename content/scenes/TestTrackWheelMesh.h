#pragma once
// Puts a drawn wheel where its wheel collider says it is (on the suspension,
// spinning). The pose is taken relative to the body's simulated pose and laid
// on the body's drawn one, so the wheel stays on the axle while the body is
// shown interpolated between physics steps.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace engine {
class Rigidbody;
class WheelCollider;
} // namespace engine

namespace content {

class TestTrackWheelMesh : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheel;
    engine::Ref<engine::Rigidbody> body;  // the wheel's body; this object is a child of its object
    engine::Quaternion meshTurn;          // turns the built mesh's axis onto the axle

    void lateUpdate() override;
};

} // namespace content
