/*
 * Feeds the rider model's animator from the menu: awake() finds the animator on the same object,
 * and update() writes both parameters again each frame, so changes to the panel or to number show
 * on the next one.
 */
#include "game/bike/ViewPlayerAnimControler.h"

#include "game/menu/MainMenu.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

const engine::FieldTable& ViewPlayerAnimControler::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<ViewPlayerAnimControler>(
        {field("anim", &ViewPlayerAnimControler::anim), field("number", &ViewPlayerAnimControler::number)},
        &Component::fields());
    return table;
}

void ViewPlayerAnimControler::awake() { anim = gameObject()->getComponent<engine::Animator>(); }

void ViewPlayerAnimControler::update() {
    const MainMenu* menu = MainMenu::Instance.get();
    engine::Animator* animator = anim.get();
    if (!menu || !animator) return;
    const engine::GameObject* garage = menu->garragePanel.get();
    // A missing garage panel counts as hidden, so the model idles.
    animator->setBool("isIdle", !(garage && garage->activeSelf()));
    animator->setInteger("number", number);
}
