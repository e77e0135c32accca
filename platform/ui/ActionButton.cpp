/*
 * Turns presses into at most one hold on an input action, kept as a token from Input until
 * release() hands it back.
 */
#include "platform/ui/ActionButton.h"

#include "platform/input/Input.h"

namespace engine {

void ActionButton::onDisable() {
    release();
    Selectable::onDisable();
}

void ActionButton::update() {
    Selectable::update();
    if (holding() && !isInteractable()) release();
}

void ActionButton::pointerDown(const PointerEventData& event) {
    Selectable::pointerDown(event);
    // A second finger finds the token already set and begins nothing, so a single endHold is
    // enough.
    if (!holding() && isInteractable()) hold_.token = Input::beginHold(action, value);
}

void ActionButton::pointerUp(const PointerEventData& event) {
    Selectable::pointerUp(event);
    if (!isPressed()) release();
}

void ActionButton::release() {
    if (!holding()) return;
    Input::endHold(hold_.token);
    hold_.token = 0;
}

} // namespace engine
