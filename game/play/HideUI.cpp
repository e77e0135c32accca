#include "game/play/HideUI.h"

#include "platform/core/SceneManager.h"

void HideUI::onEnable() {
    if (subscription_ >= 0) return;
    engine::Ref<HideUI> self(this);
    subscription_ = engine::SceneManager::subscribeSceneLoaded([self](int) {
        if (HideUI* h = self.get()) h->objs.clear();
    });
}

void HideUI::onDisable() {
    if (subscription_ < 0) return;
    engine::SceneManager::unsubscribeSceneLoaded(subscription_);
    subscription_ = -1;
}
