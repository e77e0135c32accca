// The settings panel's toggles and the water the menu shows.
#include "MenuFixture.h"

#include "game/menu/GameSettingControler.h"
#include "game/menu/ProgressStore.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using engine::Prefs;

namespace menu_test {
namespace {

// Loads the menu with a wired settings panel, flips its switches and compares the setting, the
// sprite and the caption. The set-up only stores a layout hook; the panel's parts come into being
// when a test loads the menu, and the tests then press Setting before they touch the panel. Sound,
// music and vibration are read from GameConfig flags while water is read from the stored WaterHD
// number, and the restart test relies on that difference. A separate table checks how a save
// folder is shown.
class SettingsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Two separate objects are enough: spriteOn compares which object an image holds, not what
        // it looks like.
        on = std::make_shared<engine::Sprite>(nullptr);
        off = std::make_shared<engine::Sprite>(nullptr);
        // Captures the fixture, so on and off are read when the hook runs, and works on the menu
        // it is handed.
        layout.extras = [this](MainMenu& m) {
            auto* s = m.SettingPanel->addComponent<GameSettingControler>();
            auto image = [&](const char* name) {
                return engine::GameObject::create(name, &m.SettingPanel->transform())->addComponent<engine::UiImage>();
            };
            auto text = [&](const char* name) {
                return engine::GameObject::create(name, &m.SettingPanel->transform())->addComponent<engine::Text>();
            };
            s->imageSound = image("Sound");
            s->imageMusic = image("Music");
            s->imageGraphic = image("Water");
            s->imageVibra = image("Vibra");
            s->Soundtext = text("SoundCaption");
            s->musictext = text("MusicCaption");
            s->vibraText = text("VibraCaption");
            s->spriteOn = on;
            s->spriteOf = off;
        };
    }
    // Looked up afresh on every call because loading the menu again brings a new panel. It needs a
    // loaded menu, as the result is dereferenced unchecked.
    GameSettingControler& settings() const { return *menu().SettingPanel->getComponent<GameSettingControler>(); }
    bool spriteOn(const engine::Ref<engine::UiImage>& image) const { return image->sprite == on; }

    std::shared_ptr<engine::Sprite> on, off;
};

TEST_F(SettingsTest, EachToggleFlipsItsSettingAndShowsItAtOnce) {
    struct Case {
        // Pointers to members let one loop body serve all three switches; they are applied to the
        // panel of the current load.
        void (GameSettingControler::*toggle)();
        std::function<bool()> setting;
        engine::Ref<engine::UiImage> GameSettingControler::*image;
        engine::Ref<engine::Text> GameSettingControler::*caption;
        // Kept apart from onCaption because vibration opens as "VIBRA ON" but reads "VIBRATION ON"
        // once it has been switched off and on.
        const char* openCaption;
        const char* offCaption;
        const char* onCaption;
        const char* name;
    };
    const std::vector<Case> cases = {
        {&GameSettingControler::SoundControler, [] { return GameConfig::soundonoff; }, &GameSettingControler::imageSound,
         &GameSettingControler::Soundtext, "SOUND ON", "SOUND OFF", "SOUND ON", "sound"},
        {&GameSettingControler::MusicControler, [] { return GameConfig::musiconoff; }, &GameSettingControler::imageMusic,
         &GameSettingControler::musictext, "MUSIC ON", "MUSIC OFF", "MUSIC ON", "music"},
        {&GameSettingControler::VibraControler, [] { return GameConfig::vibraonoff; }, &GameSettingControler::imageVibra,
         &GameSettingControler::vibraText, "VIBRA ON", "VIBRATION OFF", "VIBRATION ON", "vibration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row loads its own menu, so the opening caption is seen before any toggle has
        // rewritten it.
        loadMenu();
        menu().buttonsargs("Setting");
        GameSettingControler& s = settings();
        EXPECT_EQ((s.*c.caption)->text(), c.openCaption);
        EXPECT_TRUE(spriteOn(s.*c.image));
        (s.*c.toggle)();
        EXPECT_FALSE(c.setting());
        EXPECT_FALSE(spriteOn(s.*c.image));
        EXPECT_EQ((s.*c.caption)->text(), c.offCaption);
        // Wrapping the literal in a string compares the text; two plain character pointers would
        // compare addresses. Of the three switches only sound is expected to pause the listener.
        if (c.name == std::string("sound")) {
            EXPECT_TRUE(engine::AudioListener::pause());
        }
        (s.*c.toggle)();
        EXPECT_TRUE(c.setting());
        EXPECT_TRUE(spriteOn(s.*c.image));
        EXPECT_EQ((s.*c.caption)->text(), c.onCaption);
        // Checked for every row: after the sound row it shows the pause was lifted again.
        EXPECT_FALSE(engine::AudioListener::pause());
    }
}

TEST_F(SettingsTest, TheWaterSwitchIsStoredAndTheMenuShowsItOnItsNextFrame) {
    struct Case {
        int stored;
        int storedAfter;
        bool detailedAfter;
        const char* name;
    };
    // The rule is zero or not zero. A stored 7 shows the detailed water, counts as on, and one
    // press therefore stores 0, not 1.
    const std::vector<Case> cases = {
        {0, 1, true, "simple to detailed"},
        {1, 0, false, "detailed to simple"},
        {7, 0, false, "an odd stored value counts as on and turns off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the menu loads, so that the menu and the switch both start from it.
        Prefs::setInt("WaterHD", c.stored);
        loadMenu();
        menu().buttonsargs("Setting");
        EXPECT_EQ(shown(menu().hdWater), c.stored != 0) << "the menu shows what the switch reads";
        settings().HDGraphicControler();
        EXPECT_EQ(Prefs::getInt("WaterHD"), c.storedAfter);
        EXPECT_EQ(spriteOn(settings().imageGraphic), c.detailedAfter);
        // The panel's own image is checked without waiting; the menu's water objects get one frame
        // to pick up the new number.
        frames(1);
        EXPECT_EQ(shown(menu().hdWater), c.detailedAfter);
        EXPECT_EQ(shown(menu().nonHDWater), !c.detailedAfter);
    }
}

TEST_F(SettingsTest, SoundMusicAndVibrationAreOnAgainAfterARestartButWaterIsKept) {
    loadMenu();
    menu().buttonsargs("Setting");
    settings().SoundControler();
    settings().MusicControler();
    settings().VibraControler();
    // One press from the starting value is expected to end at 1, as in the row that goes from
    // simple to detailed.
    settings().HDGraphicControler();
    relaunch();
    // All three were switched off above, so true here can only come from the restart.
    EXPECT_TRUE(GameConfig::soundonoff);
    EXPECT_TRUE(GameConfig::musiconoff);
    EXPECT_TRUE(GameConfig::vibraonoff);
    EXPECT_EQ(Prefs::getInt("WaterHD"), 1);
}

// Where progress is saved, as the settings panel names it: the home folder reads as "~".
TEST(SavedFolderTest, AFolderUnderTheHomeFolderStartsWithATilde) {
    struct Case {
        const char* folder;
        const char* home;
        const char* shown;
        const char* name;
    };
    // Matching the start of the text is not enough. In the neighbour row the character after the
    // home's text is a letter and not a slash, and the row with ".." begins under the home but
    // leads out of it; both must come back unchanged. A slash at the home's end makes no
    // difference, and an empty or relative home shortens nothing.
    const Case cases[] = {
        {"/home/alex/.local/share/flipline", "/home/alex", "~/.local/share/flipline", "the usual place"},
        {"/home/alex/.local/share/flipline", "/home/alex/", "~/.local/share/flipline", "a home with a slash at its end"},
        {"/home/alex", "/home/alex", "~", "the home folder itself"},
        {"/home/alexandra/games", "/home/alex", "/home/alexandra/games", "a neighbour whose name starts the same"},
        {"/tmp/flipline", "/home/alex", "/tmp/flipline", "outside the home folder"},
        {"/home/alex/../bob/flipline", "/home/alex", "/home/alex/../bob/flipline", "a way out of the home folder"},
        {"/home/alex/flipline", "", "/home/alex/flipline", "no home folder"},
        {"/home/alex/flipline", "alex", "/home/alex/flipline", "a home that is no absolute path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressStore::shownFolder(c.folder, c.home), c.shown) << c.name;
    }
}

} // namespace
} // namespace menu_test
