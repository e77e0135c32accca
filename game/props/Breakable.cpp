/*
 * Turns a fixed piece into a falling one and schedules its removal; the presence of a body marks a
 * piece as already loose.
 */
#include "game/props/Breakable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void Breakable::knockLoose(engine::GameObject& piece, const engine::Vector3& impulse) {
    // A second hit finds the body added by the first, so the push is not repeated.
    if (!piece.getComponent<engine::Rigidbody>()) {
        auto* body = piece.addComponent<engine::Rigidbody>();
        body->setMass(kMass);
        if (impulse.sqrMagnitude() > 0) body->addForce(impulse, engine::ForceMode::Impulse);
    }
    engine::destroy(&piece, kRemoveSeconds);
}
