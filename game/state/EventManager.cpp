/*
 * Turns the exact name "credits" into the level's "Home" button, and only warns when no
 * GameManager is live.
 */
#include "game/state/EventManager.h"

#include "game/play/GameManager.h"
#include "platform/core/Log.h"

void EventManager::event(const std::string& eventName) {
    if (eventName != "credits") return;
    if (!GameManager::instance) {
        engine::Log::warn("EventManager: event 'credits' outside a level (no GameManager); ignored");
        return;
    }
    GameManager::instance->Buttonsargs("Home");
}
