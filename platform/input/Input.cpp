/*
 * Answers the game's input queries from one shared InputState, the bindings in use and a list of
 * event listeners. A queued event goes to the state and, while anyone listens, to a second list
 * that beginFrame() hands to the listeners before the state applies its own queue. Key, button and
 * touch queries read the applied state, while action values are computed from it on each call.
 * Action edges compare that live value with a snapshot beginFrame() takes, so it must run once per
 * frame, before the reads.
 */
#include "platform/input/Input.h"

#include "platform/input/InputState.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace engine {
namespace {

// Created on first use. reset() replaces the object, so a reference taken from state() or
// touches() must not be kept across it.
std::unique_ptr<InputState>& holder() {
    static std::unique_ptr<InputState> s = std::make_unique<InputState>();
    return s;
}

InputState& state() { return *holder(); }

// Events that arrived since the last beginFrame, kept only while a tap listens.
struct EventTap {
    // Guards the fields below, since events may be queued from another thread while listeners come
    // and go.
    std::mutex mutex;
    std::function<void(const InputEvent&)> tap;
    std::vector<std::pair<int, std::function<void(const InputEvent&)>>> more; // by id, in the order added
    int nextId = 1;
    std::vector<InputEvent> arrivals;
    bool listening() const { return tap || !more.empty(); }
};

EventTap& eventTap() {
    static EventTap t;
    return t;
}

void handArrivalsToTap() {
    EventTap& t = eventTap();
    std::vector<InputEvent> arrived;
    std::function<void(const InputEvent&)> tap;
    std::vector<std::pair<int, std::function<void(const InputEvent&)>>> more;
    {
        // Only the copying happens under the lock. The callbacks run after it is released, so they
        // may queue events or add and remove listeners without deadlocking on this non-recursive
        // mutex. A listener removed by a callback still gets the rest of this batch, as the loop
        // works on copies.
        std::lock_guard lock(t.mutex);
        if (!t.listening()) return;
        arrived.swap(t.arrivals);
        tap = t.tap;
        more = t.more;
    }
    for (const InputEvent& e : arrived) {
        if (tap) tap(e);
        for (const auto& [id, other] : more) other(e);
    }
}

// Also finds a touch that ended this frame, because it stays listed until the next beginFrame();
// getMouseButtonUp() relies on that.
const Touch* primaryTouch() {
    for (const Touch& t : state().touches) {
        if (t.fingerId == state().primaryTouch) return &t;
    }
    return nullptr;
}

bool validButton(int button) { return button >= 0 && button < kMouseButtons; }

// Kept outside InputState so that reset() leaves the player's bindings alone.
ActionBindings& bindingsInUse() {
    static ActionBindings b = ActionBindings::defaults();
    return b;
}

int& lastHoldToken() {
    static int token = 0; // survives reset(): a widget holding a token from before must not end a new hold
    return token;
}

// Deflection past the dead zone, rescaled so the axis still reaches 1.
float pastDeadZone(float deflection, float zone) {
    // An axis pushed to the other side arrives negative and stops here too. With a zone of 0.2, a
    // deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A zone of 1 never reaches the division, as
    // stored axes are clamped to 1.
    if (deflection <= zone) return 0.0f;
    return std::min(1.0f, (deflection - zone) / (1.0f - zone));
}

// Indexes the bindings unchecked, so callers must pass an action below kActionCount. A held key or
// button returns 1 at once, since no other source can beat it; axes and on-screen holds compete
// for the maximum.
float valueOf(Action action) {
    const InputState& s = state();
    const ActionBindings& bindings = bindingsInUse();
    const ActionBinding& b = bindings.of(action);
    for (KeyCode k : b.keys) {
        if (s.held[static_cast<size_t>(k)]) return 1.0f;
    }
    float value = 0.0f;
    for (const auto& [id, pad] : s.gamepads) {
        for (GamepadButton button : b.buttons) {
            if (pad.held[static_cast<size_t>(button)]) return 1.0f;
        }
        for (const AxisBinding& axis : b.axes) {
            const float raw = pad.axes[static_cast<size_t>(axis.axis)];
            const float zone = isTrigger(axis.axis) ? bindings.deadZones.trigger : bindings.deadZones.stick;
            // Flipping the sign lets one axis serve two bindings: LeftX at -0.6 counts as 0.6 for
            // "LeftX-" and as nothing for "LeftX+".
            value = std::max(value, pastDeadZone(axis.negative ? -raw : raw, zone));
        }
    }
    for (const auto& [token, hold] : s.holds) {
        if (hold.action == action) value = std::max(value, std::clamp(hold.value, 0.0f, 1.0f));
    }
    return value;
}

std::bitset<kActionCount> actionsHeldNow() {
    std::bitset<kActionCount> held;
    for (size_t i = 0; i < kActionCount; ++i) held[i] = valueOf(static_cast<Action>(i)) >= Input::kActionHeldAt;
    return held;
}

} // namespace

void Input::queueEvent(const InputEvent& event) {
    {
        EventTap& t = eventTap();
        std::lock_guard lock(t.mutex);
        // Stored only while someone listens, otherwise the list would grow with nobody to empty
        // it.
        if (t.listening()) t.arrivals.push_back(event);
    }
    state().queue(event);
}

void Input::beginFrame() {
    handArrivalsToTap();
    // Must come before the state's beginFrame(): it records what was held at the end of the old
    // frame, which actionDown() and actionUp() compare against.
    state().actionsHeldBefore = actionsHeldNow();
    state().beginFrame();
}

void Input::reset() {
    holder() = std::make_unique<InputState>();
    {
        EventTap& t = eventTap();
        std::lock_guard lock(t.mutex);
        t.more.clear();
    }
    // Called outside the block above because it locks the same mutex. With the other listeners
    // already gone, it also drops the undelivered events.
    setEventTap(nullptr);
}

void Input::setEventTap(std::function<void(const InputEvent&)> tap) {
    EventTap& t = eventTap();
    std::lock_guard lock(t.mutex);
    t.tap = std::move(tap);
    // Without this, a listener added later would first receive events from before its time.
    if (!t.listening()) t.arrivals.clear();
}

int Input::addEventTap(std::function<void(const InputEvent&)> tap) {
    EventTap& t = eventTap();
    std::lock_guard lock(t.mutex);
    // The counter isn't touched by reset(), so an old id can't remove a newer listener.
    const int id = t.nextId++;
    t.more.emplace_back(id, std::move(tap));
    return id;
}

void Input::removeEventTap(int id) {
    EventTap& t = eventTap();
    std::lock_guard lock(t.mutex);
    std::erase_if(t.more, [id](const auto& entry) { return entry.first == id; });
    if (!t.listening()) t.arrivals.clear();
}

bool Input::getKey(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return k < kKeyCodeCount && state().held[k];
}

bool Input::getKeyDown(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return k < kKeyCodeCount && state().down[k];
}

bool Input::getKeyUp(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return k < kKeyCodeCount && state().up[k];
}

bool Input::getMouseButton(int button) {
    if (!validButton(button)) return false;
    const Touch* t = button == 0 ? primaryTouch() : nullptr;
    // In its last frame the touch is still listed but no longer counts as held.
    bool touchHeld = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    return state().buttonHeld[static_cast<size_t>(button)] || touchHeld;
}

bool Input::getMouseButtonDown(int button) {
    if (!validButton(button)) return false;
    const Touch* t = button == 0 ? primaryTouch() : nullptr;
    return state().buttonDown[static_cast<size_t>(button)] || (t && t->phase == TouchPhase::Began);
}

bool Input::getMouseButtonUp(int button) {
    if (!validButton(button)) return false;
    const Touch* t = button == 0 ? primaryTouch() : nullptr;
    bool touchUp = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    return state().buttonUp[static_cast<size_t>(button)] || touchUp;
}

Vector2 Input::mousePosition() {
    const Touch* t = primaryTouch();
    // The touch's position still counts in the frame it ends; after that the mouse's own position
    // is back.
    return t ? t->position : state().mousePosition;
}

bool Input::getMouseDeviceButton(int button) {
    return validButton(button) && state().buttonHeld[static_cast<size_t>(button)];
}

Vector2 Input::mouseDevicePosition() { return state().mousePosition; }

float Input::getAxis(std::string_view name) {
    const Touch* t = primaryTouch();
    // Mouse and touch movement add up: 20 pixels by mouse and 10 by touch to the right read 3.0
    // for "Mouse X".
    Vector2 delta = state().mouseDelta + (t ? t->deltaPosition : Vector2::zero());
    if (name == "Mouse X") return delta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return delta.y * kMouseAxisPerPixel;
    static std::set<std::string, std::less<>> warned;
    // The set remembers names already reported, so a query repeated every frame logs one line.
    if (warned.insert(std::string(name)).second) Log::warn("input: no axis named \"", name, "\"; it reads 0");
    return 0.0f;
}

bool Input::getButton(GamepadButton button) {
    auto b = static_cast<size_t>(button);
    if (b >= kGamepadButtonCount) return false;
    return std::any_of(state().gamepads.begin(), state().gamepads.end(), [b](const auto& p) { return p.second.held[b]; });
}

bool Input::getButtonDown(GamepadButton button) {
    auto b = static_cast<size_t>(button);
    if (b >= kGamepadButtonCount) return false;
    return std::any_of(state().gamepads.begin(), state().gamepads.end(), [b](const auto& p) { return p.second.down[b]; });
}

bool Input::controllerLost() { return state().controllerLost; }

InputDevice Input::deviceInUse() { return state().deviceInUse; }

// Also true when a controller is unplugged with the button held, as its entry stays listed with
// the up flag set.
bool Input::getButtonUp(GamepadButton button) {
    auto b = static_cast<size_t>(button);
    if (b >= kGamepadButtonCount) return false;
    return std::any_of(state().gamepads.begin(), state().gamepads.end(), [b](const auto& p) { return p.second.up[b]; });
}

float Input::getGamepadAxis(GamepadAxis axis) {
    auto a = static_cast<size_t>(axis);
    if (a >= kGamepadAxisCount) return 0.0f;
    float out = 0.0f;
    for (const auto& [id, pad] : state().gamepads) {
        // Compares magnitudes but keeps the sign: 0.3 on one controller and -0.7 on another give
        // -0.7.
        if (std::fabs(pad.axes[a]) > std::fabs(out)) out = pad.axes[a];
    }
    return out;
}

float Input::actionValue(Action action) {
    return static_cast<size_t>(action) < kActionCount ? valueOf(action) : 0.0f;
}

bool Input::actionHeld(Action action) { return actionValue(action) >= kActionHeldAt; }

bool Input::actionDown(Action action) {
    auto a = static_cast<size_t>(action);
    // Compares the action as a whole, so pressing a second bound key while the first is held is no
    // new press. An on-screen hold counts as down from beginHold() until the next beginFrame().
    return a < kActionCount && actionHeld(action) && !state().actionsHeldBefore[a];
}

bool Input::actionUp(Action action) {
    auto a = static_cast<size_t>(action);
    return a < kActionCount && !actionHeld(action) && state().actionsHeldBefore[a];
}

nlohmann::json Input::dumpActions() {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < kActionCount; ++i) {
        out[std::string(actionName(static_cast<Action>(i)))] = valueOf(static_cast<Action>(i));
    }
    out["lean"] = lean();
    return out;
}

int Input::beginHold(Action action, float value) {
    const int token = ++lastHoldToken();
    // The value is stored as given; valueOf() clamps it to 0..1 when reading. Tokens start at 1,
    // so 0 never names a hold.
    state().holds[token] = {action, value};
    return token;
}

void Input::endHold(int token) { state().holds.erase(token); }

// Assigns into the same object, so references from bindings() stay valid and see the new values.
void Input::setBindings(const ActionBindings& bindings) { bindingsInUse() = bindings; }

const ActionBindings& Input::bindings() { return bindingsInUse(); }

const std::vector<Touch>& Input::touches() { return state().touches; }

void Input::setPointerOverUiQuery(std::function<bool(int pointerId)> query) { state().overUi = std::move(query); }

bool Input::isPointerOverUi(int pointerId) { return state().overUi ? state().overUi(pointerId) : false; }

} // namespace engine
