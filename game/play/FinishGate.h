#pragma once
// The level's finish line, on the object tagged "Complete": the rider passing
// through ends the ride once (the throttle lets go, the brake holds) and hands
// it to GameManager::levelComplete. The rider's own contact rules take this
// over when they come; until then the gate keeps a level finishable.
#include "platform/core/Component.h"

#include <string>

class FinishGate : public engine::Component {
public:
    std::string tagToCheck = "Player"; // the rider's collider

    /// The finish, for a collider tagged tagToCheck, once per attempt.
    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;

    const engine::FieldTable& fields() const override;

private:
    bool reached_ = false;
};
