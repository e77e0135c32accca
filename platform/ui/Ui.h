#pragma once
// The UI's automation face, used by the app's script runner and by tests:
// find a widget by its object path and press it as a finger would. Presses go
// through platform/input as touches at the widget's centre, so they take the
// same path as real ones: a covered or non-interactable button does not react.
// A tap presses in one frame and lifts in the next.
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class Ui {
public:
    /// The active object at that path ("Canvas/HUD/Throttle") under a canvas, or nullptr.
    static GameObject* findWidgetByPath(std::string_view path);
    /// Presses and lifts a touch at the widget's centre; false and `error` set when it cannot be pressed.
    static bool tap(std::string_view path, std::string& error);
    /// Presses a touch at the widget's centre and keeps it down until release().
    static bool hold(std::string_view path, std::string& error);
    /// Lifts the touch a hold() put on that path.
    static bool release(std::string_view path, std::string& error);
    /// Lifts every held touch (end of a script).
    static void releaseAll();
    /// True when the pointer (the mouse, or a finger id) is over a UI widget.
    static bool isPointerOverUi(int pointerId);
};

} // namespace engine
