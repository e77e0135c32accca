// Taps in the menu's 3D scene: the level tiles and the gift box.
#include "MenuFixture.h"

#include "game/menu/GiftControler.h"
#include "game/menu/LevelSelectControler.h"
#include "game/menu/PlayScript.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using engine::Prefs;
using engine::Vector3;

namespace menu_test {
namespace {

// Sends pointer presses through the menu's 3D scene and checks which object answers. The layout
// hook adds a camera, a collider for each of three tiles and, if asked, a gift box; tapAt turns a
// world point into a screen point and presses there. Results are read from the current level, the
// coins, the analytics events and the box's own flag. Anything the hook reads, such as withGift,
// must be set before loadMenu.
class TapTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        layout.levels = 3;
        layout.extras = [this](MainMenu& m) {
            GameObject* eye = GameObject::create("Main Camera");
            // Ten units in front of the tiles at z = 0; the wall test works out its position from
            // this point.
            eye->transform().setPosition({0, 0, -10});
            eye->addComponent<engine::Camera>();
            GameObject* row = m.levels->child(0);
            for (size_t i = 0; i < row->childCount(); ++i) {
                GameObject* tile = row->child(i);
                // The collider sits on a child with a placeholder name. After loading, the second
                // tile's child is expected to be called "2", so the name comes from the script.
                GameObject* pick = GameObject::create("unnamed", &tile->transform());
                pick->setTag("Level1");
                // Three tiles land at x = -3, 0 and 3, which is why a tap at the origin means tile
                // 2 and one at x = -3 means tile 1.
                pick->transform().setPosition({-3.0f + 3.0f * static_cast<float>(i), 0, 0});
                pick->addComponent<engine::BoxCollider>();
                auto* script = tile->addComponent<PlayScript>();
                script->numberLevel = pick;
                script->textLevel = tile->findChild("Label")->addComponent<engine::Text>();
            }
            row->addComponent<LevelSelectControler>();
            if (withGift) {
                GameObject* box = GameObject::create("GiftBox");
                box->transform().setPosition(giftAt);
                box->setTag("GiftButton");
                box->addComponent<engine::BoxCollider>();
                box->addComponent<GiftControler>();
            }
        };
    }
    /// A tap (down, then up a frame later) on the screen point over `world`.
    void tapAt(const Vector3& world) {
        // The projection assumes a screen of 1280 by 720, so the pressed point is right only for
        // that size.
        const Vector3 p = engine::Camera::main()->worldToScreenPoint(world, 1280, 720);
        engine::ScriptedInput::pointerDown(engine::kMousePointerId, {p.x, p.y});
        frames(1);
        engine::ScriptedInput::pointerUp(engine::kMousePointerId, {p.x, p.y});
        frames(1);
    }
    int events(const char* name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : engine::AnalyticsSdk::events()) count += e.name == name;
        return count;
    }
    // Valid only in tests that set withGift; without a box the lookup has nothing to dereference.
    GiftControler& gift() const { return *GameObject::find("GiftBox")->getComponent<GiftControler>(); }

    bool withGift = false;
    Vector3 giftAt{0, -2.5f, 0};
};

TEST_F(TapTest, OnlyTheTappedTileAnswersOnce) {
    Prefs::setInt("Levels", 2);
    loadMenu();
    EXPECT_EQ(menu().levelTile(2)->getComponent<PlayScript>()->numberLevel->name(), "2");
    EXPECT_EQ(menu().levelTile(3)->getComponent<PlayScript>()->textLevel->text(), "3");
    tapAt({0, 0, 0}); // tile 2
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
    EXPECT_EQ(events("level_start_16"), 1) << "three tiles, one tap, one event";
    const auto all = engine::AnalyticsSdk::events();
    EXPECT_EQ(all.back().parameters, (engine::EventParameters{{"level_index", "2"}}));
    EXPECT_TRUE(all.back().builtIn);
    // Four units above the row there is no collider, so the level and the event count must stay as
    // they were.
    tapAt({0, 4, 0}); // nothing there
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
    EXPECT_EQ(events("level_start_16"), 1);
}

TEST_F(TapTest, ATileWhoseNameIsNoLevelNumberIsLoggedAndIgnored) {
    // The names fail in different ways: no digits, digits with a letter after them, nothing at
    // all, and a proper number that is beyond the three tiles.
    for (const char* name : {"abc", "2x", "", "99"}) {
        SCOPED_TRACE(name);
        loadMenu();
        // Renamed after loading, because loading gives the child its number.
        menu().levelTile(1)->getComponent<PlayScript>()->numberLevel->setName(name);
        engine::Log::clear();
        tapAt({-3, 0, 0});
        EXPECT_EQ(MainMenu::CurrentLevel, 1);
        EXPECT_EQ(events("level_start_16"), 0);
        EXPECT_EQ(logLinesWith("not a level number"), 1);
    }
}

TEST_F(TapTest, TheGiftBoxPaysOneVideoForTwoTapsThenOpensAgain) {
    withGift = true;
    Prefs::setInt("Coins", 1000);
    loadMenu();
    startAds();
    tapAt(giftAt);
    // The second tap comes while the first is still being served. Paying both would give 2000
    // coins; the expected 1500 is one reward of 500.
    tapAt(giftAt);
    EXPECT_TRUE(gift().isCheckAnim);
    finishVideo(true);
    EXPECT_EQ(Prefs::getInt("Coins"), 1500);
    EXPECT_EQ(events("HomeVideo"), 1);
    EXPECT_FALSE(shown(menu().objRewar));
    // At 60 frames a second 126 frames are 2.1 s. The reward panel is still hidden when the video
    // ends and must be up by now, while the box keeps ignoring taps.
    for (int i = 0; i < 126; ++i) frames(1); // 2.1 s
    EXPECT_TRUE(shown(menu().objRewar));
    EXPECT_EQ(menu().numberReWar->text(), "You have receive 500Coin");
    EXPECT_TRUE(gift().isCheckAnim);
    for (int i = 0; i < 186; ++i) frames(1); // 3.1 s
    EXPECT_FALSE(gift().isCheckAnim) << "closed and tappable again";
}

TEST_F(TapTest, WithNoVideoTheBoxStaysShutUntilTheGarageIsShownAgain) {
    withGift = true;
    Prefs::setInt("Coins", 1000);
    loadMenu(); // no ads started: nothing to show
    tapAt(giftAt);
    EXPECT_TRUE(gift().isCheckAnim);
    EXPECT_EQ(Prefs::getInt("Coins"), 1000);
    // Hiding and showing the panel is what frees the box. No frame runs after the second call, so
    // the flag must already be clear when setActive returns.
    menu().garragePanel->setActive(false);
    frames(1);
    menu().garragePanel->setActive(true);
    EXPECT_FALSE(gift().isCheckAnim);
}

TEST_F(TapTest, ATapOnSomethingInFrontOfTheBoxDoesNothing) {
    withGift = true;
    loadMenu();
    startAds();
    GameObject* wall = GameObject::create("Wall");
    // The camera is at y = 0, z = -10 and the box at y = -2.5, z = 0. At z = -3 the line between
    // them has covered 7 of 10 units, so its height is 0.7 times -2.5, or -1.75.
    wall->transform().setPosition({giftAt.x, giftAt.y * 0.7f, giftAt.z - 3}); // on the line from the camera
    wall->addComponent<engine::BoxCollider>();
    frames(1);
    tapAt(giftAt);
    EXPECT_FALSE(gift().isCheckAnim);
    // Ads were started, so the missing overlay is due to the blocked tap and not to a lack of
    // videos.
    EXPECT_EQ(engine::AdSdk::overlay().kind, engine::AdOverlay::Kind::None);
}

} // namespace
} // namespace menu_test
