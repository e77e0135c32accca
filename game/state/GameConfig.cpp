/*
 * Passes two counters straight through to the stored settings, so they outlast the process, while
 * the other fields live in memory and go back to their initial values in resetStatics.
 */
#include "game/state/GameConfig.h"

#include "game/state/StoredKeys.h"
#include "platform/prefs/Prefs.h"

int GameConfig::showInterlv1Complete() { return engine::Prefs::getInt(StoredKeys::showInterlv1Complete, 0); }
void GameConfig::setShowInterlv1Complete(int value) { engine::Prefs::setInt(StoredKeys::showInterlv1Complete, value); }
int GameConfig::showInterlv1False() { return engine::Prefs::getInt(StoredKeys::showInterlv1False, 0); }
void GameConfig::setShowInterlv1False(int value) { engine::Prefs::setInt(StoredKeys::showInterlv1False, value); }

// These values repeat the header's initialisers, so change both together. The two stored counters
// are left alone.
void GameConfig::resetStatics() {
    maxLevel = 10;
    coinInit = 100;
    interStartGame = 0;
    restartInter = false;
    numberWinAnim = 1;
    hdGraphic = false;
    musiconoff = true;
    interCompleteShow = false;
    soundonoff = true;
    vibraonoff = true;
    soundAds = false;
    checkStart = false;
    videoAdsCoins = 0;
    VideoBikeIndex = 0;
}
