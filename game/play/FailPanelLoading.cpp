/*
 * Chooses between the plain fail view and the revive offer each time the panel is enabled, from
 * the checkpoint position held in GameManager. It also holds the interstitial request for a lost
 * level, which the plain path makes at once and the revive offer makes when its countdown ends.
 */
#include "game/play/FailPanelLoading.h"

#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"

void FailPanelLoading::interstitialOnLosing() {
    AdsManager* ads = AdsManager::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    const int level = MainMenu::CurrentLevel;
    if (ads->IsInterstitialAvailable()) {
        analytics->ShowInter("LostLevel", level);
        ads->ShowInterstitial();
        if (level == 1) {
            // Level 1 keeps two stored counters, this one for interstitials shown and the other
            // for losses where none was ready.
            GameConfig::setShowInterlv1Complete(GameConfig::showInterlv1Complete() + 1);
            analytics->ShowInterLv1("LostLevel", "truelost");
        }
    } else if (level == 1) {
        GameConfig::setShowInterlv1False(GameConfig::showInterlv1False() + 1);
        analytics->ShowInterLv1("LostLevel", "falselost");
    }
}

void FailPanelLoading::onEnable() {
    engine::GameObject* panel = gameObject();
    // The views are found by position, so reordering the panel's children in the scene would swap
    // them.
    engine::GameObject* plainView = panel->child(0);
    engine::GameObject* offer = panel->child(1);
    const int level = MainMenu::CurrentLevel;
    // A checkpoint at exactly x = 0 reads as none: the attempt has nowhere to revive.
    if (GameManager::lastPointPosition.x == 0) {
        // Requested here because the offer stays closed on this path, and its countdown would
        // otherwise make the request.
        interstitialOnLosing();
        AnalyticsManager::Instance()->LostLevel(level);
        if (plainView) plainView->setActive(true);
        if (offer) offer->setActive(false);
        return;
    }
    AnalyticsManager::Instance()->ReviveShow(level);
    if (plainView) plainView->setActive(false);
    // Activating the offer runs its onEnable(), which starts the countdown.
    if (offer) offer->setActive(true);
    if (GameManager* gm = GameManager::instance.get()) gm->isFailRewarded = true;
}
