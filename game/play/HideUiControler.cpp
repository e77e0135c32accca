#include "game/play/HideUiControler.h"

#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"

void HideUiControler::start() { hide = true; }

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
    hide = !hide;
}

const engine::MethodTable& HideUiControler::methods() const {
    static const auto table = engine::MethodTable::of<HideUiControler>({{"HideUIView", &HideUiControler::HideUIView}});
    return table;
}
