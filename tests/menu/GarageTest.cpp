// The garage: browsing, buying, unlocking all bikes and trying one by video.
#include "MenuFixture.h"

#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <set>

using engine::Prefs;

namespace menu_test {
namespace {

using GarageTest = MenuFixture;

// Only adds ownership flags. A test that needs an exact set clears all seven first, because flags
// from an earlier row stay stored.
void own(const std::set<int>& bikes) {
    for (int bike : bikes) Prefs::setInt("Bike" + std::to_string(bike), 1);
}
// Only the value 1 counts as owned; a missing key or another number leaves the bike out.
std::set<int> owned() {
    std::set<int> out;
    for (int bike = 0; bike < 7; ++bike) {
        if (Prefs::getInt("Bike" + std::to_string(bike)) == 1) out.insert(bike);
    }
    return out;
}
// Steps forward with the menu's own "Next", which wraps from bike 6 to bike 0, so the target is
// reached from any start. The bike must be 0 to 6, since the loop ends only on a match.
void browseTo(MainMenu& menu, int bike) {
    while (MainMenu::bikeindex != bike) menu.buttonsargs("Next");
}

TEST_F(GarageTest, BuyChargesTheBikeOnViewOnceAndOnlyWhenLocked) {
    struct Case {
        int bike;
        int coins;
        std::set<int> ownedBefore;
        int coinsAfter;
        const char* message;
        const char* name;
    };
    // The prices in these rows follow 7500 times the bike's index: 7500 for bike 1 and 6 * 7500 =
    // 45000 for bike 6.
    const std::vector<Case> cases = {
        {1, 7500, {0}, 0, "Unlocked a bike", "exactly enough coins"},
        {1, 7499, {0}, 7499, "Not enough money", "one coin short"},
        {1, 20000, {0, 1}, 20000, "You already own this bike", "an owned bike is not charged again"},
        {6, 45000, {0}, 0, "Unlocked a bike", "the last bike costs six steps"},
        {3, -50, {0}, -50, "Not enough money", "a negative balance buys nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int bike = 0; bike < 7; ++bike) Prefs::setInt("Bike" + std::to_string(bike), 0);
        own(c.ownedBefore);
        Prefs::setInt("Coins", c.coins);
        loadMenu();
        browseTo(menu(), c.bike);
        menu().buttonsargs("buy");
        menu().buttonsargs("buy"); // a second tap of the same purchase
        std::set<int> expected = c.ownedBefore;
        // A changed balance stands for a purchase, which works because the bikes bought in these
        // rows all have a price above zero.
        if (c.coinsAfter != c.coins) expected.insert(c.bike);
        EXPECT_EQ(owned(), expected);
        EXPECT_EQ(Prefs::getInt("Coins"), c.coinsAfter);
        // After a purchase the second tap has already replaced the first message, so the text to
        // expect is the one for an owned bike.
        EXPECT_EQ(menu().iswhBuymoneytxt->text(), c.coinsAfter != c.coins ? "You already own this bike" : c.message)
            << "the second tap finds the bike owned";
        EXPECT_EQ(shown(menu().Ridebtn), expected.count(c.bike) == 1);
        EXPECT_EQ(menu().Totalcoinstxt->text(), std::to_string(std::max(0, c.coinsAfter))) << "a balance below 0 shows 0";
        const bool bought = c.coinsAfter != c.coins;
        EXPECT_EQ(shown(menu().pricedetail->child(static_cast<size_t>(c.bike))), !expected.count(c.bike));
        if (bought) {
            // The fallback of -1 keeps a missing key from passing as bike 0.
            EXPECT_EQ(Prefs::getInt("Bike", -1), c.bike);
        }
    }
}

TEST_F(GarageTest, UnlockAllChargesOnlyTheLockedBikesOfTheOffer) {
    struct Case {
        std::set<int> ownedBefore;
        int coins;
        int onView;
        int coinsAfter;
        const char* message;
        bool ride;
        const char* name;
    };
    // The offer covers bikes 1 to 4. Bikes 1 to 3 cost 45000 and bike 4 alone 30000, yet all four
    // together cost 70000 and not 75000, so the full set has a price of its own. With bike 4
    // owned, 70000 - 45000 leaves 25000.
    const std::vector<Case> cases = {
        {{0}, 70000, 0, 0, "Unlocked all bike", true, "exactly the full price"},
        {{0}, 69999, 0, 69999, "Not enough money", true, "one coin short"},
        {{0}, 80000, 6, 10000, "Unlocked all bike", false, "a bike past the offer keeps its ride button hidden"},
        {{0, 4}, 70000, 1, 25000, "Unlocked all bike", true, "bike 4 owned: bikes 1 to 3 cost 45000"},
        {{0, 1, 2, 3}, 30000, 4, 0, "Unlocked all bike", true, "only bike 4 left: its own price"},
        {{0, 1, 2, 3, 4}, 5000, 2, 5000, "You already own all these bikes", true, "nothing left to unlock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int bike = 0; bike < 7; ++bike) Prefs::setInt("Bike" + std::to_string(bike), 0);
        own(c.ownedBefore);
        Prefs::setInt("Coins", c.coins);
        loadMenu();
        browseTo(menu(), c.onView);
        menu().unlockAllBikes();
        const bool bought = std::string(c.message) == "Unlocked all bike";
        // A purchase ends with bikes 0 to 4 whatever was owned before; bikes 5 and 6 stay locked.
        std::set<int> expected = bought ? std::set<int>{0, 1, 2, 3, 4} : c.ownedBefore;
        EXPECT_EQ(owned(), expected);
        EXPECT_EQ(Prefs::getInt("Coins"), c.coinsAfter);
        EXPECT_EQ(message(), c.message);
        // The button follows the bike on view, not the purchase: bike 6 is outside the offer, so
        // it cannot be ridden even after everything offered is bought.
        EXPECT_EQ(shown(menu().Ridebtn), c.ride);
        menu().unlockAllBikes();
        EXPECT_EQ(Prefs::getInt("Coins"), c.coinsAfter) << "a second tap charges nothing";
    }
}

TEST_F(GarageTest, BrowsingWrapsStoresOwnedBikesAndRestsTheButtons) {
    own({0, 2});
    loadMenu();
    // One step back from bike 0 wraps to bike 6, which is locked here.
    menu().buttonsargs("Prev");
    EXPECT_EQ(MainMenu::bikeindex, 6);
    EXPECT_TRUE(shown(menu().bikemodels[6]));
    EXPECT_FALSE(shown(menu().bikemodels[0]));
    EXPECT_EQ(menu().Pricecoinstxt[6]->text(), "45000");
    EXPECT_EQ(Prefs::getInt("BikeModels"), 0) << "a locked bike is not stored";
    EXPECT_FALSE(menu().garragePanel->child(1)->getComponent<engine::Button>()->interactable());
    EXPECT_FALSE(menu().garragePanel->child(2)->getComponent<engine::Button>()->interactable());
    // The rest runs on frame time, so the buttons come back only after frames have passed; 36
    // frames make 0.6 s at 60 frames per second.
    frames(36); // 0.6 s
    EXPECT_TRUE(menu().garragePanel->child(1)->getComponent<engine::Button>()->interactable());
    menu().buttonsargs("Next");
    EXPECT_EQ(MainMenu::bikeindex, 0);
    // From bike 0 the two steps pass the locked bike 1 and stop at the owned bike 2, the one that
    // gets stored. Calling buttonsargs directly needs no wait for the resting buttons.
    menu().buttonsargs("Next");
    menu().buttonsargs("Next");
    EXPECT_EQ(Prefs::getInt("BikeModels"), 2);
    EXPECT_TRUE(shown(menu().Ridebtn));
    EXPECT_TRUE(shown(menu().imgdetail->child(2)));
}

TEST_F(GarageTest, AStoredBikeOutsideTheGarageShowsBikeZeroAndStaysStored) {
    // 7 is the first index past the last bike, and -1 lies just below the first.
    for (int stored : {7, 99, -1}) {
        SCOPED_TRACE(stored);
        Prefs::setInt("BikeModels", stored);
        engine::Log::clear();
        loadMenu();
        EXPECT_EQ(MainMenu::bikeindex, 0);
        EXPECT_TRUE(shown(menu().bikemodels[0]));
        // The fallback to bike 0 is for display only and must not overwrite the stored value.
        EXPECT_EQ(Prefs::getInt("BikeModels"), stored);
        EXPECT_EQ(logLinesWith("\"BikeModels\""), 1);
    }
}

TEST_F(GarageTest, TryingABikeRidesItInTheCurrentLevel) {
    Prefs::setInt("Levels", 2);
    loadMenu();
    startAds();
    browseTo(menu(), 4);
    menu().WatchVideoUnlockBike();
    // A second tap before the video ends must not queue another video or start the level twice;
    // the single entry in loads below shows both.
    menu().WatchVideoUnlockBike();
    finishVideo(true);
    EXPECT_EQ(MainMenu::CurrentBike, 4);
    EXPECT_EQ(MainMenu::CurrentLevel, 3);
    // Unlike browsing, a trial stores the bike although it is not owned.
    EXPECT_EQ(Prefs::getInt("BikeModels"), 4);
    EXPECT_EQ(Prefs::getInt("Bike4"), 0) << "lent, not owned";
    EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Gameplay})) << "one video, one level start";
}

TEST_F(GarageTest, TryingABikeWithALockedLevelPickedKeepsTheGarage) {
    Prefs::setInt("Levels", 2);
    loadMenu();
    startAds();
    menu().buttonsargs("select");
    // With "Levels" at 2, level 5 is still locked. Going back to the garage keeps this pick, and
    // the trial has to check it before showing a video.
    menu().pickLevel(5);
    menu().buttonsargs("LevelSelectionBack");
    browseTo(menu(), 4);
    menu().WatchVideoUnlockBike();
    // Lets two frames pass so that a video or a scene load started by the call would have a chance
    // to show.
    frames(2);
    EXPECT_EQ(engine::AdSdk::overlay().kind, engine::AdOverlay::Kind::None) << "no video for a level that cannot start";
    EXPECT_EQ(shownLayers(), (std::vector<std::string>{"garage", "garageBackdrop"}));
    EXPECT_NE(message().find("locked"), std::string::npos);
    EXPECT_TRUE(loads.empty());
}

} // namespace
} // namespace menu_test
