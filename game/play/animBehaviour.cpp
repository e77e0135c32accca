/*
 * Runs one action when an animator state ends, chosen by the number set on the behaviour. The menu
 * and fail panel actions reach their objects through shared instances and skip whatever is absent.
 */
#include "game/play/animBehaviour.h"

#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace {
void weeklyReward() {
    MainMenu* menu = MainMenu::Instance.get();
    // The flag is static, so it outlives any one menu object; the buttons below are asked for on
    // each exit, whether or not the panel opened.
    if (!MainMenu::weeklyReward) {
        MainMenu::weeklyReward = true;
        if (engine::GameObject* panel = menu ? menu->weeklyRewardPanel.get() : nullptr) panel->setActive(true);
    }
    if (menu) menu->mainmenubuttons();
}

void plainFailView() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (engine::GameObject* panel = gm->LevelFailedPanel.get()) {
        if (engine::GameObject* offer = panel->child(1)) offer->setActive(false);
        if (engine::GameObject* plain = panel->child(0)) plain->setActive(true);
    }
    // This runs even when the fail panel or one of its children is absent.
    gm->cancel();
}
} // namespace

void animBehaviour::onStateExit(engine::Animator& animator, const std::string&) {
    switch (currentAnimation) {
    case WeeklyReward: return weeklyReward();
    case EndLaunch: MainMenu::isLaunch = false; return;
    case SwitchOff: animator.gameObject()->setActive(false); return;
    case PlainFailView: return plainFailView();
    default: return;
    }
}
