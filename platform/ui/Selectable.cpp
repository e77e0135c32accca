/*
 * Tracks how many pointers hold a widget and shows its state as a tint on the target graphic.
 * Pointer calls, the interactable flag and enabling or disabling all end in refreshTint, which
 * derives the colour afresh from the current state. Subclasses that override a pointer method must
 * call the base version to keep the press count right.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFieldCodecs.h"

namespace engine {

const FieldTable& Selectable::fields() const {
    static const auto table = FieldTable::of<Selectable>(
        {
            field("targetGraphic", &Selectable::targetGraphic),
            field<Selectable, Color>(
                "normalColor", [](const Selectable& s) { return s.colors.normal; },
                [](Selectable& s, const Color& c) { s.colors.normal = c; }),
            field<Selectable, Color>(
                "pressedColor", [](const Selectable& s) { return s.colors.pressed; },
                [](Selectable& s, const Color& c) { s.colors.pressed = c; }),
            field<Selectable, Color>(
                "disabledColor", [](const Selectable& s) { return s.colors.disabled; },
                [](Selectable& s, const Color& c) { s.colors.disabled = c; }),
            field("interactable", &Selectable::interactable, &Selectable::setInteractable),
        },
        &Component::fields());
    return table;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

void Selectable::onEnable() {
    refreshTint();
}

void Selectable::onDisable() {
    // Pointers still down are forgotten here; their later pointerUp finds a count of zero and
    // leaves it there.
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
    // The widget's own flag and state come first, so the walk up the hierarchy is skipped when
    // they already say no.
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
    // Disabled is tested before pressed, so a held widget that gets locked shows the disabled
    // colour at once, while its press count stays.
    if (!isInteractable()) graphic->setTint(colors.disabled);
    else if (isPressed()) graphic->setTint(colors.pressed);
    else graphic->setTint(colors.normal);
}

} // namespace engine
