/*
 * Turns a solid hit on the bike into the end of the ride. onCollisionEnter() filters out contacts
 * that do not count, asks RideEnd whether this one ends the ride, and only then restores the bike
 * and rider contact and starts the wait in Failgame() that leads to the fail panel.
 */
#include "game/bike/player.h"

#include "game/bike/BodyTrigger.h"
#include "game/bike/RideEnd.h"
#include "game/play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

void player::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (!other || collision.wheelProbe || other->compareTag("punch")) return;
    const int motorcycle = engine::Layers::nameToLayer("Motorcycle");
    const int ragdoll = engine::Layers::nameToLayer("Ragdoll");
    if (other->layer() == motorcycle || other->layer() == ragdoll) return;
    // A refused crash stops here, before the coroutine starts, so it opens no second fail panel.
    if (!RideEnd::crash()) return;
    engine::Log::info("player: crashed into \"", other->name(), "\"");
    // The falling rider hits the bike again (the bike's start kept them apart).
    if (motorcycle >= 0 && ragdoll >= 0) engine::Physics::ignoreLayerCollision(motorcycle, ragdoll, false);
    startCoroutine(Failgame());
}

void player::Fail() {
    if (GameManager* gm = GameManager::instance.get()) gm->levelFailed();
}

engine::Routine player::Failgame() {
    co_await engine::Wait::seconds(BodyTrigger::kHandOverSeconds);
    RideEnd::openFailPanel();
}

// Lets Fail be looked up by its name.
const engine::MethodTable& player::methods() const {
    static const auto table = engine::MethodTable::of<player>({{"Fail", &player::Fail}});
    return table;
}
