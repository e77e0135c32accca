/*
 * Adds click, down and up events to Selectable and lists them in a field table, built once, that
 * continues with Selectable's own.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"

namespace engine {

const FieldTable& Button::fields() const {
    static const auto table = FieldTable::of<Button>(
        {
            field("onClick", &Button::onClick),
            field("onPointerDown", &Button::onPointerDown),
            field("onPointerUp", &Button::onPointerUp),
        },
        &Selectable::fields());
    return table;
}

void Button::pointerDown(const PointerEventData& event) {
    Selectable::pointerDown(event);
    onPointerDown.invoke();
}

void Button::pointerUp(const PointerEventData& event) {
    Selectable::pointerUp(event);
    onPointerUp.invoke();
}

// Only the click depends on isInteractable(); the down and up events are invoked either way.
void Button::pointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

} // namespace engine
