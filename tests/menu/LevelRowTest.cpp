// The level row: tile markers over the stored progress, stars, picking a tile,
// starting a level and the unlock-all-levels offer.
#include "MenuFixture.h"

#include "game/play/GameManager.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "game/menu/PlayScript.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

using engine::Prefs;
using States = std::vector<std::string>;

namespace menu_test {
namespace {




// The fixture for the row tests. Every check goes through the live menu, so each test stores its
// progress first and calls loadMenu() after that.
class LevelRow : public MenuFixture {
protected:
    // Reads tiles 1 to layout.levels in order, so element 0 belongs to level 1. Comparing the
    // whole row at once also catches a marker left behind on a tile the test did not touch.
    States states() const {
        States out;
        for (int level = 1; level <= layout.levels; ++level) out.push_back(tileState(level));
        return out;
    }
};

// The current level is the stored count, held to 0..6, plus one. A stored 3 selects tile 4; a
// stored 6 gives 7, which no tile has, so nothing is selected. 99 reads as 6 and also gives 7,
// while -4 reads as 0 and gives 1.
TEST_F(LevelRow, TilesShowDoneNextSelectedAndLockedOverTheStoredProgress) {
    struct Case {
        int stored;
        States tiles;
        int currentLevel;
        // Used as a yes or no: the check compares both sides with zero, so 1 means at least one
        // line.
        int logLines;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0, {"selected", "lock", "lock", "lock", "lock", "lock"}, 1, 0, "first launch"},
        {3, {"done", "done", "done", "selected", "lock", "lock"}, 4, 0, "after level 3"},
        {5, {"done", "done", "done", "done", "done", "selected"}, 6, 0, "the last level is next"},
        {6, {"done", "done", "done", "done", "done", "done"}, 7, 0, "every level done: nothing selected"},
        {99, {"done", "done", "done", "done", "done", "done"}, 7, 1, "a stored count past the row reads as all"},
        {-4, {"selected", "lock", "lock", "lock", "lock", "lock"}, 1, 1, "a negative stored count reads as none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("Levels", c.stored);
        // Cleared before the load, because the line about a bad stored count is written while the
        // menu loads.
        engine::Log::clear();
        loadMenu();
        EXPECT_EQ(states(), c.tiles);
        EXPECT_EQ(MainMenu::CurrentLevel, c.currentLevel);
        EXPECT_EQ(GameConfig::maxLevel, 6);
        // The range is applied to the value read and not written back, so 99 is still 99 in the
        // prefs after the load.
        EXPECT_EQ(Prefs::getInt("Levels"), c.stored) << "nothing stored changes";
        EXPECT_EQ(logLinesWith("stored \"Levels\"") > 0, c.logLines > 0);
    }
}

// With 3 levels done the highest playable level is 4. Picking 2 turns its marker from done to
// selected and leaves tile 4 as next; picking 6 still moves CurrentLevel, but shows a message and
// cannot be started.
TEST_F(LevelRow, PickingMovesTheSelectionAndALockedPickSaysWhy) {
    Prefs::setInt("Levels", 3);
    loadMenu();
    menu().pickLevel(2);
    EXPECT_EQ(states(), (States{"done", "selected", "done", "next", "lock", "lock"}));
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
    EXPECT_EQ(GameManager::star, 3);
    EXPECT_TRUE(message().empty());

    menu().pickLevel(6);
    EXPECT_EQ(MainMenu::CurrentLevel, 6);
    // The level named is the one that blocks progress, stored 3 plus one, and not the level just
    // before the picked one.
    EXPECT_EQ(message(), "Level 6 is locked: finish level 4 first");
    menu().LoadLevel();
    // A load lands at the end of a frame, so a start that wrongly went through would have reached
    // `loads` by now.
    frames(2);
    EXPECT_TRUE(loads.empty()) << "a locked level never starts";
    EXPECT_FALSE(shown(menu().LoadingPanel));

    // 0 and 7 are the nearest numbers outside the row of 1..6. Each must leave the earlier pick of
    // 6 alone and log one line, which is why the log is cleared on every round.
    for (int bad : {0, 7, -3}) {
        engine::Log::clear();
        menu().pickLevel(bad);
        EXPECT_EQ(MainMenu::CurrentLevel, 6) << bad;
        EXPECT_EQ(logLinesWith("asked for level"), 1) << bad;
    }
}

// The total adds up the clamped counts and not the stored ones: 9, -2 and 3 become 3, 0 and 3,
// giving 6. The 60 is fixed and does not follow the row, whose six tiles hold at most 18.
TEST_F(LevelRow, StarsLightPerTileAndAddUpAgainstSixty) {
    struct Case {
        std::vector<int> stored; // levels 1..6
        std::vector<int> lit;
        const char* total;
        const char* name;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "0/60", "first launch"},
        {{3, 2, 1, 0, 0, 0}, {3, 2, 1, 0, 0, 0}, "6/60", "three levels rated"},
        {{3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}, "18/60", "every star of the row"},
        {{9, -2, 3, 0, 0, 0}, {3, 0, 3, 0, 0, 0}, "6/60", "stored counts outside 0..3 are clamped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys count from one, so index 0 writes "Star1". All six are written in each case,
        // which leaves nothing over from the case before.
        for (size_t i = 0; i < c.stored.size(); ++i) Prefs::setInt("Star" + std::to_string(i + 1), c.stored[i]);
        Prefs::setInt("Levels", 6);
        loadMenu();
        std::vector<int> lit;
        for (int level = 1; level <= 6; ++level) lit.push_back(starsShown(level));
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(menu().totalStar->text(), c.total);
    }
}

// A `picked` of 0 means no tile is tapped and the menu's own choice is played. With 2 levels
// stored that is level 3; with 6 stored the choice would be 7, and starting brings it back to 6.
TEST_F(LevelRow, StartingALevelLoadsTheGameplaySceneOnceWithTheBikeOnView) {
    struct Case {
        int stored;
        int picked;
        int played;
        const char* name;
    };
    const std::vector<Case> cases = {
        {2, 0, 3, "the next level"},
        {2, 1, 1, "a finished level"},
        {6, 0, 6, "every level done plays the last one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("Levels", c.stored);
        // Bike 3 has to be owned, or "select" would refuse it. The loop then presses Next until it
        // is on view, so the case does not depend on which bike the menu opens with.
        Prefs::setInt("Bike3", 1);
        loadMenu();
        while (MainMenu::bikeindex != 3) menu().buttonsargs("Next");
        menu().buttonsargs("select");
        if (c.picked) menu().pickLevel(c.picked);
        // These leftovers are set after the pick, so the values checked below have to come from
        // LoadLevel() itself.
        GameManager::star = 1;
        GameManager::lastPointPosition = {40, 3, 0}; // left by an attempt that went to the background
        GameManager::currentTimer = 33;
        menu().LoadLevel();
        menu().LoadLevel(); // a second tap
        EXPECT_TRUE(shown(menu().LoadingPanel));
        EXPECT_FALSE(shown(menu().LevelSelectionPanel));
        EXPECT_EQ(GameManager::star, 3);
        EXPECT_EQ(GameManager::lastPointPosition.x, 0) << "no revive at the old attempt's checkpoint";
        EXPECT_EQ(GameManager::currentTimer, 0);
        // Waits for the first load, then runs two more frames so that a second load from the
        // second tap would show up in the exact comparison.
        runUntil([this] { return !loads.empty(); }, 30);
        frames(2);
        EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Gameplay}));
        EXPECT_EQ(MainMenu::CurrentLevel, c.played);
        EXPECT_EQ(MainMenu::CurrentBike, 3);
        EXPECT_EQ(Prefs::getInt("BikeModels"), 3);
        loads.clear();
    }
}

// The price is 70000: having exactly that leaves 0 coins and raises the stored count from 2 to 6,
// while 69999 changes nothing. Nothing is charged when all six levels are already open.
TEST_F(LevelRow, UnlockAllLevelsNeedsTheCoinsAndSomethingLocked) {
    struct Case {
        int coins;
        int stored;
        int coinsAfter;
        int storedAfter;
        const char* message;
        std::vector<int> loads;
        const char* name;
    };
    const std::vector<Case> cases = {
        {70000, 2, 0, 6, "Unlocked all Levels", {SceneIndex::Menu}, "exactly the price"},
        {69999, 2, 69999, 2, "Not enough money", {}, "one coin short"},
        {80000, 6, 80000, 6, "Every level is unlocked already", {}, "nothing left to unlock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("Coins", c.coins);
        Prefs::setInt("Levels", c.stored);
        loadMenu();
        menu().buttonsargs("select");
        menu().UnlockAllLevel();
        // The second call must neither charge again nor load again. After a purchase it finds
        // everything open, so its message replaces the first one, and the check below expects
        // that.
        menu().UnlockAllLevel();
        EXPECT_EQ(Prefs::getInt("Coins"), c.coinsAfter);
        EXPECT_EQ(Prefs::getInt("Levels"), c.storedAfter);
        EXPECT_EQ(message(), c.storedAfter != c.stored ? "Every level is unlocked already" : c.message);
        frames(2);
        EXPECT_EQ(loads, c.loads);
        if (!c.loads.empty()) {
            // The purchase loads the menu scene again, and it comes back on the level row instead
            // of the garage.
            EXPECT_EQ(shownLayers(), (std::vector<std::string>{"levels", "levelBackdrop"}));
            EXPECT_EQ(states(), (States{"done", "done", "done", "done", "done", "done"}));
        }
        loads.clear();
    }
}

TEST_F(LevelRow, OnlyTheStartWithTheRemoteValueWaitsForTheInterstitial) {
    GameConfig::interStartGame = 1;
    loadMenu();
    startAds();
    // The fixture sets this to 0. Half a second lets the interstitial close by itself, after which
    // the held level load can go on.
    engine::AdSdk::settings().autoCloseSeconds = 0.5;
    menu().buttonsargs("select");
    menu().LoadLevel();
    // Two frames are enough for a load that does not wait, so an empty list here shows the start
    // is being held.
    frames(2);
    EXPECT_TRUE(loads.empty()) << "the interstitial is open";
    EXPECT_EQ(engine::AdSdk::overlay().kind, engine::AdOverlay::Kind::Interstitial);
    runUntil([this] { return !loads.empty(); }, 300);
    EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Gameplay}));
    int shows = 0;
    for (const auto& e : engine::AnalyticsSdk::events()) shows += e.name == "showinter";
    EXPECT_EQ(shows, 1);
}

// The arrows move from the current level and stay within 1..6. With 3 stored they start at 4, so
// five presses back go 3, 2, 1 and then stay. With 6 stored they start at 7, past the row, so the
// first press of either arrow lands on 6.
TEST_F(LevelRow, TheRowArrowsStepOneTileAndStopAtTheEnds) {
    struct Case {
        int stored;
        std::vector<const char*> pressed;
        int currentLevel;
        const char* message;
        const char* name;
    };
    const std::vector<Case> cases = {
        {3, {"levelPrev"}, 3, "", "back one from the next level"},
        {3, {"levelPrev", "levelPrev", "levelPrev", "levelPrev", "levelPrev"}, 1, "", "the first tile ends the row"},
        {3, {"levelNext"}, 5, "Level 5 is locked: finish level 4 first", "on to a locked tile says why"},
        {3, {"levelNext", "levelNext", "levelNext", "levelNext"}, 6, "Level 6 is locked: finish level 4 first",
         "the last tile ends the row"},
        {6, {"levelPrev"}, 6, "", "every level done: the first press takes the last tile"},
        {6, {"levelNext"}, 6, "", "from either arrow"},
        {6, {"levelPrev", "levelPrev"}, 5, "", "and the next goes on from there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("Levels", c.stored);
        loadMenu();
        menu().buttonsargs("select");
        for (const char* button : c.pressed) menu().buttonsargs(button);
        EXPECT_EQ(MainMenu::CurrentLevel, c.currentLevel);
        EXPECT_EQ(message(), c.message);
        // A level is playable up to the stored count plus one. The state may join several markers,
        // so the text is searched and not compared.
        EXPECT_EQ(tileState(c.currentLevel).find("selected") != std::string::npos, c.stored >= c.currentLevel - 1)
            << "a playable pick shows as selected";
    }
}

TEST_F(LevelRow, ATileWhoseLevelFileDidNotLoadSaysSoAndNeverStarts) {
    // Runs while the scene is being built, before the controller starts, so it has to be set
    // before loadMenu().
    layout.extras = [](MainMenu& m) {
        auto* tile = m.levelTile(2)->addComponent<PlayScript>();
        tile->available = false;
    };
    Prefs::setInt("Levels", 3);
    loadMenu();
    menu().pickLevel(2);
    EXPECT_EQ(message(), "Level 2 cannot be played: its level file did not load");
    menu().LoadLevel();
    // Naming the level directly must be refused just like starting the picked one.
    menu().LoadLevel(2);
    frames(3);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(shown(menu().LoadingPanel)) << "the row stays as it was";
    EXPECT_TRUE(shown(menu().LevelSelectionPanel) || shown(menu().garragePanel));

    // Level 3 is already done and its tile is normal. Starting it also shows that the refused
    // attempts did not leave the menu blocked as if a load were running.
    menu().pickLevel(3);
    menu().LoadLevel();
    frames(6);
    EXPECT_EQ(loads, std::vector<int>{SceneIndex::Gameplay}) << "the tiles around it still play";
}

TEST_F(LevelRow, TheLoadingBarFillsWithTheLoadOfTheLevel) {
    engine::UiImage* bar = nullptr;
    layout.extras = [&bar](MainMenu& m) {
        bar = engine::GameObject::create("Bar", &m.LoadingPanel->transform())->addComponent<engine::UiImage>();
        bar->setFillAmount(0);
        m.loadingBar = bar;
    };
    loadMenu();
    menu().buttonsargs("select");
    menu().LoadLevel();
    std::vector<float> fills;
    // Takes one sample per frame, at most ten, and stops as soon as the load arrives, so the bar
    // is not read after its scene has been replaced.
    for (int i = 0; i < 10 && loads.empty(); ++i) {
        frames(1);
        if (!loads.empty()) break;
        fills.push_back(bar->fillAmount());
    }
    ASSERT_EQ(loads, std::vector<int>{SceneIndex::Gameplay});
    // Reading the first and last sample needs a filled list, and comparing them needs two. Sorting
    // allows equal neighbours, so the next check is the one that demands movement.
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front()) << "the bar moves with the load";
    EXPECT_GE(fills.back(), 0.5f) << "past halfway in the last frame before the level comes in";
}

} // namespace
} // namespace menu_test
