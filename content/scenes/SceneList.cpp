#include "content/scenes/SceneList.h"

#include "content/scenes/MenuPlaceholderScene.h"
#include "content/scenes/SplashScene.h"
#include "content/scenes/TestTrackScene.h"
#include "game/state/MainMenu.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"

namespace content {

void configureLayers() {
    engine::Layers::define(kMotorcycleLayer, "Motorcycle");
    engine::Layers::define(kRagdollLayer, "Ragdoll");
    engine::Physics::ignoreLayerCollision(kMotorcycleLayer, kRagdollLayer, true);
}

void registerGameScenes() {
    engine::SceneManager::addScene("Splash", buildSplashScene);
    // Stand-ins until the real menu and gameplay scenes exist.
    engine::SceneManager::addScene("Menu", buildMenuPlaceholderScene);
    engine::SceneManager::addScene("Gameplay", buildTestTrackScene);
}

void applyStartRequest(const StartRequest& request) {
    if (request.level) MainMenu::CurrentLevel = *request.level;
    if (request.bike) MainMenu::CurrentBike = *request.bike;
}

} // namespace content
