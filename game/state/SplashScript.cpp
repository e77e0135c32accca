/*
 * Runs the start-up in two stages: awake prepares the stored defaults and empties the bar, then
 * update counts the logo down and fills the bar until the menu is requested. The stored
 * StartFirstGame flag decides whether defaults are written. CheckDevice only adds its choice to
 * the batch, which StartFirstLoadGame then writes as a whole.
 */
#include "game/state/SplashScript.h"

#include "game/state/FirstLogin.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

using engine::Prefs;

namespace {
constexpr int kSplashFrameRate = 30; // frames per second
constexpr float kMenuRequestFill = 0.95f;
constexpr int kWaterHdMinOsLevel = 29;
constexpr int kWaterHdMinMemoryMb = 3900;
} // namespace

void SplashScript::awake() {
    engine::Application::setTargetFrameRate(kSplashFrameRate);
    StartFirstLoadGame();
    engine::Time::setTimeScale(1);
    if (bar) bar->setFillAmount(0);
}

void SplashScript::StartFirstLoadGame() {
    if (Prefs::getInt(StoredKeys::StartFirstGame, 0) != 0) {
        isFirst = false;
        return;
    }
    engine::Log::info("First Load Game...........................");
    // One transaction: a launch killed part-way must not leave "StartFirstGame"
    // on disk without the starting coins and bike, or the next launch skips them for good.
    engine::PrefsBatch firstLaunch;
    FirstLogin::store(engine::Clock::today(), firstLaunch);
    firstLaunch.setInt(StoredKeys::Levels, 0)
        .setInt(StoredKeys::Rates, 0)
        .setInt(StoredKeys::numberComplete, 0)
        .setInt(StoredKeys::StartFirstGame, 1)
        .setInt(StoredKeys::Coins, GameConfig::coinInit)
        .setInt(StoredKeys::BikeModels, 0)
        .setInt(StoredKeys::BikeOwned(0), 1)
        .setInt(StoredKeys::UseCoinNumberRevive, 0);
    CheckDevice(firstLaunch);
    Prefs::write(firstLaunch);
    // Reads the stored value, so it follows the write: Levels is 0 at this point and CurrentLevel
    // becomes 1.
    MainMenu::CurrentLevel = Prefs::getInt(StoredKeys::Levels, 0) + 1;
    GameConfig::musiconoff = true;
    GameConfig::soundonoff = true;
    isFirst = true;
}

void SplashScript::CheckDevice(engine::PrefsBatch& firstLaunch) {
    const int osLevel = engine::Device::osLevel();
    engine::Log::info("API level ", osLevel);
    // Both limits are inclusive and both must hold: level 29 with 3900 MB stores 1, level 34 with
    // 3000 MB stores 0.
    const bool detailedWater = osLevel >= kWaterHdMinOsLevel && engine::Device::memoryMb() >= kWaterHdMinMemoryMb;
    firstLaunch.setInt(StoredKeys::WaterHD, detailedWater ? 1 : 0);
}

void SplashScript::update() {
    // Goes on falling below zero, so every frame after the countdown passes the test and moves the
    // bar.
    loadTime -= engine::Time::deltaTime();
    if (loadTime > 0) return;
    if (logoPanel) logoPanel->setActive(false);
    if (loadingObj) loadingObj->setActive(true);
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() + engine::Time::deltaTime());
    // At 30 frames per second each frame adds about 0.033, so the 29th step passes 0.95. The bar
    // stays above that mark, and without isCheck each later frame would request the menu again.
    if (bar->fillAmount() > kMenuRequestFill && !isCheck) {
        isCheck = true;
        engine::SceneManager::loadScene(SceneIndex::Menu);
    }
}

void SplashScript::Load() { isLaunch = false; }

const engine::MethodTable& SplashScript::methods() const {
    static const auto table = engine::MethodTable::of<SplashScript>({{"Load", &SplashScript::Load}});
    return table;
}
