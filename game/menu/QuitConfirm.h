#pragma once
// Asks before the game quits: the back key (Escape) opens a "Quit Flipline?"
// box with Yes and No, and a second back press or No closes it again, so a
// player's stray Escape never ends the game. Keyboard: Left/Right or Tab move
// the focus (No when the box opens), Return or Space press the focused button,
// Y and N answer at once; the mouse or a finger clicks the buttons.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class QuitConfirm : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel; // the box and the dim behind it; built hidden
    engine::Ref<engine::Button> yesButton; // its image and the label inside show the focus
    engine::Ref<engine::Button> noButton;
    engine::Color focusColor{1.0f, 0.55f, 0.1f, 1};
    engine::Color focusTextColor{0.08f, 0.08f, 0.1f, 1};
    engine::Color normalColor{0.22f, 0.25f, 0.33f, 1};
    engine::Color normalTextColor = engine::Color::white();
    bool opensOnBack = true; // false: a screen with layers of its own opens the box when nothing is left to close

    /// The back key and, while the box is open, the keys that answer it.
    void update() override;

    /// Opens the box with the focus on No.
    void Open();
    /// Quits the game.
    void Yes();
    /// Closes the box; the game goes on.
    void No();
    /// True while the box is shown.
    bool isOpen() const;
    /// True when Yes holds the keyboard focus.
    bool yesFocused() const { return yesFocused_; }

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void answerKeys();
    void showFocus();

    bool yesFocused_ = false;
    int64_t openedFrame_ = -1; // the back press that opened the box does not close it again
};
