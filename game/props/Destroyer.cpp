/*
 * Schedules its object's removal at start by invoking a method by name, which the method table
 * exposes. The flag is read only then, so setting it later schedules nothing.
 */
#include "game/props/Destroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"

const engine::FieldTable& Destroyer::fields() const {
    static const auto table = engine::FieldTable::of<Destroyer>(
        {
            engine::field("isDestructable", &Destroyer::isDestructable),
            engine::field("DestroyAfter", &Destroyer::DestroyAfter),
        },
        &engine::Component::fields());
    return table;
}

const engine::MethodTable& Destroyer::methods() const {
    // The name listed here has to stay the same as the string start() passes to invoke.
    static const auto table = engine::MethodTable::of<Destroyer>({{"Destruct", &Destroyer::Destruct}});
    return table;
}

void Destroyer::start() {
    if (isDestructable) invoke("Destruct", DestroyAfter);
}

void Destroyer::Destruct() { engine::destroy(gameObject()); }
