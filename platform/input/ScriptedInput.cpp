/*
 * Wraps each scripted action in an InputEvent and queues it, keeping no state of its own; a tap
 * queues both halves at once and leaves their spacing to Input.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/input/Input.h"

namespace engine {

void ScriptedInput::send(const InputEvent& event) { Input::queueEvent(event); }

void ScriptedInput::keyDown(KeyCode key) { Input::queueEvent(InputEvent::keyDown(key)); }

void ScriptedInput::keyUp(KeyCode key) { Input::queueEvent(InputEvent::keyUp(key)); }

void ScriptedInput::keyTap(KeyCode key) {
    keyDown(key);
    keyUp(key); // held back to the next frame by the one-change-per-frame rule
}

void ScriptedInput::pointerDown(int id, Vector2 position) {
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerDown, id, position));
}

void ScriptedInput::pointerMove(int id, Vector2 position) {
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerMove, id, position));
}

void ScriptedInput::pointerUp(int id, Vector2 position) {
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerUp, id, position));
}

void ScriptedInput::pointerTap(int id, Vector2 position) {
    // Both events carry the same pointer id, so the lift waits for the frame after the press, as
    // in keyTap.
    pointerDown(id, position);
    pointerUp(id, position);
}

} // namespace engine
