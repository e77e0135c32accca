/*
 * Turns its object by degreesPerSecond times the frame time, so the speed is the same at different
 * frame rates.
 */
#include "game/menu/Turntable.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

void Turntable::update() {
    const engine::Quaternion turn = engine::Quaternion::euler(0, degreesPerSecond * engine::Time::deltaTime(), 0);
    // The turn stands on the left, so a tilted object still spins about the vertical axis and not
    // its own.
    transform().setRotation(turn * transform().rotation());
}

const engine::FieldTable& Turntable::fields() const {
    static const auto table = engine::FieldTable::of<Turntable>(
        {engine::field("degreesPerSecond", &Turntable::degreesPerSecond)}, &Component::fields());
    return table;
}
