/*
 * Hands the level's start object to the live GameManager when enabled, and lists `pos` by name in
 * its field table.
 */
#include "game/play/FirstPosInlevel.h"

#include "game/play/GameManager.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"

void FirstPosInlevel::onEnable() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) {
        engine::Log::warn("FirstPosInlevel on '", gameObject()->path(), "': no level play controller to tell; ignored");
        return;
    }
    // makeLevel checks this reference right after instantiating the level and refuses the level if
    // it is null.
    manager->playerbikepos = pos;
}

const engine::FieldTable& FirstPosInlevel::fields() const {
    static const auto table =
        engine::FieldTable::of<FirstPosInlevel>({engine::field("pos", &FirstPosInlevel::pos)}, &Component::fields());
    return table;
}
