#include "platform/ui/Button.h"

namespace engine {

void Button::pointerDown(const PointerEventData& event) {
    Selectable::pointerDown(event);
    onPointerDown.invoke();
}

void Button::pointerUp(const PointerEventData& event) {
    Selectable::pointerUp(event);
    onPointerUp.invoke();
}

void Button::pointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

} // namespace engine
