/*
 * Assembles panel pieces out of the basic ui widgets and keeps no state between calls. A caller
 * usually starts with modal, which lays the dim and calls box for the middle, then puts its
 * content in the box and ends with focus on the outer panel. What is returned is already attached
 * to its parent, so the pointers are there for further set-up.
 */
#include "content/scenes/PanelParts.h"

#include "content/scenes/UiParts.h"
#include "game/play/GameManager.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/UiImage.h"

namespace content::panel {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr engine::Color kCoinRim{0.78f, 0.45f, 0.08f, 1};
}

GameObject* box(const char* name, GameObject* parent, Vector2 size, bool popIn) {
    GameObject* b = ui::widget(name, parent, kCentre, {0, 0}, size);
    ui::backing(b, ui::kPanel)->cornerRadius = kBoxCorner;
    if (popIn) b->addComponent<engine::ClipPlayer>(engine::ClipLibrary::panelPopIn())->setUnscaledTime(true);
    return b;
}

// The returned object is the dim, the one to show or hide, while content belongs in the box given
// through boxOut. boxOut is written on every call, so it must not be null.
GameObject* modal(const char* name, GameObject* parent, Vector2 boxSize, GameObject** boxOut, bool popIn) {
    GameObject* panel = ui::fill(name, parent);
    panel->addComponent<engine::UiImage>()->color = ui::kDim;
    *boxOut = box("Box", panel, boxSize, popIn);
    return panel;
}

void title(GameObject* b, const std::string& text, float fromTop, int size, float width) {
    ui::label(ui::widget("Title", b, {0.5f, 1}, {0, -fromTop}, {width, 64}), text, size, engine::TextAnchor::MiddleCenter,
              ui::kAccent);
}

engine::Button* dispatch(const char* name, GameObject* parent, Vector2 anchor, Vector2 offset, const char* text,
                         GameManager* manager, const char* buttonName, Vector2 size) {
    engine::Button* b = ui::button(name, parent, anchor, offset, size, text, 32);
    // The name is copied into a std::string, so the click does not depend on the caller's
    // character pointer staying valid.
    b->onClick.addCall(manager, &GameManager::Buttonsargs, std::string(buttonName));
    return b;
}

GameObject* coin(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, float size) {
    GameObject* rim = ui::widget(name, parent, anchor, offset, {size, size});
    ui::backing(rim, kCoinRim, true)->raycastTarget = false;
    // The face is 74% of the rim: a coin of 44 gets a face of about 32.6, leaving a rim about 5.7
    // wide all round.
    GameObject* face = ui::widget("Face", rim, kCentre, {0, 0}, {size * 0.74f, size * 0.74f});
    ui::backing(face, ui::kAccent, true)->raycastTarget = false;
    return rim;
}

// Goes on the panel, not the box, and is called after the buttons are made because it stores
// pointers to them.
engine::FocusPanel* focus(GameObject* panel, engine::Button* first, engine::Button* back) {
    auto* f = panel->addComponent<engine::FocusPanel>();
    f->firstSelected = first;
    f->backButton = back;
    return f;
}

} // namespace content::panel
