/*
 * Runs the countdown of the revive offer and hands over to the plain fail view. onEnable() resets
 * the time and hides the close button, and update() counts down, redraws the time and brings the
 * button back. The close button and the end of the countdown both leave through CrossBack(), but
 * only the countdown asks for an interstitial first.
 */
#include "game/play/FailPanelControler.h"

#include "game/play/FailPanelLoading.h"
#include "game/play/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/menu/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <string>

const engine::FieldTable& FailPanelControler::fields() const {
    using F = FailPanelControler;
    static const auto table = engine::FieldTable::of<F>(
        {engine::field("isTime", &F::isTime), engine::field("failPanel", &F::failPanel),
         engine::field("btnBack", &F::btnBack), engine::field("countdownRing", &F::countdownRing),
         engine::field("countdownText", &F::countdownText)},
        &Component::fields());
    return table;
}

void FailPanelControler::onEnable() {
    if (GameManager* gm = GameManager::instance.get()) {
        if (engine::AudioSource* music = gm->gamePlayeAudio.get()) music->stop();
        if (engine::AudioSource* fail = gm->FailedSound.get()) fail->play();
    }
    // Replaces whatever value the scene or an earlier opening left, so each offer starts at the
    // full 8 s.
    isTime = kOfferSeconds;
    if (engine::GameObject* close = btnBack.get()) close->setActive(false);
    showTimeLeft();
}

void FailPanelControler::update() {
    // A revive under way reloads the scene; the offer must not close over it with an ad.
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->reviving()) return;
    isTime -= engine::Time::deltaTime();
    // The time already spent is 8 - isTime, so the button appears once isTime has fallen to 6.5.
    if (kOfferSeconds - isTime >= kCloseButtonDelay) {
        if (engine::GameObject* close = btnBack.get()) close->setActive(true);
    }
    // Drawn before the check for the end, so the last frame shows an empty ring and 0.
    showTimeLeft();
    if (isTime > 0) return;
    FailPanelLoading::interstitialOnLosing();
    // Deactivates this object, which stops update(), so the interstitial is not requested again on
    // the next frame.
    CrossBack();
}

void FailPanelControler::CrossBack() {
    // Logged for a closed offer and for one that ran out alike.
    AnalyticsManager::Instance()->ReviveBack(MainMenu::CurrentLevel);
    gameObject()->setActive(false);
    if (engine::GameObject* plainView = failPanel.get()) plainView->setActive(true);
}

void FailPanelControler::showTimeLeft() {
    // The last frame usually takes isTime below zero, which the ring and the text must not show.
    // With 5.2 s left the ring is filled to 0.65 and the text reads 6.
    const float left = std::max(isTime, 0.0f);
    if (engine::UiImage* ring = countdownRing.get()) ring->setFillAmount(left / kOfferSeconds);
    if (engine::Text* text = countdownText.get()) text->setText(std::to_string(static_cast<int>(std::ceil(left))));
}

const engine::MethodTable& FailPanelControler::methods() const {
    static const auto table = engine::MethodTable::of<FailPanelControler>({{"CrossBack", &FailPanelControler::CrossBack}});
    return table;
}
