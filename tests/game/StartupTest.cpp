// First launch, the device check, the splash flow and the two loading-bar components.
#include "GameFixture.h"

#include "content/scenes/SplashScene.h"
#include "platform/ui/UiImage.h"
#include "game/state/LoadingPanelScripts.h"
#include "game/state/SceneIndex.h"
#include "game/state/SplashScript.h"
#include "game/state/loadScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

using namespace engine;
using game_test::GameFixture;

namespace {

// Runs the real splash scene, or single start-up components, on simulated frames of 1/60 s and
// checks stored keys, bar fill and scene loads. Tests of the whole flow register the scenes first,
// load one and tick a frame before they look at it. Component tests build their own objects and
// set the fields before the first tick, and loads by index collect in a shared list.
class StartupTest : public GameFixture {
protected:
    /// The build list of the game with empty menu and gameplay scenes; counts every load by index.
    void registerScenes() {
        // Registration order must match SceneIndex, since scenes are loaded and compared by index.
        SceneManager::addScene("Splash", content::buildSplashScene);
        SceneManager::addScene("Menu", [](Scene&) { GameObject::create("Menu"); });
        SceneManager::addScene("Gameplay", [](Scene&) { GameObject::create("Gameplay"); });
        SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
    }
    /// Starts the application at the splash scene and runs it to the menu.
    void launchToMenu() {
        registerScenes();
        SceneManager::loadScene(SceneIndex::Splash);
        frames(1);
        // 400 frames are about 6.7 s of game time. A failed assertion here leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(runUntil([] { return SceneManager::activeSceneIndex() == SceneIndex::Menu; }, 400));
    }
    std::vector<int> loads;
};

// The first-launch column of the stored-key table, nothing more and nothing less.
TEST_F(StartupTest, FirstLaunchWritesExactlyTheFirstLaunchKeys) {
    // Set before the launch, because the splash decides on detailed water from these values. Both
    // are above the limits of 29 and 3900, hence WaterHD 1 below.
    Device::overrideOsLevel(34);
    Device::overrideMemoryMb(8000);
    launchToMenu();
    // The whole store is compared, so an extra key fails as a missing one does. The date comes
    // from the fixture's fixed clock.
    const nlohmann::json expected{
        {"StartFirstGame", 1}, {"FirstLogin", "01/05/2027"}, {"Levels", 0},  {"Rates", 0},
        {"numberComplete", 0}, {"Coins", 100},               {"BikeModels", 0}, {"Bike0", 1},
        {"UseCoinNumberRevive", 0}, {"WaterHD", 1},
    };
    EXPECT_EQ(Prefs::dump(), expected);
    EXPECT_EQ(MainMenu::CurrentLevel, 1);
    EXPECT_TRUE(GameConfig::musiconoff);
    EXPECT_TRUE(GameConfig::soundonoff);
    EXPECT_TRUE(Log::contains("First Load Game..........................."));
}

TEST_F(StartupTest, LaterLaunchWritesNothingAndKeepsThePlayersWaterChoice) {
    launchToMenu();
    Prefs::setInt("WaterHD", 1); // the player turned detailed water on in the settings
    const nlohmann::json before = Prefs::dump();
    relaunch();
    // Must follow relaunch(), which resets the device and would drop an earlier override.
    Device::overrideOsLevel(20); // a check that ran again would turn it off
    launchToMenu();
    EXPECT_EQ(Prefs::dump(), before);
    // The relaunch resets the statics, so a 1 here could come only from the second splash.
    EXPECT_EQ(MainMenu::CurrentLevel, 0) << "only the first launch sets CurrentLevel in the splash";
    EXPECT_FALSE(Log::contains("First Load Game"));
}

TEST_F(StartupTest, DetailedWaterNeedsLevel29And3900MegabytesAtFirstLaunch) {
    struct Case {
        int osLevel;
        int memoryMb;
        int expected;
        const char* name;
    };
    // Two cases miss one limit by a single unit and the third meets both exactly, so the limits
    // are inclusive.
    const Case cases[] = {
        {28, 3900, 0, "API level 28"},
        {29, 3899, 0, "3899 MB"},
        {29, 3900, 1, "API level 29 with 3900 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store to count as a first launch. The database is closed before
        // its files go, and the -wal and -shm files go with it because they belong to the deleted
        // database.
        Prefs::close();
        std::filesystem::remove_all(folder.path() / "prefs.sqlite");
        std::filesystem::remove_all(folder.path() / "prefs.sqlite-wal");
        std::filesystem::remove_all(folder.path() / "prefs.sqlite-shm");
        Prefs::open(folder.path());
        Device::overrideOsLevel(c.osLevel);
        Device::overrideMemoryMb(c.memoryMb);
        GameObject::create("Splash")->addComponent<SplashScript>();
        // No frame has run, so the check must happen while the component is being added. The
        // fallback -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::getInt("WaterHD", -1), c.expected);
        EXPECT_TRUE(Log::contains("API level " + std::to_string(c.osLevel)));
    }
}

TEST_F(StartupTest, SplashShowsTheLogoForTwoSecondsThenRequestsTheMenuOnce) {
    registerScenes();
    SceneManager::loadScene(SceneIndex::Splash);
    frames(1);
    // The pointer is kept because find() does not return hidden objects, and the logo is hidden
    // later on.
    GameObject* logo = GameObject::find("Splash/LogoPanel");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(Application::targetFrameRate(), 30);

    // 1.9 s: only the logo. 2.9 s: the bar fills, the menu is not requested yet.
    frames(114);
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_EQ(GameObject::find("Splash/Loading"), nullptr) << "the loading display is hidden";
    frames(60);
    ASSERT_NE(GameObject::find("Splash/Loading"), nullptr);
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Splash}));
    auto* bar = GameObject::find("Splash/Loading/Frame/Bar")->getComponent<UiImage>();
    EXPECT_GT(bar->fillAmount(), 0.8f);
    EXPECT_LE(bar->fillAmount(), 0.95f);

    // Brings the total to 295 frames, about 4.9 s, which leaves ample time for a second request to
    // show up.
    frames(120);
    EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Splash, SceneIndex::Menu})) << "the menu is loaded exactly once";
    EXPECT_EQ(SceneManager::activeSceneIndex(), SceneIndex::Menu);
}

TEST_F(StartupTest, SplashRequestsTheMenuOnlyOnceWhileTheBarKeepsFilling) {
    registerScenes();
    // A splash that outlives the menu load keeps running with its bar above
    // 0.95: only its guard keeps it from asking for the menu every frame.
    GameObject* holder = GameObject::create("Holder");
    // Without this the menu load would remove the holder, and the guard would not be exercised.
    dontDestroyOnLoad(holder);
    auto* bar = holder->addComponent<UiImage>();
    auto* splash = holder->addComponent<SplashScript>();
    splash->bar = bar;
    splash->loadTime = 0;
    frames(120);
    EXPECT_TRUE(splash->isCheck);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Menu}));
}

TEST_F(StartupTest, LoadingPanelBarStopsJustAboveNineTenths) {
    GameObject* panel = GameObject::create("LoadingPanel");
    GameObject* display = GameObject::create("Display", &panel->transform());
    display->setActive(false);
    auto* bar = GameObject::create("Bar", &panel->transform())->addComponent<UiImage>();
    // The panel is switched off while the component is added and wired, so that activation finds
    // both references set.
    panel->setActive(false);
    auto* loading = panel->addComponent<LoadingPanelScripts>();
    loading->loadingbar = bar;
    loading->loadingObj = display;
    panel->setActive(true);
    // Checked before a frame is ticked: activation itself shows the display and empties the bar.
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    frames(120);
    EXPECT_GT(bar->fillAmount(), 0.9f);
    // The bar may pass 0.9 by one frame's step at most: 0.9 + 0.0167, plus a small rounding
    // margin.
    EXPECT_LE(bar->fillAmount(), 0.9f + game_test::kFrame + 1e-4f);
}

TEST_F(StartupTest, LoadSceneLoadsTheNextSceneAfterItsTime) {
    registerScenes();
    SceneManager::loadScene(SceneIndex::Menu);
    frames(1);
    auto* loader = GameObject::create("Loader")->addComponent<loadScene>();
    loader->LoadingTime = 0.5f;
    // 25 frames are 0.42 s, short of the 0.5 s; the 10 further ones reach 0.58 s, so the load
    // falls between the two checks.
    frames(25);
    EXPECT_EQ(SceneManager::activeSceneIndex(), SceneIndex::Menu);
    frames(10);
    EXPECT_EQ(SceneManager::activeSceneIndex(), SceneIndex::Gameplay);
}

} // namespace
