/*
 * Draws a two-state switch from whatever isOn() reports and flips it through turn(), both supplied
 * by the derived class. No copy of the state is kept here, so opening the panel and pressing the
 * switch both end in show(), which asks again.
 */
#include "game/ghost/OnOffSetting.h"

#include "platform/core/FieldTable.h"
#include "platform/core/MethodTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

void OnOffSetting::onEnable() { show(); }

void OnOffSetting::Toggle() {
    turn(!isOn());
    // Reads isOn() afresh instead of assuming the flip, so the row shows the answer turn() really
    // left behind.
    show();
}

void OnOffSetting::show() const {
    const bool on = isOn();
    if (engine::Text* t = text.get()) t->setText(on ? onText : offText);
    if (engine::UiImage* i = image.get()) i->sprite = on ? spriteOn : spriteOff;
}

const engine::FieldTable& OnOffSetting::fields() const {
    using engine::copyOnly;
    using engine::field;
    using S = OnOffSetting;
    static const auto table = engine::FieldTable::of<S>(
        {
            field("text", &S::text),
            field("onText", &S::onText),
            field("offText", &S::offText),
            field("image", &S::image),
            copyOnly("spriteOn", &S::spriteOn),
            copyOnly("spriteOff", &S::spriteOff),
        },
        &Component::fields());
    return table;
}

const engine::MethodTable& OnOffSetting::methods() const {
    static const auto table = engine::MethodTable::of<OnOffSetting>({{"Toggle", &OnOffSetting::Toggle}});
    return table;
}
