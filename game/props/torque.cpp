/*
 * Drives a body's spin from one number, speed. start() finds the body and, unless isBack, sets its
 * constraints; fixedUpdate() then adds spin() on each physics step. A collision can end the spin
 * through stopAgainst() or add one punchKick(). Without a Rigidbody the torque calls are skipped,
 * though a touched "rigid" object is still knocked loose.
 */
#include "game/props/torque.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

const engine::FieldTable& torque::fields() const {
    static const auto table = engine::FieldTable::of<torque>(
        {
            engine::field("rigid", &torque::rigid),
            engine::field("speed", &torque::speed),
            engine::field("isRight", &torque::isRight),
            engine::field("isBack", &torque::isBack),
        },
        &engine::Component::fields());
    return table;
}

void torque::start() {
    rigid = gameObject()->getComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rigid.get();
    if (!body || isBack) return;
    body->setConstraints(isRight ? kRightConstraints : kForwardConstraints);
}

void torque::fixedUpdate() {
    if (engine::Rigidbody* body = rigid.get()) body->addTorque(spin(), engine::ForceMode::Acceleration);
}

void torque::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (other.compareTag("rigid")) {
        stopAgainst(other);
    } else if (other.compareTag("punch")) {
        const engine::Vector3 kick = punchKick();
        engine::Rigidbody* body = rigid.get();
        if (body && kick.sqrMagnitude() > 0) body->addTorque(kick, engine::ForceMode::Acceleration);
    }
}

// isBack is tested first and wins over isRight. With speed 3 the result is (0, 0, 3) for isBack,
// (-3, 0, 0) for isRight and (0, 0, -3) for neither.
engine::Vector3 torque::spin() const {
    if (isBack) return engine::Vector3::forward() * speed;
    return -((isRight ? engine::Vector3::right() : engine::Vector3::forward()) * speed);
}

engine::Vector3 torque::punchKick() const {
    if (speed == 0 || !std::isfinite(speed)) return engine::Vector3::zero();
    const engine::Rigidbody* body = rigid.get();
    // The raw kick is meant to overwhelm; anything past what the body can reach in one step only
    // risks an infinite value in the solver (speed x 1e14 overflows a float from about 3e24).
    const float limit = (body ? body->maxAngularVelocity() : 7.0f) / engine::Time::fixedDeltaTime();
    // Worked out in double, where even the largest float speed times 1e14 fits. With speed 3, a
    // top speed of 7 and a step of 0.02 s, raw is about -3e14 and limit 350, so the kick is (0,
    // -350, 0); a negative speed kicks upwards.
    const double raw = double(speed) * double(kPunchKick);
    const double clamped = std::clamp(raw, -double(limit), double(limit));
    return engine::Vector3::up() * float(clamped);
}

void torque::stopAgainst(engine::GameObject& other) {
    // Zero speed also makes spin() and later punch kicks zero, so the body is not driven again.
    speed = 0;
    if (engine::Rigidbody* body = rigid.get()) body->setAngularVelocity(engine::Vector3::zero());
    // The obstacle has knocked the object loose: it falls from here on.
    if (auto* mesh = other.getComponent<engine::MeshCollider>()) mesh->setConvex(true);
    if (!other.getComponent<engine::Rigidbody>()) other.addComponent<engine::Rigidbody>();
    // The new tag ends the match with "rigid", so a later touch does not come back here.
    other.setTag("Hurdle");
}
