#pragma once
// On the fail panel (LevelFailedPanel): each time the panel opens it picks what
// it shows. Before any checkpoint, the plain fail view (child 0) and maybe an
// interstitial; after one, the revive offer (child 1), which counts down itself.
#include "game/play/FailPanel.h"

class FailPanelLoading : public FailPanel {
public:
    /// The choice between the plain fail view and the revive offer.
    void onEnable() override;
    /// Nothing: the crash handling opens the panel by activating it.
    void levelFailed() override {}

    /// The interstitial of a lost level: shown when one is ready, counted on level 1; nothing waits for it.
    static void interstitialOnLosing();
};
