/*
 * Flips the player's settings and redraws the matching toggle. Sound, music and vibration live in
 * GameConfig flags and water in a stored switch, so the panel keeps no copy of its own and
 * onEnable can redraw everything from those sources. Sound is the one setting applied here
 * directly, by pausing the audio listener; the other handlers only record the choice.
 */
#include "game/menu/GameSettingControler.h"

#include "game/state/GameConfig.h"
#include "game/state/StoredSwitch.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace {
// An unassigned label is skipped, so a panel without one still toggles its setting.
void setText(const engine::Ref<engine::Text>& text, const char* value) {
    if (engine::Text* t = text.get()) t->setText(value);
}
} // namespace

void GameSettingControler::show(const engine::Ref<engine::UiImage>& image, bool on) const {
    // Both sprites are shared by all the toggles; only the image differs.
    if (engine::UiImage* i = image.get()) i->sprite = on ? spriteOn : spriteOf;
}

void GameSettingControler::onEnable() {
    show(imageGraphic, StoredSwitches::waterHD().on());
    // The flag means audible and the listener wants paused, hence the negation. Applying it here
    // also brings the listener into line with the flag whenever the panel opens.
    engine::AudioListener::setPause(!GameConfig::soundonoff);
    show(imageSound, GameConfig::soundonoff);
    setText(Soundtext, GameConfig::soundonoff ? "SOUND ON" : "SOUND OFF");
    show(imageMusic, GameConfig::musiconoff);
    setText(musictext, GameConfig::musiconoff ? "MUSIC ON" : "MUSIC OFF");
    show(imageVibra, GameConfig::vibraonoff);
    setText(vibraText, GameConfig::vibraonoff ? "VIBRA ON" : "VIBRA OFF");
}

// The flag is flipped first, since the pause, the picture and the caption are all derived from its
// new value.
void GameSettingControler::SoundControler() {
    GameConfig::soundonoff = !GameConfig::soundonoff;
    engine::AudioListener::setPause(!GameConfig::soundonoff);
    show(imageSound, GameConfig::soundonoff);
    setText(Soundtext, GameConfig::soundonoff ? "SOUND ON" : "SOUND OFF");
}

// No audio call is made here: the new flag is picked up by the menu.
void GameSettingControler::MusicControler() {
    GameConfig::musiconoff = !GameConfig::musiconoff;
    show(imageMusic, GameConfig::musiconoff);
    setText(musictext, GameConfig::musiconoff ? "MUSIC ON" : "MUSIC OFF");
}

void GameSettingControler::VibraControler() {
    GameConfig::vibraonoff = !GameConfig::vibraonoff;
    setText(vibraText, GameConfig::vibraonoff ? "VIBRATION ON" : "VIBRATION OFF");
    show(imageVibra, GameConfig::vibraonoff);
}

void GameSettingControler::HDGraphicControler() {
    // The new value is computed once and used for both the store and the picture, so the two agree
    // without a second read.
    const bool detailed = !StoredSwitches::waterHD().on();
    StoredSwitches::waterHD().set(detailed);
    show(imageGraphic, detailed);
}

void GameSettingControler::BackClick(bool check) {
    if (engine::GameObject* backdrop = bg2.get()) backdrop->setActive(check);
}

const engine::MethodTable& GameSettingControler::methods() const {
    using S = GameSettingControler;
    // Lists the four toggle handlers, which take no arguments; BackClick needs a bool and is
    // called directly.
    static const auto table = engine::MethodTable::of<S>({
        {"SoundControler", &S::SoundControler},
        {"MusicControler", &S::MusicControler},
        {"VibraControler", &S::VibraControler},
        {"HDGraphicControler", &S::HDGraphicControler},
    });
    return table;
}

const engine::FieldTable& GameSettingControler::fields() const {
    using engine::copyOnly;
    using engine::field;
    using S = GameSettingControler;
    static const auto table = engine::FieldTable::of<S>(
        {
            field("imageSound", &S::imageSound),
            field("imageMusic", &S::imageMusic),
            field("imageGraphic", &S::imageGraphic),
            field("musictext", &S::musictext),
            field("Soundtext", &S::Soundtext),
            field("imageVibra", &S::imageVibra),
            field("vibraText", &S::vibraText),
            copyOnly("spriteOn", &S::spriteOn),
            copyOnly("spriteOf", &S::spriteOf),
            field("bg2", &S::bg2),
        },
        &Component::fields());
    return table;
}
