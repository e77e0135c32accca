#include "content/scenes/SceneList.h"

#include "content/levels/LevelLibrary.h"
#include "content/scenes/MenuPlaceholderScene.h"
#include "content/scenes/SplashScene.h"
#include "content/scenes/TestTrackScene.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"

namespace content {

void configureLayers() {
    engine::Layers::define(kMotorcycleLayer, "Motorcycle");
    engine::Layers::define(kRagdollLayer, "Ragdoll");
    engine::Physics::ignoreLayerCollision(kMotorcycleLayer, kRagdollLayer, true);
}

namespace {
void addAt(int buildIndex, const char* name, engine::SceneBuilder builder) {
    const int added = engine::SceneManager::addScene(name, std::move(builder));
    if (added != buildIndex) {
        engine::Log::error("scene list: '", name, "' landed at build index ", added, ", not ", buildIndex,
                           " (scenes were registered before the game's)");
    }
}
} // namespace

void registerGameScenes() {
    LevelLibrary::registerLoader();
    addAt(SceneIndex::Splash, "Splash", buildSplashScene);
    // Stand-ins until the real menu and gameplay scenes exist.
    addAt(SceneIndex::Menu, "Menu", buildMenuPlaceholderScene);
    addAt(SceneIndex::Gameplay, "Gameplay", buildTestTrackScene);
}

void applyStartRequest(const StartRequest& request) {
    if (request.level) MainMenu::CurrentLevel = *request.level;
    if (request.bike) MainMenu::CurrentBike = *request.bike;
}

} // namespace content
