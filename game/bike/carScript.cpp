/*
 * Waits for Space, then sets the motor torque of both rear wheels every frame, so a change to
 * enginePower takes effect while driving.
 */
#include "game/bike/carScript.h"

#include "platform/input/Input.h"
#include "platform/physics/WheelCollider.h"

const engine::FieldTable& carScript::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<carScript>(
        {
            field("wheelRR", &carScript::wheelRR),
            field("wheelRL", &carScript::wheelRL),
            field("enginePower", &carScript::enginePower),
            field("go", &carScript::go),
        },
        &Component::fields());
    return table;
}

void carScript::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::Space)) go = true;
    // Nothing here clears go, and as a listed field it may also start out true.
    if (!go) return;
    for (engine::WheelCollider* wheel : {wheelRR.get(), wheelRL.get()}) {
        // Each wheel is checked alone, so one missing wheel does not stop the other from being
        // driven.
        if (wheel) wheel->setMotorTorque(static_cast<float>(enginePower));
    }
}
