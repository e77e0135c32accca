#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : Component(other), targetGraphic(other.targetGraphic), colors(other.colors), interactable_(other.interactable_) {}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

void Selectable::onEnable() {
    refreshTint();
}

void Selectable::onDisable() {
    pressCount_ = 0;
    refreshTint();
}

void Selectable::update() {
    refreshTint();  // canvas groups above may have changed
}

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    refreshTint();
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(*gameObject());
}

void Selectable::pointerDown(const PointerEventData&) {
    ++pressCount_;
    refreshTint();
}

void Selectable::pointerMove(const PointerEventData&) {}

void Selectable::pointerUp(const PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
    refreshTint();
}

void Selectable::pointerClick(const PointerEventData&) {}

void Selectable::refreshTint() {
    if (!targetGraphic && gameObject()) targetGraphic = gameObject()->getComponent<Graphic>();  // added after us
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    if (!isInteractable()) graphic->setTint(colors.disabled);
    else if (isPressed()) graphic->setTint(colors.pressed);
    else graphic->setTint(colors.normal);
}

} // namespace engine
