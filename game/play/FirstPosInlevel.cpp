#include "game/play/FirstPosInlevel.h"

#include "game/play/GameManager.h"
#include "platform/core/Log.h"

void FirstPosInlevel::onEnable() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) {
        engine::Log::warn("FirstPosInlevel on '", gameObject()->path(), "': no level play controller to tell; ignored");
        return;
    }
    manager->playerbikepos = pos;
}
