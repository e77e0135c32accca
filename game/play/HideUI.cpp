/*
 * Carries the interface choice from scene to scene on one named object. kept() finds or builds
 * that object, remember() writes the choice into it, and the scene-load subscription empties the
 * object list while leaving currentState alone.
 */
#include "game/play/HideUI.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace {
constexpr const char* kKeeperName = "HideUI";
}

const engine::FieldTable& HideUI::fields() const {
    static const auto table = engine::FieldTable::of<HideUI>(
        {engine::field("currentState", &HideUI::currentState), engine::field("objs", &HideUI::objs)}, &Component::fields());
    return table;
}

void HideUI::onEnable() {
    // A subscription number of zero or more means already listening, so a repeated enable adds no
    // second handler.
    if (subscription_ >= 0) return;
    // The handler holds a Ref and tests it on each load instead of capturing a bare pointer.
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

HideUI* HideUI::kept() {
    // The lookup goes by name, so the string must match the one given to create() below. A found
    // object without the component is passed over and a new keeper is made.
    if (engine::GameObject* keeper = engine::GameObject::find(kKeeperName)) {
        if (auto* h = keeper->getComponent<HideUI>()) return h;
    }
    engine::GameObject* keeper = engine::GameObject::create(kKeeperName);
    engine::dontDestroyOnLoad(keeper);
    return keeper->addComponent<HideUI>();
}

void HideUI::remember(bool shown, const std::vector<engine::Ref<engine::GameObject>>& hidden) {
    currentState = shown;
    if (shown) objs.clear();
    else objs = hidden;
}
