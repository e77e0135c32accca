#include "content/scenes/SceneList.h"

#include "content/scenes/SplashScene.h"
#include "game/state/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace content {

namespace {
// Scenes whose content is still to come: an empty root, so loads and the
// automation around them already work.
void buildPlaceholder(const char* rootName) { engine::GameObject::create(rootName); }
} // namespace

void registerGameScenes() {
    engine::SceneManager::addScene("Splash", buildSplashScene);
    engine::SceneManager::addScene("Menu", [](engine::Scene&) { buildPlaceholder("Menu"); });
    engine::SceneManager::addScene("Gameplay", [](engine::Scene&) { buildPlaceholder("Gameplay"); });
}

void applyStartRequest(const StartRequest& request) {
    if (request.level) MainMenu::CurrentLevel = *request.level;
    if (request.bike) MainMenu::CurrentBike = *request.bike;
}

} // namespace content
