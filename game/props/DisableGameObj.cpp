/*
 * Counts down while the object is active and then deactivates it. Enabling the object refills the
 * countdown, so a value stored in isTime beforehand has no effect.
 */
#include "game/props/DisableGameObj.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

const engine::FieldTable& DisableGameObj::fields() const {
    static const auto table = engine::FieldTable::of<DisableGameObj>(
        {
            engine::field("oldTime", &DisableGameObj::oldTime),
            engine::field("isTime", &DisableGameObj::isTime),
        },
        &engine::Component::fields());
    return table;
}

void DisableGameObj::onEnable() { isTime = oldTime; }

void DisableGameObj::update() {
    isTime -= engine::Time::deltaTime();
    // With oldTime at zero or below, the object is hidden on its first update after being shown.
    if (isTime <= 0) gameObject()->setActive(false);
}
