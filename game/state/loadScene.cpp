/*
 * Waits LoadingTime seconds, then loads the active scene's index plus one; invoke names load by
 * text, matching its entry in methods.
 */
#include "game/state/loadScene.h"

#include "platform/core/SceneManager.h"

void loadScene::start() { invoke("load", LoadingTime); }

void loadScene::load() { engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + 1); }

const engine::MethodTable& loadScene::methods() const {
    static const auto table = engine::MethodTable::of<loadScene>({{"load", &loadScene::load}});
    return table;
}
