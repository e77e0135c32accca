#include "game/play/FinishGate.h"

#include "game/play/GameManager.h"
#include "platform/core/FieldTable.h"
#include "platform/physics/Collider.h"

void FinishGate::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    if (reached_ || !other.gameObject()->compareTag(tagToCheck)) return;
    GameManager* manager = GameManager::instance.get();
    if (!manager || manager->rideOver()) return; // a crashed ride does not finish
    reached_ = true;
    manager->isFinished = true;
    manager->levelComplete(); // ends the ride: the throttle lets go
    manager->isBrakebackward = true;
}

const engine::FieldTable& FinishGate::fields() const {
    static const auto table = engine::FieldTable::of<FinishGate>({engine::field("tagToCheck", &FinishGate::tagToCheck)},
                                                                &engine::Component::fields());
    return table;
}
