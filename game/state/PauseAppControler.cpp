/*
 * Loads a scene once after a trip to the background. Losing focus or pausing sets isCheck to 1,
 * and the first return callback clears it, so the second finds 0 and loads nothing.
 */
#include "game/state/PauseAppControler.h"

#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

void PauseAppControler::awake() { engine::dontDestroyOnLoad(gameObject()); }

void PauseAppControler::onApplicationFocus(bool hasFocus) {
    isPaused = !hasFocus;
    if (!hasFocus) {
        isCheck = 1;
    } else if (isCheck == 1) {
        isCheck = 0;
        engine::SceneManager::loadScene(SceneIndex::Splash);
    }
}

void PauseAppControler::onApplicationPause(bool pauseStatus) {
    isPaused = pauseStatus;
    if (pauseStatus) {
        isCheck = 1;
    } else if (isCheck == 1) {
        isCheck = 0;
        engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex());
    }
}
