#include "content/scenes/SceneList.h"

#include "content/levels/LevelLibrary.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SplashScene.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/RideStateDump.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace content {

void configureLayers() {
    engine::Layers::define(kMotorcycleLayer, "Motorcycle");
    engine::Layers::define(kRagdollLayer, "Ragdoll");
    engine::Physics::ignoreLayerCollision(kMotorcycleLayer, kRagdollLayer, true);
    // A ragdoll's limbs pass through each other: in the riding pose they start overlapping, and
    // the joints' limits already keep a body from folding through itself.
    engine::Physics::ignoreLayerCollision(kRagdollLayer, kRagdollLayer, true);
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
    addAt(SceneIndex::Menu, "Menu", buildMenuScene);
    addAt(SceneIndex::Gameplay, "Gameplay", buildGameplayScene);
    RideStateDump::registerSection();
}

void applyStartRequest(const StartRequest& request) {
    if (request.level) MainMenu::CurrentLevel = *request.level;
    if (request.bike) MainMenu::CurrentBike = *request.bike;
    if (request.scene == SceneIndex::Gameplay && !request.level && MainMenu::CurrentLevel < 1) MainMenu::CurrentLevel = 1;
    // Every start says whether the gallery stands in for a level, so a process that starts one
    // game after another (a run of replays, the ride bot's tries) rides level 1 itself after a
    // gallery ride.
    LevelLibrary::rideGalleryAs(request.gallery ? std::max(MainMenu::CurrentLevel, 1) : 0);
}

} // namespace content
