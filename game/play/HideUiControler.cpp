/*
 * Switches a group of interface objects and recolours images from a single flag, hide, which names
 * what the next toggle will do. The key, a call by method name and the restore in start() all go
 * through HideUIView(), so the keeper is told of every change.
 */
#include "game/play/HideUiControler.h"

#include "game/play/HideUI.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"

const engine::FieldTable& HideUiControler::fields() const {
    using H = HideUiControler;
    static const auto table = engine::FieldTable::of<H>(
        {engine::field("image", &H::image), engine::field("obj", &H::obj), engine::field("colorHide", &H::colorHide),
         engine::field("colorShow", &H::colorShow), engine::field("hide", &H::hide),
         engine::field("keep", &H::keep)},
        &Component::fields());
    return table;
}

void HideUiControler::start() {
    // The flag has to be true before the restore, because HideUIView() then hides; with no keeper
    // the scene simply starts shown.
    hide = true;
    if (const HideUI* kept = keep.get(); kept && !kept->currentState) HideUIView();
}

void HideUiControler::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::P)) HideUIView();
}

void HideUiControler::HideUIView() {
    const engine::Color& colour = hide ? colorHide : colorShow;
    for (const auto& i : image) {
        if (engine::UiImage* img = i.get()) img->color = colour;
    }
    for (const auto& o : obj) {
        if (engine::GameObject* object = o.get()) object->setActive(!hide);
    }
    // Colour and objects must be handled before this flip. Afterwards the flag reads as "shown
    // now": a first toggle turns true into false, and remember() receives false with the list.
    hide = !hide;
    if (HideUI* kept = keep.get()) kept->remember(hide, obj);
}

const engine::MethodTable& HideUiControler::methods() const {
    static const auto table = engine::MethodTable::of<HideUiControler>({{"HideUIView", &HideUiControler::HideUIView}});
    return table;
}
