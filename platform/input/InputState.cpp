/*
 * Turns a queue of input events into per-frame state. Events may be queued from other threads;
 * beginFrame() clears the last frame's flags, takes the queue and applies it in order. Each apply
 * step returns false when its key, pointer or button has already changed this frame, and that
 * event and later ones of the same entity then go back to the front of the queue. A press and its
 * release thus show in separate frames.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Differs from the mouse's id (-1) and from finger ids (0 and up), so findTouch() finds nothing
// for it.
constexpr int kNoTouch = -2;
enum EntityKind { kKeyEntity, kPointerEntity, kGamepadEntity };

// One id per thing that changes state: a key, the mouse or a finger, a controller's button
// (a controller's axes and its removal count as the whole controller).
InputState::Entity entityOf(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::KeyDown:
    // Press and release share one id, which is what makes a release wait behind its own press.
    case InputEventType::KeyUp: return {kKeyEntity, 0, static_cast<int>(e.key)};
    case InputEventType::GamepadButtonDown:
    case InputEventType::GamepadButtonUp: return {kGamepadEntity, e.device, static_cast<int>(e.gamepadButton)};
    case InputEventType::GamepadAxisMove:
    // -1 is no button number, so axis moves don't hold up buttons. An axis move that follows a
    // postponed removal waits behind it.
    case InputEventType::GamepadRemoved: return {kGamepadEntity, e.device, -1};
    // All mouse buttons share the mouse's pointer id, so left and right pressed in the same frame
    // show in two successive frames.
    default: return {kPointerEntity, 0, e.pointerId};
    }
}

float clampAxis(GamepadAxis axis, float value) {
    return std::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

bool isOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

} // namespace

void InputState::queue(const InputEvent& event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void InputState::beginFrame() {
    // Ended touches were kept for one frame so that readers could see the end; now they go.
    std::erase_if(touches, [](const Touch& t) { return isOver(t.phase); });
    // Fingers still down aren't promoted when the primary one leaves; the next new touch becomes
    // primary.
    if (!findTouch(primaryTouch)) primaryTouch = kNoTouch;
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    down.reset();
    up.reset();
    buttonDown.fill(false);
    buttonUp.fill(false);
    mouseDelta = Vector2::zero();
    for (auto& [id, pad] : gamepads) {
        pad.down.reset();
        pad.up.reset();
    }
    controllerLost = false;

    std::deque<InputEvent> events;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping keeps the lock short, so backends can go on queueing while the events are
        // applied.
        events.swap(queue_);
    }
    // `changed` holds what has switched state this frame, `blocked` what has an event waiting. For
    // down, up, down of one key, the first is applied, the second is refused and blocks the key,
    // and the third follows it; they show over three frames.
    std::set<Entity> changed;
    std::set<Entity> blocked;
    bool blockAll = false;
    std::deque<InputEvent> later;
    for (const InputEvent& e : events) {
        const Entity entity = entityOf(e);
        if (blockAll || blocked.count(entity)) {
            later.push_back(e);
        } else if (e.type == InputEventType::ReleaseAll) {
            // Lets go of everything at once, so it waits for a frame in which nothing changed before it.
            if (!changed.empty()) {
                later.push_back(e);
                blockAll = true;
                continue;
            }
            releaseAll();
            // Later events must not overtake the release, or a key pressed after focus returned
            // would lose its order.
            blockAll = true; // everything changed: the rest waits for the next frame
        } else if (!apply(e, changed)) {
            later.push_back(e);
            blocked.insert(entity);
        }
    }
    std::lock_guard lock(queueMutex_);
    // Postponed events go ahead of those that arrived during the loop, which keeps the order of
    // arrival.
    later.insert(later.end(), queue_.begin(), queue_.end());
    queue_.swap(later);
}

// True means the event is dealt with, even if it was ignored; false asks beginFrame() to keep it
// for the next frame.
bool InputState::apply(const InputEvent& e, std::set<Entity>& changed) {
    switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: return applyKey(e, changed);
    case InputEventType::ReleaseAll: return true;
    case InputEventType::GamepadButtonDown:
    case InputEventType::GamepadButtonUp: return applyGamepadButton(e, changed);
    case InputEventType::GamepadRemoved: return applyGamepadRemoved(e, changed);
    case InputEventType::GamepadAxisMove: applyGamepadAxis(e); return true;
    default: return e.pointerId == kMousePointerId ? applyMouse(e, changed) : applyTouch(e, changed);
    }
}

bool InputState::applyKey(const InputEvent& e, std::set<Entity>& changed) {
    auto k = static_cast<size_t>(e.key);
    if (e.key == KeyCode::None || k >= kKeyCodeCount) return true;
    bool pressing = e.type == InputEventType::KeyDown;
    if (held[k] == pressing) return true; // a repeat, or a release of a key that is not held
    // Tested after the repeat check, so an event without effect neither uses up the key's one
    // change nor gets postponed.
    if (!changed.insert(entityOf(e)).second) return false;
    held[k] = pressing;
    (pressing ? down : up)[k] = true;
    if (pressing) deviceInUse = InputDevice::Keyboard;
    return true;
}

bool InputState::applyMouse(const InputEvent& e, std::set<Entity>& changed) {
    if (e.type == InputEventType::PointerMove) {
        // Moves add up and don't count as a change, so any number fit in one frame: from x 10 to
        // 14 to 20 gives a delta of 10.
        mouseDelta += e.position - mousePosition;
        mousePosition = e.position;
        return true;
    }
    if (e.button < 0 || e.button >= kMouseButtons) return true;
    auto b = static_cast<size_t>(e.button);
    bool pressing = e.type == InputEventType::PointerDown;
    if (buttonHeld[b] == pressing) return true;
    // Refused before the position is touched, so a postponed click moves the pointer only in the
    // frame where it takes effect.
    if (!changed.insert(entityOf(e)).second) return false;
    mouseDelta += e.position - mousePosition;
    mousePosition = e.position;
    buttonHeld[b] = pressing;
    (pressing ? buttonDown : buttonUp)[b] = true;
    if (pressing) deviceInUse = InputDevice::Pointer;
    return true;
}

bool InputState::applyTouch(const InputEvent& e, std::set<Entity>& changed) {
    Touch* t = findTouch(e.pointerId);
    if (e.type == InputEventType::PointerDown) {
        if (t && !isOver(t->phase)) return true; // already down
        // A finger that lifted this frame must wait to come down again; its ended entry is erased
        // by then, so an id is listed once.
        if (!changed.insert(entityOf(e)).second) return false;
        touches.push_back({e.pointerId, e.position, Vector2::zero(), TouchPhase::Began});
        deviceInUse = InputDevice::Pointer;
        if (primaryTouch == kNoTouch) primaryTouch = e.pointerId;
        return true;
    }
    if (!t || isOver(t->phase)) return true; // no such touch down: nothing to move or end
    // Moves are exempt from the limit, but a press and its end can't share a frame.
    if (e.type != InputEventType::PointerMove && !changed.insert(entityOf(e)).second) return false;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    if (e.type == InputEventType::PointerUp) t->phase = TouchPhase::Ended;
    else if (e.type == InputEventType::PointerCancel) t->phase = TouchPhase::Canceled;
    else if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    return true;
}

bool InputState::applyGamepadButton(const InputEvent& e, std::set<Entity>& changed) {
    auto b = static_cast<size_t>(e.gamepadButton);
    if (b >= kGamepadButtonCount) return true;
    // Creates the controller's entry on its first valid button event; no connect event is needed.
    GamepadState& pad = gamepads[e.device];
    const bool pressing = e.type == InputEventType::GamepadButtonDown;
    if (pad.held[b] == pressing) return true;
    if (!changed.insert(entityOf(e)).second) return false;
    pad.held[b] = pressing;
    (pressing ? pad.down : pad.up)[b] = true;
    if (pressing) deviceInUse = InputDevice::Controller;
    return true;
}

bool InputState::applyGamepadRemoved(const InputEvent& e, const std::set<Entity>& changed) {
    auto it = gamepads.find(e.device);
    if (it == gamepads.end()) return true;
    // Like losing focus for one controller: it waits for a frame in which none of its buttons changed.
    for (const Entity& c : changed) {
        // Any button of this device that already switched postpones the removal, because the
        // assignment to pad.up below would overwrite its flag.
        if (std::get<0>(c) == kGamepadEntity && std::get<1>(c) == e.device) return false;
    }
    controllerLost = true;
    GamepadState& pad = it->second;
    pad.up = pad.held;
    // The entry itself stays in the map, so the up flags can be read this frame.
    pad.held.reset();
    pad.axes.fill(0);
    return true;
}

void InputState::applyGamepadAxis(const InputEvent& e) {
    auto a = static_cast<size_t>(e.gamepadAxis);
    if (a >= kGamepadAxisCount) return;
    gamepads[e.device].axes[a] = clampAxis(e.gamepadAxis, e.value); // the frame's last value stands
    // Half way is a push: a stick resting a little off centre is not the player picking up the pad.
    constexpr float kPushed = 0.5f;
    // Uses the stored, clamped value, and either direction counts: -0.5 is a push, 0.4 is not.
    if (std::fabs(gamepads[e.device].axes[a]) >= kPushed) deviceInUse = InputDevice::Controller;
}

void InputState::releaseAll() {
    // Overwriting is fine for keys: beginFrame() calls this only while `changed` is empty, so no
    // key has gone up yet this frame.
    up = held;
    held.reset();
    for (int b = 0; b < kMouseButtons; ++b) {
        if (buttonHeld[static_cast<size_t>(b)]) buttonUp[static_cast<size_t>(b)] = true;
    }
    buttonHeld.fill(false);
    for (Touch& t : touches) {
        // Touches that are already over keep their phase; the others end as canceled and are
        // erased next frame.
        if (!isOver(t.phase)) t.phase = TouchPhase::Canceled;
    }
    for (auto& [id, pad] : gamepads) {
        pad.up = pad.held;
        pad.held.reset();
        pad.axes.fill(0);
    }
}

Touch* InputState::findTouch(int id) {
    for (Touch& t : touches) {
        // The pointer is valid only until `touches` next grows or shrinks.
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

} // namespace engine
