// The try-bike offer after a finished level: which bike it offers, and that
// one opening goes on to the next level once whatever is pressed.
#include "tests/game/GameFixture.h"

#include "game/menu/UnlockBikeCompleteView.h"
#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/AdSdk.h"

#include <set>

using engine::GameObject;
using engine::Prefs;

namespace menu_test {
namespace {

// Opens the offer panel again and again under different stored values and answers, and checks the
// offered bike, the level and the bike ridden. The offer is chosen while the panel is being
// switched on, so stored values must be set before open(). The panel reaches the rest of the game
// through the static GameManager pointer, which makeController fills, and through the AdsManager
// singleton. Objects made in a scene are not reused after another load, so a test that loads one
// rebuilds controller and panel.
class TryBikeOfferTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::AdSdk::settings().appKey = "test-app-key";
        // No loading delay and a video of half a second keep the ad test short.
        engine::AdSdk::settings().loadDelaySeconds = 0;
        engine::AdSdk::settings().rewardedSeconds = 0.5;
        engine::AdSdk::settings().autoCloseSeconds = 0;
        engine::SceneManager::addScene("Result", [](engine::Scene&) { GameObject::create("Result"); });
        engine::SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
        engine::SceneManager::loadScene(0);
        frames(1);
        loads.clear();
        makeController();
        // Ten levels leave room to move on from level 3.
        GameConfig::maxLevel = 10;
        MainMenu::CurrentLevel = 3;
        MainMenu::CurrentBike = 0;
        Prefs::setInt("Bike0", 1);
    }
    /// The level play controller as the offer finds it: only its button table is used.
    void makeController() {
        GameObject* holder = GameObject::create("GameManager");
        // Switched off before the component is added, so the controller is never added to a
        // running object.
        holder->setActive(false);
        controller = holder->addComponent<GameManager>();
        GameManager::instance = controller;
    }
    /// Opens the offer panel (a new opening each time).
    UnlockBikeCompleteView* open() {
        // Built once and then reused; a test that wants a new panel sets the pointer to null
        // first.
        if (!panel) {
            panel = GameObject::create("TryBikeOffer");
            // Off while it is being wired, so that the close button is in place before the first
            // opening.
            panel->setActive(false);
            view = panel->addComponent<UnlockBikeCompleteView>();
            view->btnCross = GameObject::create("Cross", &panel->transform());
            controller->UnLockBikePanel = panel;
        }
        // Off and then on makes a real opening even when the panel is already showing.
        panel->setActive(false);
        panel->setActive(true);
        return view;
    }
    void startAds() {
        // Loading the file replaces the settings, so the timings chosen in the set-up are kept
        // aside and put back, and only the key is taken from the file.
        const engine::AdSettings wanted = engine::AdSdk::settings();
        game_test::writeText(folder.path() / "ads.json", R"({"appKey": "from-file"})");
        engine::AdSdk::loadSettings(folder.path());
        const std::string key = engine::AdSdk::settings().appKey;
        engine::AdSdk::settings() = wanted;
        engine::AdSdk::settings().appKey = key;
        AdsManager::Instance()->Init();
        frames(2);
    }

    GameManager* controller = nullptr;
    GameObject* panel = nullptr;
    UnlockBikeCompleteView* view = nullptr;
    std::vector<int> loads;
};

TEST_F(TryBikeOfferTest, EachOpeningOffersTheNextBikeNotOwned) {
    struct Case {
        int stored;
        std::set<int> owned;
        int offered;
        bool closes;
        const char* name;
    };
    // The search starts after the stored bike and wraps from 6 to 1. With 6 stored and 1, 2 and 3
    // owned it passes those three and offers 4. With 3 stored and the others owned it finds
    // nothing new, so the number stays 3 and the panel closes. A stored 99 or 0 counts as 1, so
    // the search begins at 2; in the last row 2 is owned and the offer is 3.
    const std::vector<Case> cases = {
        {1, {}, 2, false, "the next bike"},
        {6, {}, 1, false, "after bike 6 comes bike 1"},
        {6, {1, 2, 3}, 4, false, "owned bikes are passed over"},
        {3, {1, 2, 4, 5, 6}, 3, true, "only last time's bike left: the panel closes"},
        {2, {1, 2, 3, 4, 5, 6}, 2, true, "every bike owned: the panel closes"},
        {99, {}, 2, false, "a stored offer outside 1..6 reads as 1"},
        {0, {2}, 3, false, "a stored 0 reads as 1 too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes a 0 as well as a 1 for every bike, so nothing owned in an earlier row carries
        // over.
        for (int bike = 1; bike <= 6; ++bike) Prefs::setInt("Bike" + std::to_string(bike), c.owned.count(bike) ? 1 : 0);
        Prefs::setInt("VideoTryBike", c.stored);
        open();
        EXPECT_EQ(Prefs::getInt("VideoTryBike"), c.offered);
        EXPECT_EQ(panel->activeSelf(), !c.closes);
        EXPECT_EQ(UnlockBikeCompleteView::offeredBike(), c.offered);
    }
}

TEST_F(TryBikeOfferTest, TheCloseButtonShowsThreeSecondsAfterTheFirstOpening) {
    open();
    EXPECT_FALSE(view->btnCross->activeSelf());
    // At 60 frames a second 170 frames are about 2.8 s and the 15 more make about 3.1 s, one check
    // on each side of the three seconds.
    frames(170);
    EXPECT_FALSE(view->btnCross->activeSelf());
    frames(15);
    EXPECT_TRUE(view->btnCross->activeSelf());
}

TEST_F(TryBikeOfferTest, OneOpeningGoesOnToTheNextLevelOnce) {
    struct Case {
        std::vector<const char*> answers; // within one frame: "no", a video "watched" or "closed" early
        int level;
        int bike;
        const char* name;
    };
    // The first answer that moves on decides. With 1 stored the offer is bike 2, so a watched
    // video gives level 4 and bike 2, while a no gives level 4 and leaves bike 0. A video closed
    // early decides nothing and leaves the offer open.
    const std::vector<Case> cases = {
        {{"no", "no"}, 4, 0, "declined twice"},
        {{"watched", "watched"}, 4, 2, "two completions of one offer"},
        {{"watched", "no"}, 4, 2, "a no after the video"},
        {{"no", "watched"}, 4, 0, "a video after a no rides no further level"},
        {{"closed", "no"}, 4, 0, "a video closed early, then no"},
        {{"closed"}, 3, 0, "a video closed early stays on the offer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::loadScene(0);
        frames(1);
        makeController();
        // The old panel belonged to the scene just replaced; null makes open() build another.
        panel = nullptr;
        MainMenu::CurrentLevel = 3;
        MainMenu::CurrentBike = 0;
        Prefs::setInt("VideoTryBike", 1);
        open();
        // The copy into a string makes the comparisons below work on text. No frame runs between
        // the answers, so the second arrives before a scene change could remove the view.
        for (const std::string answer : c.answers) {
            if (answer == "no") view->NoClick();
            else view->OnAdsComplete(answer == "watched");
        }
        EXPECT_EQ(MainMenu::CurrentLevel, c.level);
        EXPECT_EQ(MainMenu::CurrentBike, c.bike);
    }
}

TEST_F(TryBikeOfferTest, TwoTapsOnYesWaitForOneVideo) {
    startAds();
    open();
    view->YesClick();
    view->YesClick();
    // The second press must not add another listener, or one video would be answered twice.
    EXPECT_EQ(AdsManager::Instance()->onRewardAdsComplete.size(), 1u);
    runUntil([] { return engine::AdSdk::overlay().kind == engine::AdOverlay::Kind::None; }, 300);
    // Level 3 plus one: a second answer would have shown as 5.
    EXPECT_EQ(MainMenu::CurrentLevel, 4);
    EXPECT_EQ(MainMenu::CurrentBike, 2);
}

} // namespace
} // namespace menu_test
