#pragma once
// The state behind Input's statics and the rules that apply events to it.
// Internal to platform/input.
#include "platform/input/Action.h"
#include "platform/input/Input.h"

#include <array>
#include <bitset>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace engine {

inline constexpr int kMouseButtons = 3;

/// An on-screen button held down on an action.
struct ActionHold {
    Action action = Action::Throttle;
    float value = 1; // 0..1
};

/// One game controller's buttons and axes (raw: no dead zone).
struct GamepadState {
    std::bitset<kGamepadButtonCount> held, down, up;
    std::array<float, kGamepadAxisCount> axes{}; // sticks -1..1, triggers 0..1
};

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
    std::map<int, GamepadState> gamepads; // by controller id: ordered, so every run walks them alike
    bool controllerLost = false;          // a controller that had sent input went away this frame
    InputDevice deviceInUse = InputDevice::Keyboard; // of the last press
    std::map<int, ActionHold> holds;      // by Input::beginHold token
    std::bitset<kActionCount> actionsHeldBefore; // as the previous frame ended, for actionDown / actionUp

    /// What changes state: {kind, device, id} (kinds: key, pointer, controller button).
    using Entity = std::tuple<int, int, int>;

private:
    // Whether the event can change state now; false when its key or pointer
    // already changed this frame (it then waits for the next frame).
    bool apply(const InputEvent& event, std::set<Entity>& changed);
    bool applyKey(const InputEvent& event, std::set<Entity>& changed);
    bool applyMouse(const InputEvent& event, std::set<Entity>& changed);
    bool applyTouch(const InputEvent& event, std::set<Entity>& changed);
    bool applyGamepadButton(const InputEvent& event, std::set<Entity>& changed);
    bool applyGamepadRemoved(const InputEvent& event, const std::set<Entity>& changed);
    void applyGamepadAxis(const InputEvent& event);
    void releaseAll();
    Touch* findTouch(int id);

    std::mutex queueMutex_;
    std::deque<InputEvent> queue_;
};

} // namespace engine
