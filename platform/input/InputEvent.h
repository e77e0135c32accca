#pragma once
// One input event as a backend reports it (SDL event pump, scripted input).
// Backend-neutral: the SDL backend converts its events into these.
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

/// The mouse's pointer id; touches use their finger ids, 0 and up.
inline constexpr int kMousePointerId = -1;

enum class InputEventType {
    KeyDown,       // `key` pressed (repeats of a held key are ignored)
    KeyUp,         // `key` released
    PointerDown,   // mouse `button` or touch `pointerId` pressed at `position`
    PointerMove,   // mouse or touch moved to `position`
    PointerUp,     // mouse `button` or touch `pointerId` released at `position`
    PointerCancel, // touch taken away by the system (it ends as canceled)
    ReleaseAll,    // focus lost: every held key, button and touch lets go
    GamepadButtonDown, // controller `device` pressed `gamepadButton`
    GamepadButtonUp,   // and released it
    GamepadAxisMove,   // controller `device` moved `gamepadAxis` to `value`
    GamepadRemoved,    // controller `device` went away: its buttons and axes let go
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;
    int pointerId = kMousePointerId;
    int button = 0;   // mouse button: 0 left, 1 right, 2 middle
    Vector2 position; // screen pixels, origin at the bottom-left corner, +y up
    int device = 0;   // controller instance id
    GamepadButton gamepadButton = GamepadButton::A;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    float value = 0;  // axis deflection: sticks -1..1, triggers 0..1

    /// A press of key k.
    static InputEvent keyDown(KeyCode k) { return {InputEventType::KeyDown, k}; }
    /// A release of key k.
    static InputEvent keyUp(KeyCode k) { return {InputEventType::KeyUp, k}; }
    /// A pointer event of type t for finger `id` (or the mouse, with `button`) at `at` pixels.
    static InputEvent pointer(InputEventType t, int id, Vector2 at, int button = 0) {
        return {t, KeyCode::None, id, button, at};
    }
    /// Focus lost: everything held lets go.
    static InputEvent releaseAll() { return {InputEventType::ReleaseAll}; }
    /// Controller `device` pressed (or released) a button.
    static InputEvent gamepadButtonEvent(int device, GamepadButton b, bool down) {
        InputEvent e{down ? InputEventType::GamepadButtonDown : InputEventType::GamepadButtonUp};
        e.device = device;
        e.gamepadButton = b;
        return e;
    }
    /// Controller `device` moved an axis to `value` (sticks -1..1, triggers 0..1).
    static InputEvent gamepadAxisEvent(int device, GamepadAxis a, float value) {
        InputEvent e{InputEventType::GamepadAxisMove};
        e.device = device;
        e.gamepadAxis = a;
        e.value = value;
        return e;
    }
    /// Controller `device` was unplugged.
    static InputEvent gamepadRemoved(int device) {
        InputEvent e{InputEventType::GamepadRemoved};
        e.device = device;
        return e;
    }
};

} // namespace engine
