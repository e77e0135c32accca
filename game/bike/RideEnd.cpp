/*
 * Both endings pass through close(), which sets BodyTrigger::finish and then tells the
 * GameManager, or marks RideLink's bare record when none is running. finish() and crash() apply
 * their effects only if close() returns true. reportFinish() and openFailPanel() are separate
 * later steps that do nothing without a manager.
 */
#include "game/bike/RideEnd.h"

#include "game/bike/BikeController.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/RideLink.h"
#include "game/play/GameManager.h"
#include "game/state/StoredKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

#include <limits>

namespace RideEnd {

namespace {
GameManager* live() { return GameManager::instance.get(); }

void play(const GameManager::SoundRef& sound) {
    if (engine::AudioSource* s = sound.get()) s->play();
}

/// Closes the gate for `how`; false when it was closed already.
bool close(GameManager::RideEnding how) {
    if (over()) return false;
    // Set before endRide is called, so over() is already true for any code that asks during that
    // call.
    BodyTrigger::finish = true;
    if (GameManager* gm = live()) return gm->endRide(how);
    RideLink::bare().isCompleted = true;
    return true;
}
} // namespace

bool over() {
    // The static flag alone is enough; otherwise a ride the manager itself counts as over also
    // keeps the gate shut.
    if (BodyTrigger::finish) return true;
    const GameManager* gm = live();
    return gm ? gm->rideOver() : RideLink::bare().isCompleted;
}

bool finish(engine::GameObject* finishObject) {
    if (!close(GameManager::RideEnding::Finish)) return false;
    if (GameManager* gm = live()) {
        gm->isBrakebackward = true;
        gm->isThrottleforward = false;
    }
    // A null at either level only leaves out the celebration; the sounds and the stored count
    // still follow.
    engine::GameObject* effects = finishObject ? finishObject->child(0) : nullptr;
    if (engine::GameObject* celebration = effects ? effects->child(0) : nullptr) celebration->setActive(true);
    if (GameManager* gm = live()) {
        play(gm->CompleteSound);
        play(gm->FireWorkSound);
        gm->isFinished = true;
    }
    const int finishes = engine::Prefs::getInt(StoredKeys::numberComplete, 0);
    // At the largest int the count stays put, since adding one would overflow.
    if (finishes < std::numeric_limits<int>::max()) engine::Prefs::setInt(StoredKeys::numberComplete, finishes + 1);
    return true;
}

bool crash() {
    if (!close(GameManager::RideEnding::Crash)) return false;
    // RideSounds and RiderPose read this static flag to start the crash sound and the ragdoll.
    BikeController::crashed = true;
    return true;
}

void reportFinish() {
    if (GameManager* gm = live()) gm->levelComplete();
}

void openFailPanel() {
    GameManager* gm = live();
    // The ending is tested when the panel is due, so a call made after a finish opens nothing.
    if (gm && gm->rideEnding == GameManager::RideEnding::Crash) {
        if (engine::GameObject* panel = gm->LevelFailedPanel.get()) panel->setActive(true);
    }
}

} // namespace RideEnd
