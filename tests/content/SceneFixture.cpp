/*
 * Puts the process-wide statics back to their starting state and registers three scenes, whose
 * order gives the build index load() takes. Layers and the level loader are set up there too,
 * ahead of any scene load. Tests then move time only through engine.tick, in steps of kFrame, so a
 * wait costs frames and not wall time.
 */
#include "SceneFixture.h"

#include "content/levels/LevelLibrary.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SceneList.h"
#include "game/bike/BikeController.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/sdk/TaskPool.h"

namespace content_test {

SceneFixture::SceneFixture() { prepareGameScenes(); }

void prepareGameScenes() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Device::reset();
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::resetStatics();
    content::configureLayers();
    content::LevelLibrary::registerLoader();
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Menu", content::buildMenuScene);
    engine::SceneManager::addScene("Gameplay", content::buildGameplayScene);
}

SceneFixture::~SceneFixture() { engine::TaskPool::shutdown(); }

void SceneFixture::load(int buildIndex) {
    engine::SceneManager::loadScene(buildIndex);
    engine.tick(kFrame);
}

void SceneFixture::run(float seconds) {
    // A frame runs while t is still below seconds, so 0.09 runs six (t = 0 to about 0.083), and
    // zero or less runs none.
    for (float t = 0; t < seconds; t += kFrame) engine.tick(kFrame);
}

BikeController* SceneFixture::bike() const {
    GameManager* manager = GameManager::instance.get();
    // A missing manager, no active bike and a bike hidden by itself or a parent all end in
    // nullptr, so callers test one value.
    engine::GameObject* active = manager ? manager->activeBike() : nullptr;
    return active && active->activeInHierarchy() ? active->getComponent<BikeController>() : nullptr;
}

} // namespace content_test
