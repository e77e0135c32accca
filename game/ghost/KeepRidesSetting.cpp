#include "game/ghost/KeepRidesSetting.h"

#include "game/replay/BestRides.h"
#include "platform/core/FieldTable.h"
#include "platform/core/MethodTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

void KeepRidesSetting::onEnable() { show(); }

void KeepRidesSetting::Toggle() {
    BestRides::setEnabled(!BestRides::enabled());
    show();
}

void KeepRidesSetting::show() const {
    const bool on = BestRides::enabled();
    if (engine::Text* t = text.get()) t->setText(on ? onText : offText);
    if (engine::UiImage* i = image.get()) i->sprite = on ? spriteOn : spriteOff;
}

const engine::FieldTable& KeepRidesSetting::fields() const {
    using engine::copyOnly;
    using engine::field;
    using K = KeepRidesSetting;
    static const auto table = engine::FieldTable::of<K>(
        {
            field("text", &K::text),
            field("onText", &K::onText),
            field("offText", &K::offText),
            field("image", &K::image),
            copyOnly("spriteOn", &K::spriteOn),
            copyOnly("spriteOff", &K::spriteOff),
        },
        &Component::fields());
    return table;
}

const engine::MethodTable& KeepRidesSetting::methods() const {
    static const auto table = engine::MethodTable::of<KeepRidesSetting>({{"Toggle", &KeepRidesSetting::Toggle}});
    return table;
}
