#include "game/state/SplashScript.h"

#include "game/state/FirstLogin.h"
#include "game/state/GameConfig.h"
#include "game/state/MainMenu.h"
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
constexpr int kMenuScene = 1;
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
    FirstLogin::store(engine::Clock::today());
    Prefs::setInt(StoredKeys::Levels, 0);
    Prefs::setInt(StoredKeys::Rates, 0);
    Prefs::setInt(StoredKeys::numberComplete, 0);
    Prefs::setInt(StoredKeys::StartFirstGame, 1);
    Prefs::setInt(StoredKeys::Coins, GameConfig::coinInit);
    Prefs::setInt(StoredKeys::BikeModels, 0);
    Prefs::setInt(StoredKeys::BikeOwned(0), 1);
    Prefs::setInt(StoredKeys::Levels, 0);
    Prefs::setInt(StoredKeys::UseCoinNumberRevive, 0);
    CheckDevice();
    MainMenu::CurrentLevel = Prefs::getInt(StoredKeys::Levels, 0) + 1;
    GameConfig::musiconoff = true;
    GameConfig::soundonoff = true;
    isFirst = true;
}

void SplashScript::CheckDevice() {
    const int osLevel = engine::Device::osLevel();
    engine::Log::info("API level ", osLevel);
    const bool detailedWater = osLevel >= kWaterHdMinOsLevel && engine::Device::memoryMb() >= kWaterHdMinMemoryMb;
    Prefs::setInt(StoredKeys::WaterHD, detailedWater ? 1 : 0);
}

void SplashScript::update() {
    loadTime -= engine::Time::deltaTime();
    if (loadTime > 0) return;
    if (logoPanel) logoPanel->setActive(false);
    if (loadingObj) loadingObj->setActive(true);
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() + engine::Time::deltaTime());
    if (bar->fillAmount() > kMenuRequestFill && !isCheck) {
        isCheck = true;
        engine::SceneManager::loadScene(kMenuScene);
    }
}

void SplashScript::Load() { isLaunch = false; }

const engine::MethodTable& SplashScript::methods() const {
    static const auto table = engine::MethodTable::of<SplashScript>({{"Load", &SplashScript::Load}});
    return table;
}
