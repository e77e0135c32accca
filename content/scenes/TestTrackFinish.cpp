/*
 * Ends the run on the rider's first crossing: stops the ride, shows and logs the time, then waits
 * in a coroutine before loading the menu.
 */
#include "content/scenes/TestTrackFinish.h"

#include "content/scenes/TestTrackHud.h"
#include "content/scenes/TestTrackRider.h"
#include "game/state/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace content {

void TestTrackFinish::onTriggerEnter(engine::Collider& other, engine::Collider&) {
    TestTrackRider* who = rider.get();
    // The bike has several colliders on one rigidbody, so the test compares the body's object with
    // the rider's; fired_ then drops the colliders that enter later.
    if (fired_ || !who || !other.attachedRigidbody() || other.attachedRigidbody()->gameObject() != who->gameObject()) return;
    fired_ = 1;
    who->finish();
    if (hud) hud->showFinish(who->elapsed());
    engine::Log::info("test track: finished in ", TestTrackHud::rideTime(who->elapsed()));
    startCoroutine(returnToMenu());
}

engine::Routine TestTrackFinish::returnToMenu() {
    co_await engine::Wait::seconds(kReturnDelay);
    engine::SceneManager::loadScene(SceneIndex::Menu);
}

} // namespace content
