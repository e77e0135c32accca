/*
 * Fills an emptied bar by the frame time; the test precedes the addition, so 0.89 plus a 0.03 s
 * frame stops at 0.92.
 */
#include "game/state/LoadingPanelScripts.h"

#include "platform/core/Time.h"

namespace {
constexpr float kHoldFill = 0.9f;
}

void LoadingPanelScripts::onEnable() {
    if (loadingObj) loadingObj->setActive(true);
    if (loadingbar) loadingbar->setFillAmount(0);
}

void LoadingPanelScripts::update() {
    if (loadingbar && loadingbar->fillAmount() <= kHoldFill) {
        loadingbar->setFillAmount(loadingbar->fillAmount() + engine::Time::deltaTime());
    }
}
