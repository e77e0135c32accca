/*
 * Each call looks up GameManager::instance afresh and works on it, or on the bare record when it
 * is null. Nothing is copied between the two, so state set in one is not seen once calls go to the
 * other. The setters and the jump use the manager's own methods, while the clear and release calls
 * write its fields directly.
 */
#include "game/bike/RideLink.h"

#include "game/play/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace RideLink {

namespace {
// As a worked case, 100000 N over a 0.02 s step is 2000 N s, which gives a 200 kg body 10 m/s
// upwards.
constexpr float kJumpForce = 10000.0f * 10.0f; // N, for the one step after the press, as the level's jump
GameManager* live() { return GameManager::instance.get(); }
} // namespace

BareRide& bare() {
    // One record for the whole program, built on the first call; its flags and counters last until
    // someone resets them.
    static BareRide record;
    return record;
}

RideFlags flags() {
    // The values fill RideFlags by position, so their order must follow its members.
    if (GameManager* gm = live())
        return {gm->isThrottleforward, gm->isNitro, gm->isBrakebackward, gm->isleftside, gm->isRightside};
    return bare().flags;
}

void setThrottle(bool on) {
    // The return ends the setter here, so the bare flag stays untouched while a manager runs; the
    // other setters work the same way.
    if (GameManager* gm = live()) return gm->isThrottledefine(on);
    bare().flags.throttle = on;
}
void setNitro(bool on) {
    if (GameManager* gm = live()) return gm->isNitrodefine(on);
    bare().flags.nitro = on;
}
void setBrake(bool on) {
    if (GameManager* gm = live()) return gm->isbrakedefine(on);
    bare().flags.brake = on;
}
void setLeft(bool on) {
    if (GameManager* gm = live()) return gm->isLeftdefine(on);
    bare().flags.left = on;
}
void setRight(bool on) {
    if (GameManager* gm = live()) return gm->isrightdefine(on);
    bare().flags.right = on;
}

void jump() {
    if (GameManager* gm = live()) return gm->jump();
    BareRide& r = bare();
    // The flag stays set until clearJump(), so a second press before that adds no push.
    if (r.isJump) return;
    r.isJump = true;
    if (r.body) r.body->addForce({0, kJumpForce, 0}, engine::ForceMode::Force);
}

bool isCompleted() {
    GameManager* gm = live();
    return gm ? gm->isCompleted : bare().isCompleted;
}
bool isJump() {
    GameManager* gm = live();
    return gm ? gm->isJump : bare().isJump;
}
// The conditional yields the chosen field itself, not a copy, so the assignment clears it in
// place.
void clearJump() { (live() ? live()->isJump : bare().isJump) = false; }
void releaseLeft() { (live() ? live()->isleftside : bare().flags.left) = false; }
void releaseRight() { (live() ? live()->isRightside : bare().flags.right) = false; }

void countFlip(bool back) {
    GameManager* gm = live();
    if (!gm) {
        ++(back ? bare().back_flips : bare().front_flips);
        return;
    }
    ++(back ? gm->back_flips : gm->front_flips);
    if (gm->flipAnimFx) gm->initAnimFx(gm->flipAnimFx.get());
}
int frontFlips() { return live() ? live()->front_flips : bare().front_flips; }
int backFlips() { return live() ? live()->back_flips : bare().back_flips; }

engine::Rigidbody* bikeBody() { return live() ? live()->bikeBody() : bare().body.get(); }
// The bare record has no slider or finish object, so callers must expect nullptr without a
// manager.
engine::Slider* progressSlider() { return live() ? live()->playerDirection.get() : nullptr; }
engine::GameObject* finish() { return live() ? live()->complete.get() : nullptr; }

} // namespace RideLink
