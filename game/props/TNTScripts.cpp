/*
 * Burns a crate's fuse: update() sees isDestroy, sets lit_ and asks for Explode by name after
 * kFuseSeconds, and Explode puts a copy of blast in place before destroying the crate.
 */
#include "game/props/TNTScripts.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"

const engine::FieldTable& TNTScripts::fields() const {
    static const auto table = engine::FieldTable::of<TNTScripts>(
        {
            engine::field("isDestroy", &TNTScripts::isDestroy),
            engine::field("blast", &TNTScripts::blast),
        },
        &engine::Component::fields());
    return table;
}

const engine::MethodTable& TNTScripts::methods() const {
    // update() asks for the call by this string, so the two spellings must stay the same.
    static const auto table = engine::MethodTable::of<TNTScripts>({{"Explode", &TNTScripts::Explode}});
    return table;
}

void TNTScripts::update() {
    // Clearing isDestroy once lit_ is set does not stop the fuse.
    if (!isDestroy || lit_) return;
    lit_ = true;
    invoke("Explode", kFuseSeconds);
}

void TNTScripts::Explode() {
    if (engine::GameObject* effect = blast.get()) {
        // The blast is usually kept switched off beside the crate until it is needed.
        engine::instantiate(*effect, transform().position(), transform().rotation())->setActive(true);
    }
    engine::destroy(gameObject());
}
