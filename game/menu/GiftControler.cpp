/*
 * Runs the gift box as a cycle driven by update. While the garage is hidden every frame resets the
 * cycle; once it shows, a delayed coroutine gives the box a rigid body so that it falls, a timer
 * turns it, and a tap or its key button opens it. Opening starts a rewarded video, whose
 * completion callback pays the coins and starts the popup and closing sequence. isCheckAnim locks
 * out further openings during that sequence.
 */
#include "game/menu/GiftControler.h"

#include "game/menu/CoinBalance.h"
#include "game/menu/MainMenu.h"
#include "game/menu/TapRay.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

using engine::Wait;

namespace {
constexpr float kRestYaw = 90; // degrees: the box's face towards the garage camera
} // namespace

void GiftControler::start() { reset(); }

// Since this repeats on every hidden frame, the drop and turn delays in effect count from the last
// one, when the garage comes into view. A rigid body already added is kept.
void GiftControler::reset() {
    checkDown = false;
    timer = kTurnDelay;
    isCheckAnim = false;
    // Only the latest drop is kept: a reset on every frame the garage is hidden leaves one waiting drop.
    if (drop_) stopCoroutine(drop_);
    drop_ = startCoroutine(AddRigitbody());
}

void GiftControler::update() {
    const MainMenu* menu = MainMenu::Instance.get();
    // A menu without a garage panel counts as hidden; with no menu at all the box runs as if the
    // garage were showing.
    if (menu && !(menu->garragePanel && menu->garragePanel->activeSelf())) {
        reset();
        return; // the box is the garage's: a tap on another screen that finds it behind its panels is not for it
    }

    if (engine::GameObject* button = keyButton.get()) {
        const auto* body = gameObject()->getComponent<engine::Rigidbody>();
        // Before the drop there is no body, so the box does not count as still and the key button
        // stays hidden.
        const bool still = body && body->velocity().magnitude() < kRestSpeed;
        // Switched only on a change, which avoids a needless setActive call every frame.
        if (button->activeSelf() != still) button->setActive(still);
    }
    // Once the timer has gone below zero this block is skipped, so the rotation is no longer
    // forced on the box.
    if (timer >= 0) {
        timer -= engine::Time::deltaTime();
        if (timer <= 0) transform().setRotation(engine::Quaternion::euler(0, kRestYaw, 0));
    }
    // A press on a button or a box over the box (the coin offer, a message) is that widget's.
    if (!engine::Input::getMouseButtonDown(0) || engine::Input::isPointerOverUi()) return;
    engine::RaycastHit hit;
    if (!TapRay::cast(kTapReach, whattoHit, hit)) return;
    // The box answers taps on itself only; another box's collider is that box's business.
    if (!hit.collider->gameObject()->compareTag("GiftButton") || !TapRay::hits(hit, gameObject())) return;
    OpenGift();
}

void GiftControler::OpenGift() {
    // Guards the tap and any other caller alike; without it a second call would start another
    // effect and another video request.
    if (isCheckAnim) return;
    isCheckAnim = true;
    startCoroutine(DelayAnim());
    if (engine::Animator* a = anim.get()) a->play("open");
    WatchVideoReward(coinVideo);
}

void GiftControler::onCollisionEnter(const engine::Collision&) {
    // Only the first contact plays the effect; later bounces are ignored until reset clears the
    // flag.
    if (checkDown) return;
    checkDown = true;
    playOpenEffect();
}

void GiftControler::onDestroy() { AdsManager::Instance()->onRewardAdsComplete.remove(this, &GiftControler::OnAdsComplete); }

void GiftControler::playOpenEffect() {
    if (engine::ParticleSystem* effect = effOpen.get()) effect->play();
}

engine::Routine GiftControler::AddRigitbody() {
    co_await Wait::seconds(kDropDelay);
    // Zero means no drop is waiting, so reset does not try to stop a routine that has already run.
    drop_ = 0;
    // Adding the body is what lets the box fall. The check keeps a box that already has one from
    // getting a second when the garage is shown again.
    if (!gameObject()->getComponent<engine::Rigidbody>()) gameObject()->addComponent<engine::Rigidbody>()->setMass(kMass);
}

engine::Routine GiftControler::DelayAnim() {
    co_await Wait::seconds(kOpenEffectDelay);
    playOpenEffect();
}

// Counted from the paid video, the popup comes after 2 seconds and the box closes after 5, since
// the waits add up. Only then is the box unlocked for another tap.
engine::Routine GiftControler::DelayCloseAnim() {
    co_await Wait::seconds(kPopupDelay);
    if (MainMenu* menu = MainMenu::Instance.get()) {
        if (menu->numberReWar) menu->numberReWar->setText("You have receive " + std::to_string(GameConfig::videoAdsCoins) + "Coin");
        if (menu->objRewar) menu->objRewar->setActive(true);
    }
    co_await Wait::seconds(kCloseDelay);
    if (engine::Animator* a = anim.get()) a->play("close");
    isCheckAnim = false;
}

void GiftControler::WatchVideoReward(int adsCoin) {
    // The amount is parked in GameConfig because the completion callback carries no sum; both the
    // payment and the popup text read it back from there.
    GameConfig::videoAdsCoins = adsCoin;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsRewardedAvailable()) return;
    ads->onRewardAdsComplete.remove(this, &GiftControler::OnAdsComplete);
    ads->onRewardAdsComplete.add(this, &GiftControler::OnAdsComplete);
    ads->ShowRewarded();
}

void GiftControler::OnAdsComplete(bool isDone) {
    // The signal is shared with the daily cards, so the box lets go of it before anything else;
    // otherwise their next video would pay here as well.
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &GiftControler::OnAdsComplete);
    if (!isDone) return;
    AnalyticsManager::Instance()->HomeVideoCoin(MainMenu::CurrentLevel);
    // The coins are added at once, so leaving during the popup delay does not hold up the payment.
    AddCoin(GameConfig::videoAdsCoins);
    startCoroutine(DelayCloseAnim());
}

void GiftControler::AddCoin(int coin) { CoinBalance::add(coin, "GiftControler.AddCoin"); }

const engine::FieldTable& GiftControler::fields() const {
    using engine::field;
    using G = GiftControler;
    static const auto table = engine::FieldTable::of<G>(
        {
            field("coinVideo", &G::coinVideo),
            field("whattoHit", &G::whattoHit),
            field("anim", &G::anim),
            field("effOpen", &G::effOpen),
            field("keyButton", &G::keyButton),
            field("isCheckAnim", &G::isCheckAnim),
            field("timer", &G::timer),
            field("checkDown", &G::checkDown),
        },
        &Component::fields());
    return table;
}
