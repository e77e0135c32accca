#include "game/ghost/GhostSetting.h"

#include "game/ghost/GhostRace.h"
#include "platform/core/FieldTable.h"
#include "platform/core/MethodTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

void GhostSetting::onEnable() { show(); }

void GhostSetting::Toggle() {
    GhostRace::setEnabled(!GhostRace::enabled());
    show();
}

void GhostSetting::show() const {
    const bool on = GhostRace::enabled();
    if (engine::Text* t = text.get()) t->setText(on ? onText : offText);
    if (engine::UiImage* i = image.get()) i->sprite = on ? spriteOn : spriteOff;
}

const engine::FieldTable& GhostSetting::fields() const {
    using engine::copyOnly;
    using engine::field;
    using G = GhostSetting;
    static const auto table = engine::FieldTable::of<G>(
        {
            field("text", &G::text),
            field("onText", &G::onText),
            field("offText", &G::offText),
            field("image", &G::image),
            copyOnly("spriteOn", &G::spriteOn),
            copyOnly("spriteOff", &G::spriteOff),
        },
        &Component::fields());
    return table;
}

const engine::MethodTable& GhostSetting::methods() const {
    static const auto table = engine::MethodTable::of<GhostSetting>({{"Toggle", &GhostSetting::Toggle}});
    return table;
}
