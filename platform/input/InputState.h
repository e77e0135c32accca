#pragma once
// The state behind Input's statics and the rules that apply events to it.
// Internal to platform/input.
#include "platform/input/Input.h"

#include <array>
#include <bitset>
#include <deque>
#include <mutex>
#include <set>

namespace engine {

inline constexpr int kMouseButtons = 3;

class InputState {
public:
    /// Adds an event for the next frame (thread-safe).
    void queue(const InputEvent& event);
    /// Ends last frame's touches and flags, then applies what may change this frame.
    void beginFrame();

    std::bitset<kKeyCodeCount> held, down, up;
    std::array<bool, kMouseButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mousePosition;
    Vector2 mouseDelta;
    std::vector<Touch> touches;
    int primaryTouch = -2; // finger id of the touch acting as mouse button 0, or none
    std::function<bool(int)> overUi;

private:
    // Whether the event can change state now; false when its key or pointer
    // already changed this frame (it then waits for the next frame).
    bool apply(const InputEvent& event, std::set<int>& changed);
    bool applyKey(const InputEvent& event, std::set<int>& changed);
    bool applyMouse(const InputEvent& event, std::set<int>& changed);
    bool applyTouch(const InputEvent& event, std::set<int>& changed);
    void releaseAll();
    Touch* findTouch(int id);

    std::mutex queueMutex_;
    std::deque<InputEvent> queue_;
};

} // namespace engine
