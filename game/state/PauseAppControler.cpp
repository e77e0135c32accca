#include "game/state/PauseAppControler.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace {
constexpr int kSplashScene = 0;
}

void PauseAppControler::awake() { engine::dontDestroyOnLoad(gameObject()); }

void PauseAppControler::onApplicationFocus(bool hasFocus) {
    isPaused = !hasFocus;
    if (!hasFocus) {
        isCheck = 1;
    } else if (isCheck == 1) {
        isCheck = 0;
        engine::SceneManager::loadScene(kSplashScene);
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
