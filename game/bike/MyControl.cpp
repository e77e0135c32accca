/*
 * Contact with an object tagged "Complete" is passed to RideEnd::finish, and only if that call
 * wins are the two delayed calls scheduled.
 */
#include "game/bike/MyControl.h"

#include "game/bike/RideEnd.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void MyControl::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    engine::GameObject* target = other.gameObject();
    if (!target->compareTag("Complete") || !RideEnd::finish(target)) return;
    invoke("Complete", kReportSeconds);
    invoke("Stopbike", kStopbikeSeconds);
}

void MyControl::Complete() { RideEnd::reportFinish(); }

const engine::MethodTable& MyControl::methods() const {
    // The names must match the strings given to invoke in onTriggerEnter.
    static const auto table = engine::MethodTable::of<MyControl>({
        {"Complete", &MyControl::Complete},
        {"Stopbike", &MyControl::Stopbike},
    });
    return table;
}
