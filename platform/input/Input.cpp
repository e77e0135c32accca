#include "platform/input/Input.h"

#include "platform/input/InputState.h"

#include "platform/core/Log.h"

#include <memory>
#include <set>
#include <string>

namespace engine {
namespace {

std::unique_ptr<InputState>& holder() {
    static std::unique_ptr<InputState> s = std::make_unique<InputState>();
    return s;
}

InputState& state() { return *holder(); }

const Touch* primaryTouch() {
    for (const Touch& t : state().touches) {
        if (t.fingerId == state().primaryTouch) return &t;
    }
    return nullptr;
}

bool validButton(int button) { return button >= 0 && button < kMouseButtons; }

} // namespace

void Input::queueEvent(const InputEvent& event) { state().queue(event); }

void Input::beginFrame() { state().beginFrame(); }

void Input::reset() { holder() = std::make_unique<InputState>(); }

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
    return t ? t->position : state().mousePosition;
}

bool Input::getMouseDeviceButton(int button) {
    return validButton(button) && state().buttonHeld[static_cast<size_t>(button)];
}

Vector2 Input::mouseDevicePosition() { return state().mousePosition; }

float Input::getAxis(std::string_view name) {
    const Touch* t = primaryTouch();
    Vector2 delta = state().mouseDelta + (t ? t->deltaPosition : Vector2::zero());
    if (name == "Mouse X") return delta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return delta.y * kMouseAxisPerPixel;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) Log::warn("input: no axis named \"", name, "\"; it reads 0");
    return 0.0f;
}

const std::vector<Touch>& Input::touches() { return state().touches; }

void Input::setPointerOverUiQuery(std::function<bool(int pointerId)> query) { state().overUi = std::move(query); }

bool Input::isPointerOverUi(int pointerId) { return state().overUi ? state().overUi(pointerId) : false; }

} // namespace engine
