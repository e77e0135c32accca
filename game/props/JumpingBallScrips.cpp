/*
 * Answers a hit from a "player" part by pushing the body GameManager gives for the bike, not the
 * part that struck; without a manager or body nothing happens.
 */
#include "game/props/JumpingBallScrips.h"

#include "game/play/GameManager.h"
#include "game/props/BikePush.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

void JumpingBallScrips::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject->compareTag("player")) return;
    GameManager* manager = GameManager::instance.get();
    if (engine::Rigidbody* bike = manager ? manager->bikeBody() : nullptr) BikePush::up(*bike, *gameObject(), kForce);
}
