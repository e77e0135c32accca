// Keys and controllers over the menu scene: on every screen and box the arrows
// reach every button that can be pressed (the top bar's too, from the screens),
// each opens on its first button, Escape and controller B close one layer, the
// level row's arrows walk the tiles with the camera, and the gift box opens
// from the keys as from a tap.
#include "tests/support/MenuSceneFixture.h"

#include "content/levels/LevelLibrary.h"
#include "content/scenes/MenuLevelRow.h"
#include "content/scenes/MenuScene.h"
#include "game/menu/CameraSelectLevel.h"
#include "game/menu/GiftControler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/QuitConfirm.h"
#include "game/replay/RideFile.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/FocusReach.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace content_test {
namespace {

namespace paths = content::menu_paths;
namespace fs = std::filesystem;
using engine::GameObject;
using engine::Prefs;
using Direction = engine::UiNavigator::Direction;

constexpr int kPad = 5; // a controller's instance id

// Adds keys and controller buttons to the menu scene fixture. Its input helpers send a press and
// then run the scene a moment, so the menu has had time to handle it before a test reads the
// navigator.
class MenuKeysTest : public MenuSceneFixture {
protected:
    engine::UiNavigator& nav() const { return engine::UiSystem::current()->navigator(); }
    void key(engine::KeyCode k) {
        engine::ScriptedInput::keyTap(k);
        run(0.05f);
    }
    void pad(engine::GamepadButton b) {
        // The tick between press and release puts them in different frames; queued together, both
        // would arrive in the same one. The shared id makes them one controller's press.
        engine::Input::queueEvent(engine::InputEvent::gamepadButtonEvent(kPad, b, true));
        engine.tick(kFrame);
        engine::Input::queueEvent(engine::InputEvent::gamepadButtonEvent(kPad, b, false));
        run(0.05f);
    }
    // A tap hides the focus ring; the first key then shows it where it is without moving it.
    void showFocus() {
        // With the ring already showing, Down would move the focus, and the checks for the first
        // focused button would look at the wrong one.
        if (!nav().markerShown()) key(engine::KeyCode::Down);
    }
    static std::string pathOf(const engine::Button* b) { return test_support::buttonPath(b); }

    // Every button the four directions reach from the focused one.
    std::set<std::string> reachable() { return test_support::reachableByKeys(nav()); }
    // Every shown button that can be pressed under the given objects.
    static std::set<std::string> buttonsUnder(const std::vector<std::string>& roots) {
        std::set<std::string> out;
        for (const std::string& root : roots) test_support::addPressableButtons(GameObject::find(root), out);
        return out;
    }
};

constexpr const char* kTopBar = "Canvas/TopBar";
constexpr const char* kGarage = "Canvas/GaragePanel";
constexpr const char* kMain = "Canvas/MainMenuPanel";
constexpr const char* kRow = "Canvas/LevelSelectionPanel";
constexpr const char* kSettings = "Canvas/Overlays/SettingPanel";
constexpr const char* kQuestion = "Canvas/Overlays/SettingPanel/ResetQuestion";
constexpr const char* kRate = "Canvas/Overlays/RateUsPanel";
constexpr const char* kPolicy = "Canvas/Overlays/PolicyPanel";
constexpr const char* kDeal = "Canvas/Overlays/DealPanel";
constexpr const char* kMessage = "Canvas/Overlays/Message";
constexpr const char* kReward = "Canvas/Overlays/Reward";

TEST_F(MenuKeysTest, OnEveryScreenAndBoxTheArrowsReachEveryButtonFromTheFirstOne) {
    struct Case {
        std::vector<std::string> taps;  // from the garage
        // The first entry must be the panel that takes the keys, as it is compared with the
        // navigator's; the buttons under all the entries are added up.
        std::vector<std::string> panel; // the buttons that must be reached lie under these
        std::string first;              // focused as it opens
        const char* name;
        float settle = 0;               // seconds before looking
    };
    const std::string garageBack = std::string(kGarage) + "/Back", mainButtons = std::string(kMain) + "/Buttons/";
    // Taps follow one another from the garage: the reset question needs Back to the main menu,
    // Settings, then ResetProgress. Screens list the top bar as a second root; boxes leave it out,
    // so a box whose arrows wander up to the top bar fails.
    const Case cases[] = {
        {{}, {kGarage, kTopBar}, paths::kRide, "the garage, with the top bar"},
        {{}, {kGarage, kTopBar}, paths::kRide, "the garage with the gift box on the floor", 4},
        {{garageBack}, {kMain, kTopBar}, mainButtons + "Play", "the main menu"},
        {{paths::kRide}, {kRow, kTopBar}, paths::kStart, "the level row, its tiles' numbers among them"},
        {{garageBack, mainButtons + "Settings"}, {kSettings}, std::string(kSettings) + "/Box/Sound", "settings"},
        {{garageBack, mainButtons + "Settings", std::string(kSettings) + "/Box/ResetProgress"}, {kQuestion},
         std::string(kQuestion) + "/Box/Cancel", "the reset question"},
        {{garageBack, mainButtons + "RateUs"}, {kRate}, std::string(kRate) + "/Box/Rate5", "rate us"},
        {{garageBack, mainButtons + "Privacy"}, {kPolicy}, std::string(kPolicy) + "/Box/Open", "the privacy policy"},
        {{"Canvas/TopBar/Coins/Add"}, {kDeal}, std::string(kDeal) + "/Box/Watch", "the coin offer"},
    };
    for (const Case& c : cases) {
        open();
        for (const std::string& t : c.taps) tap(t);
        run(c.settle);
        showFocus();
        ASSERT_NE(nav().panel(), nullptr) << c.name << ": no panel takes the keys";
        EXPECT_EQ(nav().panel()->gameObject()->path(), c.panel.front()) << c.name;
        EXPECT_EQ(pathOf(nav().focused()), c.first) << c.name;
        const std::set<std::string> expected = buttonsUnder(c.panel);
        // Guards the comparison below: two empty sets would be equal and prove nothing.
        EXPECT_GE(expected.size(), 2u) << c.name;
        // Without this the four-second case could pass as a repeat of the first, with no gift on
        // either side.
        if (c.settle > 0) EXPECT_EQ(expected.count(std::string(kGarage) + "/Gift"), 1u) << c.name << ": the box's key button shows";
        // Equality checks both ways: a missing path is a button the arrows cannot get to, an extra
        // one is a way out of the open box.
        EXPECT_EQ(reachable(), expected) << c.name;
    }
}

TEST_F(MenuKeysTest, TheLevelRowsButtonsForAKeptRideAreReachedByTheKeys) {
    // A kept ride of level 1 (what the row reads of it: the lines before its recording).
    RideRecord ride;
    // The parts agree with each other: level 1 stands in the meta, the flags and the file name,
    // bike 0 in the flags and the file name, and the frames run in order: start 1, timer 10,
    // finish 100, last 120.
    ride.meta.level = 1;
    ride.meta.seconds = 12.5f;
    ride.meta.stars = 3;
    ride.meta.hash = "0123456789abcdef";
    ride.meta.startFrame = 1;
    ride.meta.timerStartFrame = 10;
    ride.meta.finishFrame = 100;
    ride.recording.start.scene = 2;
    ride.recording.start.flags = {{"--level", "1"}, {"--bike", "0"}};
    ride.recording.lastFrame = 120;
    // The stream does not create folders, so they come first. It is a temporary, closed at the end
    // of its statement, so the ride is written out before open() starts the menu. Binary mode
    // keeps the line ends as they are.
    fs::create_directories(folder / "data" / "rides");
    std::ofstream(folder / "data" / "rides" / "level1-bike0.ride", std::ios::binary) << RideFile::toText(ride);
    open();
    tap(paths::kRide);
    showFocus();
    const std::set<std::string> expected = buttonsUnder({kRow, kTopBar});
    // Checked by name, since the set comparison would also hold if neither side had these two
    // buttons.
    for (const char* name : {"/WatchBestRide", "/ExportBestRide"}) {
        EXPECT_EQ(expected.count(std::string(kRow) + name), 1u) << name << " shows for a level with a kept ride";
    }
    EXPECT_EQ(reachable(), expected);
}

TEST_F(MenuKeysTest, TheDailyPanelAndThePopupsOpenOnTheirAnswerAndReachEveryButton) {
    // Both are set before open(), so the menu starts with them. The stored date is month first: 3
    // January is day 0, the 4th is day 1, and the 5th, the clock's date, is day 2.
    engine::Clock::overrideNow({2027, 1, 5, 10, 0, 0});
    Prefs::setString(StoredKeys::FirstLogin, "01/03/2027"); // day 2: day 1 missed, day 2 due
    const struct {
        std::function<GameObject*(MainMenu&)> box;
        std::string first;
        const char* name;
    } cases[] = {
        {[](MainMenu& m) { return m.weeklyRewardPanel.get(); }, std::string(paths::kDaily) + "/Box/Cards/Day1/Claim",
         "the daily panel: its top-left card"},
        {[](MainMenu& m) { return m.whBike.get(); }, std::string(kMessage) + "/Box/Ok", "the message"},
        {[](MainMenu& m) { return m.objRewar.get(); }, std::string(kReward) + "/Box/Ok", "the reward"},
    };
    for (const auto& c : cases) {
        open();
        // Off first in each case, so the daily panel does not lie over the message or the reward,
        // and its own case switches it on from hidden like the others.
        menu().weeklyRewardPanel->setActive(false);
        GameObject* box = c.box(menu());
        box->setActive(true);
        run(0.05f);
        EXPECT_EQ(nav().panel(), box->getComponent<engine::FocusPanel>()) << c.name;
        EXPECT_EQ(pathOf(nav().focused()), c.first) << c.name;
        EXPECT_EQ(reachable(), buttonsUnder({box->path()})) << c.name;
    }
}

TEST_F(MenuKeysTest, EscapeAndControllerBCloseOneLayer) {
    using K = engine::KeyCode;
    const std::string garageBack = std::string(kGarage) + "/Back", mainButtons = std::string(kMain) + "/Buttons/";
    const std::string settings = mainButtons + "Settings";
    // Each case presses once and looks at both sides of the layer: shownAfter catches a press that
    // closed too much, hiddenAfter one that closed nothing.
    struct Case {
        std::vector<std::string> taps;
        std::function<void(MainMenu&)> also; // a box the game opens by itself
        bool controller;                      // B on a controller instead of Escape
        std::vector<std::string> shownAfter;
        std::vector<std::string> hiddenAfter;
        const char* name;
    };
    const auto message = [](MainMenu& m) { m.whBike->setActive(true); };
    // With the policy opened from the settings, one press must hide the policy and leave the
    // settings up. Rate us also lists the quit question as hidden: the Escape that closes the box
    // must not count again for the main menu under it.
    const Case cases[] = {
        {{}, nullptr, false, {kMain}, {kGarage}, "the garage goes back to the main menu"},
        {{}, nullptr, true, {kMain}, {kGarage}, "B does the same"},
        {{paths::kRide}, nullptr, true, {kGarage}, {kRow}, "the level row goes back to the garage"},
        {{garageBack, settings}, nullptr, false, {kMain}, {kSettings}, "settings close"},
        {{garageBack, settings, std::string(kSettings) + "/Box/ResetProgress"}, nullptr, true, {kSettings}, {kQuestion},
         "the reset question closes, the settings stay"},
        {{garageBack, settings, std::string(kSettings) + "/Box/Privacy"}, nullptr, false, {kSettings}, {kPolicy},
         "the policy opened from the settings closes, the settings stay"},
        {{garageBack, mainButtons + "RateUs"}, nullptr, false, {kMain}, {kRate, paths::kQuitConfirm},
         "rate us closes without asking to quit"},
        {{}, message, false, {kGarage}, {kMessage}, "a message over the garage closes, the garage stays"},
        {{}, message, true, {kGarage}, {kMessage}, "B too"},
    };
    for (const Case& c : cases) {
        open();
        for (const std::string& t : c.taps) tap(t);
        if (c.also) {
            c.also(menu());
            run(0.05f);
        }
        // No showFocus() before this: closing has to work straight after a tap, with the ring
        // hidden.
        if (c.controller) pad(engine::GamepadButton::B);
        else key(K::Escape);
        for (const std::string& p : c.shownAfter) EXPECT_TRUE(shown(p)) << c.name << ": " << p;
        for (const std::string& p : c.hiddenAfter) EXPECT_FALSE(shown(p)) << c.name << ": " << p;
    }
}

TEST_F(MenuKeysTest, TheArrowsWalkTheTilesWithTheCameraAndReturnPicksOne) {
    const int count = content::LevelLibrary::fileCount(content::LevelLibrary::shippedFolder());
    ASSERT_GE(count, 3);
    // The stored value is one below the level picked at the start: with 20 files it is 19, and
    // CurrentLevel is expected to be 20 further down. It is set before open() so the menu starts
    // with it.
    Prefs::setInt(StoredKeys::Levels, count - 1); // every tile open, the last one picked
    open();
    tap(paths::kRide);
    showFocus();
    ASSERT_EQ(pathOf(nav().focused()), paths::kStart);
    auto* camera = GameObject::find("LevelBackdrop/LevelCamera")->getComponent<CameraSelectLevel>();
    // "Label12" gives "12"; a button of another name, or none at all, gives an empty string, so
    // the walk below can compare tiles without a null check.
    auto tileOf = [](const engine::Button* b) -> std::string {
        const std::string name = b ? b->gameObject()->name() : "";
        return name.rfind("Label", 0) == 0 ? name.substr(5) : "";
    };
    key(engine::KeyCode::Up);
    ASSERT_NE(tileOf(nav().focused()), "") << "up from Start is a tile's number, not " << pathOf(nav().focused());
    // More than ten tiles stand in two rows: Left walks a row to its first tile, Up goes to the row above.
    for (int i = 0; i < 2 * count && tileOf(nav().focused()) != "1"; ++i) {
        // A Left that changes nothing means the row's first tile, so Up is tried and the next pass
        // goes on leftwards. The limit of two passes per level ends the walk if the focus gets
        // stuck; the check after it then fails instead of the test hanging.
        const std::string before = tileOf(nav().focused());
        key(engine::KeyCode::Left);
        if (tileOf(nav().focused()) == before) key(engine::KeyCode::Up);
    }
    EXPECT_EQ(tileOf(nav().focused()), "1") << "Left (and Up to the row above) walks to the first tile";
    run(2);
    const float firstX = menu().levelTile(1)->transform().position().x;
    // The camera's x is held between its two limits, so for a tile beyond them the expected place
    // is the limit, not the tile. std::clamp needs firstPos to be no greater than secondPos.
    EXPECT_NEAR(camera->transform().position().x, std::clamp(firstX, camera->firstPos, camera->secondPos), 1e-3f)
        << "the camera came to the focused tile";
    EXPECT_EQ(MainMenu::CurrentLevel, count) << "focus alone picks nothing";
    key(engine::KeyCode::Right);
    EXPECT_EQ(tileOf(nav().focused()), "2");
    key(engine::KeyCode::Return);
    EXPECT_EQ(MainMenu::CurrentLevel, 2) << "Return picks the focused tile";
    run(2);
    const float secondX = menu().levelTile(2)->transform().position().x;
    EXPECT_NEAR(camera->transform().position().x, std::clamp(secondX, camera->firstPos, camera->secondPos), 1e-3f);
}

TEST_F(MenuKeysTest, ReturnOnTheGiftBoxOpensItAsATapDoes) {
    open();
    run(4); // the box has dropped onto the floor
    auto* gift = GameObject::find("GarageBackdrop/GiftBox")->getComponent<GiftControler>();
    ASSERT_NE(gift, nullptr);
    // The box on the floor and the button that stands for it are two objects: the keys focus the
    // button in the garage panel, and the box's own component tells whether it opened.
    engine::Button* button = GameObject::find(std::string(kGarage) + "/Gift")->getComponent<engine::Button>();
    // With the ring already up, the Return below is not spent on showing it.
    showFocus();
    ASSERT_TRUE(nav().focus(button)) << "the gift's button is among the garage's";
    EXPECT_FALSE(gift->isCheckAnim);
    key(engine::KeyCode::Return);
    EXPECT_TRUE(gift->isCheckAnim) << "Return opened the box";
}

} // namespace
} // namespace content_test
