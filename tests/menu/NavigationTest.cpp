// The menu's button table, its back operation and the coin offer's video.
#include "MenuFixture.h"

#include "game/menu/QuitConfirm.h"
#include "platform/core/GameObject.h"

#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Text.h"

using engine::Prefs;
using Layers = std::vector<std::string>;

namespace menu_test {
namespace {

using NavigationTest = MenuFixture;

// Each row starts from a freshly loaded menu, which opens on the garage. The earlier presses just
// lead to the screen where the last one is tested.
TEST_F(NavigationTest, EveryButtonNameShowsItsScreen) {
    struct Case {
        std::vector<const char*> pressed; // the last one is the row under test
        Layers shown;
        bool quits;
        const char* name;
    };
    const Layers garage{"garage", "garageBackdrop"};
    const std::vector<Case> cases = {
        {{"GarrageBack"}, {"main", "garageBackdrop"}, false, "garage back shows the main menu"},
        {{"GarrageBack", "play"}, garage, false, "play opens the garage"},
        {{"select"}, {"levels", "levelBackdrop"}, false, "select opens the level row"},
        {{"select", "LevelSelectionBack"}, garage, false, "level row back returns to the garage"},
        {{"Setting"}, {"garage", "settings", "garageBackdrop"}, false, "settings open over the garage"},
        {{"Setting", "SettingBack"}, garage, false, "settings back closes them"},
        {{"Cashadd"}, {"garage", "deal", "garageBackdrop"}, false, "the coin offer opens"},
        {{"Cashadd", "Dealbackbtn"}, garage, false, "the coin offer closes"},
        {{"RateUs"}, garage, false, "rate us only clicks"},
        {{"levelNext"}, garage, false, "level next picks the next tile and keeps the screen"},
        {{"levelPrev"}, garage, false, "level prev picks the one before and keeps the screen"},
        {{"No"}, garage, false, "no only clicks"},
        {{"Quit"}, garage, true, "quit quits"},
        {{"Yes"}, garage, true, "yes quits"},
        {{"PLAY"}, garage, false, "a name differing in case does nothing"},
        {{"select "}, garage, false, "a name with a trailing space does nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A quit request outlives a menu load, so without the reset the "Quit" row would make the
        // rows after it fail.
        engine::Device::reset();
        loadMenu();
        // Cleared after the load, so the count below covers just the presses.
        engine::Log::clear();
        for (const char* button : c.pressed) menu().buttonsargs(button);
        EXPECT_EQ(shownLayers(), c.shown);
        EXPECT_EQ(engine::Device::quitRequested(), c.quits);
        // Names must match exactly. These two differ from real buttons by case or by one space,
        // and each must log one line; known names log none.
        const bool unknown = std::string(c.pressed.back()) == "PLAY" || std::string(c.pressed.back()) == "select ";
        EXPECT_EQ(logLinesWith("no button named"), unknown ? 1 : 0);
    }
}

// The view starts at bike 0, so two presses of Next reach bike 2, which is owned. The refused try
// on bike 3 must keep the earlier choice of 2, stay in the garage and show a message.
TEST_F(NavigationTest, SelectTakesTheBikeOnViewAndRefusesALockedOne) {
    Prefs::setInt("Bike2", 1);
    loadMenu();
    menu().buttonsargs("Next");
    menu().buttonsargs("Next");
    menu().buttonsargs("select");
    EXPECT_EQ(MainMenu::CurrentBike, 2);
    EXPECT_EQ(shownLayers(), (Layers{"levels", "levelBackdrop"}));

    menu().buttonsargs("LevelSelectionBack");
    menu().buttonsargs("Next"); // bike 3, locked
    menu().buttonsargs("select");
    EXPECT_EQ(MainMenu::CurrentBike, 2);
    EXPECT_EQ(shownLayers(), (Layers{"garage", "garageBackdrop"}));
    EXPECT_FALSE(message().empty());
}

// One call closes one layer: first the daily panel, then settings, then the coin offer. With none
// of them open it steps back a screen, from the level row to the garage or from the garage to the
// main menu, where it stops.
TEST_F(NavigationTest, BackClosesTheTopmostLayerFirst) {
    struct Case {
        std::vector<const char*> pressed;
        std::vector<const char*> overlays; // shown on top by hand
        Layers after;
        const char* name;
    };
    const std::vector<Case> cases = {
        {{}, {"daily", "settings"}, {"garage", "settings", "garageBackdrop"}, "daily closes before settings"},
        {{}, {"settings", "deal"}, {"garage", "deal", "garageBackdrop"}, "settings close before the offer"},
        {{}, {"deal"}, {"garage", "garageBackdrop"}, "the offer closes"},
        {{"GarrageBack"}, {}, {"main", "garageBackdrop"}, "the main menu stays"},
        {{}, {}, {"main", "garageBackdrop"}, "the garage goes back to the main menu"},
        {{"select"}, {}, {"garage"}, "the level row goes back to the garage without its backdrop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadMenu();
        for (const char* button : c.pressed) menu().buttonsargs(button);
        // Turning the name into a string makes the comparisons below compare text; two char
        // pointers would compare addresses.
        for (const std::string overlay : c.overlays) {
            if (overlay == "daily") menu().weeklyRewardPanel->setActive(true);
            if (overlay == "settings") menu().SettingPanel->setActive(true);
            if (overlay == "deal") menu().DealPanel->setActive(true);
        }
        menu().back_operation();
        EXPECT_EQ(shownLayers(), c.after);
    }
}

// Reaches back_operation() through the input system, where the test above calls it directly. From
// the garage one press leads to the main menu.
TEST_F(NavigationTest, TheBackKeyRunsTheBackOperation) {
    loadMenu();
    engine::ScriptedInput::keyDown(engine::KeyCode::Escape);
    frames(1);
    engine::ScriptedInput::keyUp(engine::KeyCode::Escape);
    frames(1);
    EXPECT_EQ(shownLayers(), (Layers{"main", "garageBackdrop"}));
}

TEST_F(NavigationTest, EscapeAsksToQuitOnlyWhenNothingIsLeftToClose) {
    // The quit box is optional and the standard scene has none, so this test adds one with its
    // panel closed.
    layout.extras = [](MainMenu& m) {
        auto* box = engine::GameObject::create("QuitConfirm")->addComponent<QuitConfirm>();
        box->panel = engine::GameObject::create("Box", &box->transform());
        box->panel->setActive(false);
        m.quitConfirm = box;
    };
    loadMenu();
    // One full press and release. The frame after the release lets the next call count as a new
    // press and not as the same key held down.
    auto escape = [this] {
        engine::ScriptedInput::keyDown(engine::KeyCode::Escape);
        frames(1);
        engine::ScriptedInput::keyUp(engine::KeyCode::Escape);
        frames(1);
    };
    escape();
    EXPECT_EQ(shownLayers(), (Layers{"main", "garageBackdrop"}));
    EXPECT_FALSE(menu().quitConfirm->isOpen()) << "the garage closed; nothing asked yet";
    escape();
    EXPECT_TRUE(menu().quitConfirm->isOpen());
    escape();
    EXPECT_FALSE(menu().quitConfirm->isOpen()) << "a second Escape answers no";
    EXPECT_FALSE(engine::Device::quitRequested());
    EXPECT_EQ(shownLayers(), (Layers{"main", "garageBackdrop"}));
}

// The flag is static, so it survives the scene change. The menu clears it once used, so a later
// ordinary load opens the garage again. No "select" is pressed on this path, so the bike has to
// come from the stored "BikeModels".
TEST_F(NavigationTest, UnlockingAllLevelsReopensTheMenuOnTheLevelRow) {
    Prefs::setInt("BikeModels", 2);
    Prefs::setInt("Bike2", 1);
    MainMenu::toLevelSelection = true;
    loadMenu();
    EXPECT_FALSE(MainMenu::toLevelSelection);
    EXPECT_EQ(MainMenu::CurrentBike, 2);
    EXPECT_EQ(shownLayers(), (Layers{"levels", "levelBackdrop"}));
}

TEST_F(NavigationTest, TheUnlockAllLevelsButtonStaysHiddenOnceEveryLevelIsDone) {
    Prefs::setInt("Levels", 6);
    loadMenu();
    // Switches the button on three times and expects it hidden a frame later each time, so hiding
    // it once at the start would not be enough.
    for (int i = 0; i < 3; ++i) {
        menu().unlockAllLevel->setActive(true);
        frames(1);
        EXPECT_FALSE(shown(menu().unlockAllLevel));
    }
}

// Two taps come before the video ends. Watching it takes 1000 coins to 1300, where paying for both
// taps would give 1600. The offer closes and the reward popup opens just when coins are paid.
TEST_F(NavigationTest, TheCoinVideoPaysOnceForTwoTapsAndOnlyWhenWatched) {
    struct Case {
        bool watched;
        int coins;
        bool reward;
        const char* name;
    };
    const std::vector<Case> cases = {
        {true, 1300, true, "watched to the end pays the button's amount once"},
        {false, 1000, false, "closed early pays nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the first one leaves 1300 behind.
        Prefs::setInt("Coins", 1000);
        loadMenu();
        startAds();
        menu().buttonsargs("Cashadd");
        menu().WatchVideoReward(300);
        menu().WatchVideoReward(300);
        finishVideo(c.watched);
        EXPECT_EQ(Prefs::getInt("Coins"), c.coins);
        EXPECT_EQ(menu().Totalcoinstxt->text(), std::to_string(c.coins));
        EXPECT_EQ(shown(menu().DealPanel), !c.watched);
        EXPECT_EQ(shown(menu().objRewar), c.reward);
        if (c.reward) {
            EXPECT_EQ(menu().numberReWar->text(), "You have receive 300Coin");
        }
        // Holds for the closed video too: a handler left in the list could pay out when some later
        // video ends.
        EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 0u);
    }
}

// 2147483000 plus 1000 passes the largest 32-bit int, 2147483647, by 353. The whole reward is
// refused rather than cut to fit. Adding 647 lands exactly on the limit and is still accepted.
TEST_F(NavigationTest, ACoinRewardThatWouldOverflowIsRefused) {
    Prefs::setInt("Coins", 2147483000);
    loadMenu();
    menu().AddCoin(1000);
    EXPECT_EQ(Prefs::getInt("Coins"), 2147483000);
    EXPECT_EQ(logLinesWith("would overflow"), 1);
    menu().AddCoin(647);
    EXPECT_EQ(Prefs::getInt("Coins"), 2147483647);
}

} // namespace
} // namespace menu_test
