/*
 * Drives one animator flag from a frame countdown: when it runs out, the flag goes up, a routine
 * is started to lower it, and the countdown is refilled.
 */
#include "game/props/MoasavrRun.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Time.h"

const engine::FieldTable& MoasavrRun::fields() const {
    static const auto table = engine::FieldTable::of<MoasavrRun>(
        {
            engine::field("anim1", &MoasavrRun::anim1),
            engine::field("anim2", &MoasavrRun::anim2),
            engine::field("jumpTime", &MoasavrRun::jumpTime),
            engine::field("isLoadJump", &MoasavrRun::isLoadJump),
        },
        &engine::Component::fields());
    return table;
}

void MoasavrRun::start() { setJump(false); }

void MoasavrRun::update() {
    jumpTime -= engine::Time::deltaTime();
    if (jumpTime > 0) return;
    setJump(true);
    startCoroutine(land());
    // The overshoot is dropped: a countdown that ends at -0.02 restarts at 10, not 9.98.
    jumpTime = kJumpEvery;
}

void MoasavrRun::setJump(bool jumping) const {
    if (engine::Animator* animator = anim1.get()) animator->setBool("isJump", jumping);
}

engine::Routine MoasavrRun::land() {
    // This wait must stay shorter than kJumpEvery, or a landing would cut into the following jump.
    co_await engine::Wait::seconds(kJumpSeconds);
    setJump(false);
}
