#pragma once
// The level's finish line, on the object tagged "Complete": the rider passing
// through ends the ride once (RideEnd::finish: the brake holds, the finish
// sounds and celebration, one more finished level) and hands it to
// GameManager::levelComplete at once. The rider's own contact rules
// (BodyTrigger) see the same line and report it again after 4 s, which the
// result ignores; a ride that crashed first does not finish.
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
