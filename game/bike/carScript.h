#pragma once
// A wheel-collider vehicle that drives off once Space has been pressed: both
// rear wheels get the engine's torque from then on.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {
class WheelCollider;
}

class carScript : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheelRR, wheelRL;
    int enginePower = 0; // N m on each rear wheel
    bool go = false;

    const engine::FieldTable& fields() const override;
    void update() override;
};
