/*
 * Sorts what the bike box touches by tag and starts the matching effect: a delayed break, an
 * upward push or a sound. Other tags are ignored.
 */
#include "game/props/CarBoxCheckDown.h"

#include "game/props/BikePush.h"
#include "game/props/Breakable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void CarBoxCheckDown::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    engine::GameObject& object = *other.gameObject();
    if (object.compareTag(Breakable::kTag)) {
        startCoroutine(breakLater(&object));
    } else if (object.compareTag("jumpingBall")) {
        // BikePush shares one contact between rules: if the ball's own script has already given
        // 100000 N, this call adds only the remaining 100000 N.
        if (engine::Rigidbody* bike = BikePush::bikeBodyOf(*gameObject())) BikePush::up(*bike, object, kBallForce);
    } else if (object.compareTag("SoundActivate")) {
        auto* sound = object.getComponent<engine::AudioSource>();
        if (sound && sound->clip()) sound->play();
    }
}

engine::Routine CarBoxCheckDown::breakLater(engine::Ref<engine::GameObject> piece) {
    // The reference is held across this wait, so it has to be resolved again afterwards.
    co_await engine::Wait::seconds(kBreakDelay);
    // The piece may have gone meanwhile (an earlier removal request).
    if (engine::GameObject* target = piece.get()) Breakable::knockLoose(*target);
}
