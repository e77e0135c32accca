#include "game/play/FinishGate.h"

#include "game/bike/RideEnd.h"
#include "game/play/GameManager.h"
#include "platform/core/FieldTable.h"
#include "platform/physics/Collider.h"

void FinishGate::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    if (reached_ || !other.gameObject()->compareTag(tagToCheck)) return;
    GameManager* manager = GameManager::instance.get();
    if (!manager || manager->rideEnding == GameManager::RideEnding::Crash) return; // a crashed ride does not finish
    reached_ = true;
    // The whole finish once, whoever saw it first: the rider's contact rules may have, in this very step.
    RideEnd::finish(gameObject());
    manager->isFinished = true;
    manager->levelComplete(); // ends the ride: the throttle lets go
    manager->isBrakebackward = true;
}

const engine::FieldTable& FinishGate::fields() const {
    static const auto table = engine::FieldTable::of<FinishGate>({engine::field("tagToCheck", &FinishGate::tagToCheck)},
                                                                &engine::Component::fields());
    return table;
}
