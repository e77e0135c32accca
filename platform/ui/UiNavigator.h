#pragma once
// Keyboard and controller focus over the buttons of the topmost open
// FocusPanel. The UI system runs it in the input refresh, after the pointers,
// so a key press reaches the same frame's updates as a tap would:
//   arrows, d-pad, left stick  move the focus to the nearest button that way
//   Return, controller A        press the focused button (down, up, click)
//   Escape, controller B, Back  press the panel's back button, when it has one
// The focus ring is drawn while keys or a controller are in use; a touch or a
// mouse press hides it until the next navigation key.
#include "platform/core/Ref.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace engine {

class Button;
class FocusPanel;
struct UiWidgetItem;

class UiNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    /// One pass: find the topmost panel, keep or pick the focus, act on this frame's keys.
    /// `items` are this frame's widgets in draw order; `pointerPressed` is true when a
    /// finger or the mouse went down this frame.
    void update(const std::vector<UiWidgetItem>& items, bool pointerPressed);
    /// Moves the focus as the arrow keys do (tests and automation).
    void move(Direction direction);
    /// Presses the focused button as Return does.
    void submit();
    /// Moves the focus to `button` when the keys can reach it now (a button of the topmost panel);
    /// false, changing nothing, otherwise.
    bool focus(Button* button);

    /// The focused button, or nullptr when no panel is open.
    Button* focused() const;
    /// The panel whose buttons the keys reach now, or nullptr.
    FocusPanel* panel() const;
    /// True while the focus ring shows.
    bool markerShown() const;
    /// Appends the focus ring around the focused button (screen pixels of `screenHeight`).
    void drawMarker(UiDrawList& out, float screenHeight) const;

private:
    struct Candidate {
        Button* button;
        UiRect screen;      // pixels, origin bottom-left
        float scaleFactor;  // pixels per canvas unit
    };

    void collect(const std::vector<UiWidgetItem>& items);
    void keepOrPickFocus();
    void readKeys();
    bool stickMoved(float x, float y, Direction& direction);
    const Candidate* candidateOf(const Button* button) const;

    Ref<FocusPanel> panel_;
    Ref<Button> focused_;
    std::vector<Candidate> candidates_;
    bool shown_ = true;
    bool stickHeld_ = false;  // the stick must come back towards the centre before it moves again
};

} // namespace engine
