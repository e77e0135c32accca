#include "content/scenes/SceneList.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace content {

namespace {
// Scenes whose content is still to come: an empty root, so loads and the
// automation around them already work.
void buildPlaceholder(const char* rootName) { engine::GameObject::create(rootName); }
} // namespace

void registerGameScenes() {
    engine::SceneManager::addScene("Splash", [](engine::Scene&) { buildPlaceholder("Splash"); });
    engine::SceneManager::addScene("Menu", [](engine::Scene&) { buildPlaceholder("Menu"); });
    engine::SceneManager::addScene("Gameplay", [](engine::Scene&) { buildPlaceholder("Gameplay"); });
}

void applyStartRequest(const StartRequest&) {}

} // namespace content
