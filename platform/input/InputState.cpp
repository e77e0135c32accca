#include "platform/input/InputState.h"

namespace engine {
namespace {

constexpr int kNoTouch = -2;

// One id per thing that changes state: keys below -1000, the mouse -1, touches their finger id.
int entityOf(const InputEvent& e) {
    if (e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) return -1000 - static_cast<int>(e.key);
    return e.pointerId;
}

bool isOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

} // namespace

void InputState::queue(const InputEvent& event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void InputState::beginFrame() {
    std::erase_if(touches, [](const Touch& t) { return isOver(t.phase); });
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

    std::deque<InputEvent> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    std::set<int> changed;
    std::set<int> blocked;
    bool blockAll = false;
    std::deque<InputEvent> later;
    for (const InputEvent& e : events) {
        int entity = entityOf(e);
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
            blockAll = true; // everything changed: the rest waits for the next frame
        } else if (!apply(e, changed)) {
            later.push_back(e);
            blocked.insert(entity);
        }
    }
    std::lock_guard lock(queueMutex_);
    later.insert(later.end(), queue_.begin(), queue_.end());
    queue_.swap(later);
}

bool InputState::apply(const InputEvent& e, std::set<int>& changed) {
    switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: return applyKey(e, changed);
    case InputEventType::ReleaseAll: return true;
    default: return e.pointerId == kMousePointerId ? applyMouse(e, changed) : applyTouch(e, changed);
    }
}

bool InputState::applyKey(const InputEvent& e, std::set<int>& changed) {
    auto k = static_cast<size_t>(e.key);
    if (e.key == KeyCode::None || k >= kKeyCodeCount) return true;
    bool pressing = e.type == InputEventType::KeyDown;
    if (held[k] == pressing) return true; // a repeat, or a release of a key that is not held
    if (!changed.insert(entityOf(e)).second) return false;
    held[k] = pressing;
    (pressing ? down : up)[k] = true;
    return true;
}

bool InputState::applyMouse(const InputEvent& e, std::set<int>& changed) {
    if (e.type == InputEventType::PointerMove) {
        mouseDelta += e.position - mousePosition;
        mousePosition = e.position;
        return true;
    }
    if (e.button < 0 || e.button >= kMouseButtons) return true;
    auto b = static_cast<size_t>(e.button);
    bool pressing = e.type == InputEventType::PointerDown;
    if (buttonHeld[b] == pressing) return true;
    if (!changed.insert(kMousePointerId).second) return false;
    mouseDelta += e.position - mousePosition;
    mousePosition = e.position;
    buttonHeld[b] = pressing;
    (pressing ? buttonDown : buttonUp)[b] = true;
    return true;
}

bool InputState::applyTouch(const InputEvent& e, std::set<int>& changed) {
    Touch* t = findTouch(e.pointerId);
    if (e.type == InputEventType::PointerDown) {
        if (t && !isOver(t->phase)) return true; // already down
        if (!changed.insert(e.pointerId).second) return false;
        touches.push_back({e.pointerId, e.position, Vector2::zero(), TouchPhase::Began});
        if (primaryTouch == kNoTouch) primaryTouch = e.pointerId;
        return true;
    }
    if (!t || isOver(t->phase)) return true; // no such touch down: nothing to move or end
    if (e.type != InputEventType::PointerMove && !changed.insert(e.pointerId).second) return false;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    if (e.type == InputEventType::PointerUp) t->phase = TouchPhase::Ended;
    else if (e.type == InputEventType::PointerCancel) t->phase = TouchPhase::Canceled;
    else if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    return true;
}

void InputState::releaseAll() {
    up = held;
    held.reset();
    for (int b = 0; b < kMouseButtons; ++b) {
        if (buttonHeld[static_cast<size_t>(b)]) buttonUp[static_cast<size_t>(b)] = true;
    }
    buttonHeld.fill(false);
    for (Touch& t : touches) {
        if (!isOver(t.phase)) t.phase = TouchPhase::Canceled;
    }
}

Touch* InputState::findTouch(int id) {
    for (Touch& t : touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

} // namespace engine
