/*
 * Leaves a level for the menu and restores the level statics for a fresh run.
 */
#include "game/state/GameManager.h"

#include "game/state/SceneIndex.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

void GameManager::Buttonsargs(const std::string& btnName) {
    if (btnName == "Home") {
        // Statics outlive the scene, so the position and timer are cleared by hand before the
        // load; the other level statics keep their values.
        engine::Time::setTimeScale(1);
        lastPointPosition = engine::Vector3::zero();
        currentTimer = 0;
        engine::SceneManager::loadScene(SceneIndex::Menu);
    }
}

void GameManager::resetStatics() {
    instance.reset();
    currentTimer = 0;
    star = 3;
    isRespawn = false;
    lastPointPosition = engine::Vector3::zero();
    numberMainSound = 0;
    isFail = 0;
    isComplete = 0;
    isRewardPanelShown = false;
}
