/*
 * Spins its object by adding to a stored yaw each frame.
 */
#include "game/menu/Rotate.h"

#include "platform/core/FieldTable.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

// Starts from the object's placed rotation, replacing any angle a template gave.
void Rotate::start() { angle = transform().rotation().eulerAngles(); }

void Rotate::update() {
    // Scaled by frame time: 0.02 s adds 2 degrees.
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().setRotation(engine::Quaternion::euler(angle));
}

const engine::FieldTable& Rotate::fields() const {
    static const auto table = engine::FieldTable::of<Rotate>({engine::field("angle", &Rotate::angle)}, &Component::fields());
    return table;
}
