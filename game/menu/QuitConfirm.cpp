/*
 * Runs the quit question by keyboard, back key and buttons. While the box is closed, update
 * listens only for the back key, and only if opensOnBack is set; otherwise another caller uses
 * Open. While it is open, back means No and other keys go to answerKeys. Focus is a single flag,
 * which showFocus turns into colours on both buttons.
 */
#include "game/menu/QuitConfirm.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using engine::Input;
using engine::KeyCode;

namespace {
// Colours the image on the button's own object and a label found at or below it. A missing button,
// image or label is skipped, so a box built without one still works.
void paint(engine::Button* button, const engine::Color& fill, const engine::Color& text) {
    if (!button) return;
    if (auto* image = button->gameObject()->getComponent<engine::UiImage>()) image->color = fill;
    if (auto* label = button->gameObject()->getComponentInChildren<engine::Text>()) label->color = text;
}
} // namespace

void QuitConfirm::update() {
    if (!isOpen()) {
        if (opensOnBack && Input::backPressed()) Open();
        return;
    }
    // Open may be called by other code earlier in the frame, while the same back press still reads
    // as down. Opened in frame 500, the box ignores back in 500 and closes on a press in 501.
    if (Input::backPressed() && engine::Time::frameCount() != openedFrame_) {
        No();
        return;
    }
    answerKeys();
}

void QuitConfirm::answerKeys() {
    // Each answer returns at once, so one frame gives at most one; with Y and N pressed together,
    // Y wins.
    if (Input::getKeyDown(KeyCode::Y)) return Yes();
    if (Input::getKeyDown(KeyCode::N)) return No();
    if (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::Space)) return yesFocused_ ? Yes() : No();
    if (Input::getKeyDown(KeyCode::Left) || Input::getKeyDown(KeyCode::Right) || Input::getKeyDown(KeyCode::Tab)) {
        yesFocused_ = !yesFocused_; // two buttons: every move lands on the other one
        showFocus();
    }
}

void QuitConfirm::Open() {
    if (!panel) return;
    panel->setActive(true);
    // Noted on every opening, for the back key check in update.
    openedFrame_ = engine::Time::frameCount();
    yesFocused_ = false; // the safe answer first
    showFocus();
}

void QuitConfirm::Yes() { engine::Device::quit(); }

void QuitConfirm::No() {
    if (panel) panel->setActive(false);
}

// Asks the panel itself instead of keeping a flag, so a panel hidden by other code counts as
// closed. With no panel the box is never open.
bool QuitConfirm::isOpen() const { return panel && panel->activeSelf(); }

void QuitConfirm::showFocus() {
    // Both buttons are repainted each time, so the one that loses focus gets its normal colours
    // back.
    paint(yesButton.get(), yesFocused_ ? focusColor : normalColor, yesFocused_ ? focusTextColor : normalTextColor);
    paint(noButton.get(), yesFocused_ ? normalColor : focusColor, yesFocused_ ? normalTextColor : focusTextColor);
}

const engine::MethodTable& QuitConfirm::methods() const {
    static const auto table =
        engine::MethodTable::of<QuitConfirm>({{"Open", &QuitConfirm::Open}, {"Yes", &QuitConfirm::Yes}, {"No", &QuitConfirm::No}});
    return table;
}

const engine::FieldTable& QuitConfirm::fields() const {
    using engine::field;
    using Q = QuitConfirm;
    static const auto table = engine::FieldTable::of<Q>(
        {
            field("panel", &Q::panel),
            field("yesButton", &Q::yesButton),
            field("noButton", &Q::noButton),
            field("focusColor", &Q::focusColor),
            field("focusTextColor", &Q::focusTextColor),
            field("normalColor", &Q::normalColor),
            field("normalTextColor", &Q::normalTextColor),
            field("opensOnBack", &Q::opensOnBack),
        },
        &Component::fields());
    return table;
}
