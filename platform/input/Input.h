#pragma once
// The input state game code reads, as of the current frame. Backends queue
// events at any time (from any thread); beginFrame(), run by the engine's
// input refresh, applies them and clears the this-frame flags. Reads are for
// the main thread.
//
// Each key, mouse and touch changes state (press, release) at most once per
// frame: a press and release that arrive in the same frame show the press this
// frame and the release the next, so a tap is never lost between two polls.
//
// Positions are screen pixels, origin at the bottom-left corner, +y up. The
// primary pointer is the mouse, or the first touch while one is down (it also
// presses mouse button 0, as a phone's finger does).
//
// Actions (throttle, brake, lean, nitro, jump, back) sit beside the raw keys:
// each reads 0..1 from whatever its ActionBindings name, all derived from the
// applied events and the on-screen buttons held (beginHold), never from a device
// polled outside the events, so a recording of the events replays them.
// Combination: each action takes its strongest source (a key, a button or a held
// on-screen button reads 1, an axis its deflection past the dead zone rescaled to
// 0..1); lean is LeanRight - LeanLeft, so opposite sides cancel.
#include "platform/input/Action.h"
#include "platform/input/ActionBindings.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// What the player last pressed something with: the keyboard, a game controller (a button, or a
/// stick or trigger pushed past half way), or a pointer (a finger or a mouse button). Moving the
/// mouse or resting a stick changes nothing.
enum class InputDevice { Keyboard, Controller, Pointer };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels
    Vector2 deltaPosition; // pixels moved this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// "Mouse X" / "Mouse Y" per pixel of primary-pointer movement in one frame.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    /// An action reading at least this (0..1) is held: jump and back by a trigger, for instance.
    static constexpr float kActionHeldAt = 0.5f;

    /// Queues one event for the next beginFrame() (thread-safe).
    static void queueEvent(const InputEvent& event);
    /// Applies queued events and starts a new frame of down/up flags.
    static void beginFrame();
    /// Forgets all state, queued events, held on-screen buttons, the UI query and the event tap
    /// (tests, a new run); the bindings stay, as the player's settings do.
    static void reset();
    /// Hands every event to `tap` at the start of the beginFrame() that first sees it, in the order
    /// they were queued (the recorder: events by the frame that took them in); nullptr removes it.
    static void setEventTap(std::function<void(const InputEvent&)> tap);
    /// One more listener of the same kind beside the recorder's (a best-ride capture); its id.
    static int addEventTap(std::function<void(const InputEvent&)> tap);
    /// Stops the listener addEventTap gave `id`.
    static void removeEventTap(int id);

    /// True while the key is held.
    static bool getKey(KeyCode key);
    /// True in the frame the key went down.
    static bool getKeyDown(KeyCode key);
    /// True in the frame the key went up.
    static bool getKeyUp(KeyCode key);
    /// The phone back button / Escape, or whatever else the back action is bound to, pressed this frame.
    static bool backPressed() { return getKeyDown(KeyCode::Escape) || actionDown(Action::Back); }

    /// True while mouse button (0 left, 1 right, 2 middle) is held; button 0 also by the primary touch.
    static bool getMouseButton(int button);
    /// True in the frame the button went down.
    static bool getMouseButtonDown(int button);
    /// True in the frame the button went up.
    static bool getMouseButtonUp(int button);
    /// The primary pointer's position in pixels.
    static Vector2 mousePosition();
    /// The mouse alone, with no touch folded in: true while the button is held
    /// (the UI tracks the mouse and every finger as separate pointers).
    static bool getMouseDeviceButton(int button);
    /// The mouse alone: its position in pixels, whatever the touches do.
    static Vector2 mouseDevicePosition();

    /// "Mouse X" or "Mouse Y": primary-pointer movement this frame × kMouseAxisPerPixel; 0 for other names.
    static float getAxis(std::string_view name);

    /// Touches down this frame or ended in it, in the order they began.
    static const std::vector<Touch>& touches();
    /// How many touches touches() holds.
    static int touchCount() { return static_cast<int>(touches().size()); }
    /// The touch at an index of touches().
    static const Touch& getTouch(int index) { return touches().at(static_cast<size_t>(index)); }

    /// True while any controller holds the button.
    static bool getButton(GamepadButton button);
    /// True in the frame a controller pressed it.
    static bool getButtonDown(GamepadButton button);
    /// True in the frame a controller let it go.
    static bool getButtonUp(GamepadButton button);
    /// True in the frame a controller that had sent input was unplugged.
    static bool controllerLost();
    /// The device of the last press, from the applied events (so a replay sees the same); the
    /// keyboard until anything is pressed.
    static InputDevice deviceInUse();
    /// A controller axis as reported, no dead zone (sticks -1..1, triggers 0..1); the controller
    /// pushed furthest wins.
    static float getGamepadAxis(GamepadAxis axis);

    /// The action's value this frame, 0..1.
    static float actionValue(Action action);
    /// LeanRight - LeanLeft: -1 (left) .. +1 (right).
    static float lean() { return actionValue(Action::LeanRight) - actionValue(Action::LeanLeft); }
    /// True while the action reads kActionHeldAt or more.
    static bool actionHeld(Action action);
    /// True in the frame the action became held.
    static bool actionDown(Action action);
    /// True in the frame it stopped being held.
    static bool actionUp(Action action);
    /// Every action's value and lean, for the state dump.
    static nlohmann::json dumpActions();

    /// An on-screen button starts holding an action at `value` (0..1), effective at once; the
    /// token ends it. Tokens are never reused, so a stale one ends nothing.
    static int beginHold(Action action, float value = 1);
    /// Ends a hold; unknown tokens are ignored.
    static void endHold(int token);

    /// Replaces the bindings (the data folder's bindings.json, read by ActionBindings::loadOrCreate).
    static void setBindings(const ActionBindings& bindings);
    /// The bindings in use (the defaults until set).
    static const ActionBindings& bindings();

    /// Installs the UI module's answer to "is this pointer over a UI element?".
    static void setPointerOverUiQuery(std::function<bool(int pointerId)> query);
    /// Asks the installed query; false when none is installed.
    static bool isPointerOverUi(int pointerId = kMousePointerId);
};

} // namespace engine
