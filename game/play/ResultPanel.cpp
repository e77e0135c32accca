/*
 * Runs the result panel from the finish to the buttons. levelComplete() records progress and
 * starts a timed routine that rates the ride, counts up three coin sums, pays them and then asks
 * for an interstitial; the buttons follow its close, its time limit or its absence. Doubling is a
 * separate path that opens after the payout. The counts pass their figures through shared members,
 * and the flags begun_, paid_, doubled_ and buttonsStarted_ keep each step from happening twice.
 */
#include "game/play/ResultPanel.h"

#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/StoredCoins.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredSwitch.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kit/StarReveal.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Prefs;
using engine::Wait;

namespace {
constexpr float kStarRevealDelay = 1.0f; // seconds from the panel to the stars
constexpr float kDetailsDelay = 1.0f;    // seconds from the stars to level, flips and time
constexpr float kCountDelay = 1.2f;      // seconds from those to the coin count
constexpr float kCountSeconds = 1.0f;    // each of the three counts
constexpr float kButtonsDelay = 0.25f;   // seconds before the buttons show

void setActive(const GameManager::ObjectRef& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
bool isActive(const GameManager::ObjectRef& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}
void setText(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}
void play(const GameManager::SoundRef& sound) {
    if (engine::AudioSource* s = sound.get()) s->play();
}
void stop(const GameManager::SoundRef& sound) {
    if (engine::AudioSource* s = sound.get()) s->stop();
}
// A null parent gives null, so lookups can be nested without a check at each level.
GameObject* childOf(const GameObject* parent, size_t index) { return parent ? parent->child(index) : nullptr; }
} // namespace

// ------------------------------------------------------------- rating and coins

int ResultPanel::starsFor(float seconds, float threeStarSeconds, float twoStarSeconds) {
    // Times are compared in whole seconds with the fraction cut off, and the limit itself counts:
    // 30.9 s against a limit of 30 still earns three stars.
    const auto whole = [](float s) { return static_cast<long long>(std::trunc(s)); };
    if (whole(seconds) <= whole(threeStarSeconds)) return 3;
    if (whole(seconds) <= whole(twoStarSeconds)) return 2;
    return 1;
}

int ResultPanel::payout(int level, int flips, int stars) {
    // The three counts in complete_panel_coins_scenerio() work out the same three terms
    // separately, so a change to the formula belongs in both places.
    return level * kCoinsPerLevel + flips * kCoinsPerFlip + stars * kCoinsPerStar;
}

// ------------------------------------------------------------- the finish

void ResultPanel::levelComplete() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || begun_) return;
    // A second finish report, or one after the fail panel opened, is ignored.
    if (isActive(gm->LevelCompletepanel) || isActive(gm->LevelFailedPanel)) return;
    // Set only after the checks, so a call turned away above does not use up the attempt.
    begun_ = true;
    setActive(gm->HUDPanel, false);
    play(gm->GoodJobSound);
    stop(gm->gamePlayeAudio);
    const int level = MainMenu::CurrentLevel;
    // The menu opens levels up to "Levels" + 1: finishing the highest open one opens the next.
    if (level >= Prefs::getInt(StoredKeys::Levels, 0)) Prefs::setInt(StoredKeys::Levels, level);
    setActive(gm->LevelCompletepanel, true);
    startCoroutine(complete_panel_coins_scenerio());
    if (level == 1) AnalyticsManager::Instance()->WinLevel1();
    AnalyticsManager::Instance()->WinLevel(level);
}

engine::Routine ResultPanel::complete_panel_coins_scenerio() {
    GameManager& gm = *GameManager::instance;
    const int level = MainMenu::CurrentLevel;
    setActive(gm.LevelCompletepanel, true);

    // Level 1 reads entry 0, so the list needs an entry for every level that can be finished; at()
    // checks the range. The two-star limit is one value for all levels.
    const float threeStars = gm.target_time_for_3_stars.at(static_cast<size_t>(level - 1));
    const int stars = starsFor(GameManager::currentTimer, threeStars, gm.target_time_for_2_stars);
    // The hint names the limit of the next better rating; with three stars the text is left as it
    // was.
    if (stars == 2) setText(gm.starTextNeededText.get(), "Time for 3 Stars: " + GameManager::timerText(threeStars));
    if (stars == 1) {
        setText(gm.starTextNeededText.get(), "Time for 2 Stars: " + GameManager::timerText(gm.target_time_for_2_stars));
    }
    GameManager::star = stars;
    engine::StarReveal* reveal = gm.LevelCompletepanel->getComponentInChildren<engine::StarReveal>(true);
    if (reveal) {
        reveal->setEnabled(false); // its reveal starts when it is enabled, below
        reveal->setStarCount(stars);
    }
    // Keeps the best rating: a worse ride leaves the stored stars alone.
    if (stars >= Prefs::getInt(StoredKeys::Star(level), 0)) Prefs::setInt(StoredKeys::Star(level), stars);

    co_await Wait::seconds(kStarRevealDelay);
    if (reveal) reveal->setEnabled(true);

    co_await Wait::seconds(kDetailsDelay);
    const int flips = gm.front_flips + gm.back_flips;
    setText(gm.completeNumberText.get(), std::to_string(level));
    setText(gm.frontFlipText.get(), std::to_string(flips));
    setText(gm.totalTimeText.get(), GameManager::timerText(GameManager::currentTimer) + "s");

    co_await Wait::seconds(kCountDelay);
    // The total is zeroed before the counter appears, so no earlier figure shows.
    showTotal(0);
    if (GameObject* counter = countObject()) counter->setActive(true);
    play(gm.CoinSound);

    // countCoins() takes its input from these members, so target, startCoins, duration and
    // lastTotalText must be set before each call. totalCoins is cleared once only, as it gathers
    // all three sums.
    totalCoins = 0;
    lastTotalText = 0;
    duration = kCountSeconds;
    target = level * kCoinsPerLevel;
    startCoins = 0;
    co_await countCoins(gm.completeCoinsText.get(), "_1", false);

    target = flips * kCoinsPerFlip;
    startCoins = 0;
    // Without flips the duration is 0, so the count is skipped and the line shows 0 at once.
    duration = target < 1 ? 0 : kCountSeconds;
    // The total shown at the end of one count is the base the next one climbs from.
    lastTotalText = shownTotal_;
    co_await countCoins(gm.frontFlipCoinsText.get(), "_2", true);

    target = GameManager::star * kCoinsPerStar;
    startCoins = 0;
    duration = kCountSeconds;
    lastTotalText = shownTotal_;
    co_await countCoins(gm.totalTimeCoinsText.get(), "_3", true);

    if (GameObject* counter = countObject()) counter->setActive(false);
    // The store is credited once, after all three counts, and only then does paid_ let
    // X2CoinClick() through.
    StoredCoins::add(totalCoins);
    paid_ = true;
    stop(gm.CoinSound);
    if (engine::Text* total = gm.totalText.get()) {
        if (GameObject* marker = childOf(total->gameObject()->parent(), 0)) marker->setActive(true);
    }
    showInterstitialOrButtons();
}

// Counts one line up from startCoins to target over duration seconds and lifts the grand total
// with it. The trigger fires once at the end, or, with triggerEveryFrame, on each frame after the
// first.
engine::Routine ResultPanel::countCoins(engine::Text* line, std::string_view trigger, bool triggerEveryFrame) {
    timer = 0;
    for (bool first = true; timer < duration; first = false) {
        if (triggerEveryFrame && !first) {
            if (engine::Animator* a = countAnimator()) a->setTrigger(trigger);
        }
        // For a target of 50 over 1 s, a timer of 0.25 gives 12.5, shown as 12. A duration of 0
        // never enters the loop, so there is no division by zero.
        const int v = static_cast<int>(std::trunc(startCoins + (target - startCoins) * timer / duration));
        setText(line, std::to_string(v));
        showTotal(lastTotalText + v);
        co_await Wait::nextFrame();
        timer += engine::Time::deltaTime();
    }
    // The loop ends without drawing its last value, so the exact target is written here. The
    // payout adds target itself, not the rounded figures on screen.
    setText(line, std::to_string(target));
    totalCoins += target;
    showTotal(totalCoins);
    if (!triggerEveryFrame) {
        if (engine::Animator* a = countAnimator()) a->setTrigger(trigger);
    }
}

void ResultPanel::showTotal(int coins) {
    shownTotal_ = coins;
    if (GameManager* gm = GameManager::instance.get()) setText(gm->totalText.get(), std::to_string(coins));
}

GameObject* ResultPanel::countObject() const {
    const GameManager* gm = GameManager::instance.get();
    // Found by position: the second child of the panel's first child. Reordering the panel's
    // children changes what is found.
    return gm ? childOf(childOf(gm->LevelCompletepanel.get(), 0), 1) : nullptr;
}

engine::Animator* ResultPanel::countAnimator() const {
    GameObject* counter = countObject();
    return counter ? counter->getComponent<engine::Animator>() : nullptr;
}

// ------------------------------------------------------------- interstitial and buttons

void ResultPanel::showInterstitialOrButtons() {
    AdsManager* ads = AdsManager::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    const int level = MainMenu::CurrentLevel;
    if (ads->IsInterstitialAvailable()) {
        // The request is opened and the handlers added before the ad is shown, so a close reported
        // during ShowInterstitial() is still caught.
        interstitial_.begin();
        listenForOpen(*ads);
        ads->onAdsInterClose.add(this, &ResultPanel::OnAdsInterCompleteGame);
        ads->ShowInterstitial();
        analytics->ShowInter("WinLevel", level);
        if (level == 1) {
            GameConfig::setShowInterlv1Complete(GameConfig::showInterlv1Complete() + 1);
            analytics->ShowInterLv1("WinLevel", "truewin");
        }
        // If the ad already ended inside the call, out is false and no time limit is needed.
        if (interstitial_.out) startCoroutine(giveUpUnopened(interstitial_, &ResultPanel::OnAdsInterCompleteGame));
        return;
    }
    buttonsStarted_ = true;
    startCoroutine(complete_panel_Button());
    if (level == 1) {
        GameConfig::setShowInterlv1False(GameConfig::showInterlv1False() + 1);
        analytics->ShowInterLv1("WinLevel", "falsewin");
    }
}

// Serves both as the close handler and as the give-up action of the time limit, so it may be
// reached twice for one ad.
void ResultPanel::OnAdsInterCompleteGame() {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onAdsInterClose.remove(this, &ResultPanel::OnAdsInterCompleteGame);
    }
    // end() is true only for the first arrival, so the buttons routine starts once.
    if (!interstitial_.end() || buttonsStarted_) return;
    buttonsStarted_ = true;
    startCoroutine(complete_panel_Button());
}

engine::Routine ResultPanel::complete_panel_Button() {
    co_await Wait::seconds(kButtonsDelay);
    GameManager* gm = GameManager::instance.get();
    if (!gm) co_return;
    setActive(gm->btnComplete, true);
    // Counted for this finish already, by the finish itself.
    const int finishes = Prefs::getInt(StoredKeys::numberComplete, 0);
    // The rating panel comes first: when both are due, the bike offer is passed over for this
    // finish.
    if (Prefs::getInt(StoredKeys::Rates, 1) == 0 && finishes >= kRateAfter) {
        setActive(gm->ratesUsPanel, true);
    } else if (finishes % kTryBikeEvery == 0) {
        if (StoredSwitches::bikeOwned(MainMenu::CurrentBike).on()) {
            setActive(gm->UnLockBikePanel, true);
        } else {
            // Riding a lent bike: the offer falls due again at the next finish.
            Prefs::setInt(StoredKeys::numberComplete, finishes - 1);
        }
    }
}

// ------------------------------------------------------------- doubling

void ResultPanel::X2CoinClick() {
    // Doubling doubles what was paid: not before the payout, not twice, not while a video is out.
    if (!paid_ || doubled_ || x2Video_.out) return;
    AdsManager* ads = AdsManager::Instance();
    // Nothing has changed yet at this point, so the player can tap again once a video is
    // available.
    if (!ads->IsRewardedAvailable()) return;
    x2Video_.begin();
    listenForOpen(*ads);
    ads->onRewardAdsComplete.add(this, &ResultPanel::OnAdsCompleteX2Coin);
    ads->ShowRewarded();
    if (x2Video_.out) startCoroutine(giveUpUnopened(x2Video_, &ResultPanel::giveUpX2));
}

void ResultPanel::OnAdsCompleteX2Coin(bool isDone) {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardAdsComplete.remove(this, &ResultPanel::OnAdsCompleteX2Coin);
    }
    // A video that ends without its reward still closes the request, which leaves doubling open
    // for another try.
    if (!x2Video_.end() || !isDone || doubled_) return;
    doubled_ = true;
    GameManager* gm = GameManager::instance.get();
    AnalyticsManager::Instance()->X2Coin(MainMenu::CurrentLevel);
    // After a payout of 500, the x2 panel's line shows 500, the total shows 1000, and the store
    // receives a further 500, because the first 500 is already there.
    const int paidOnce = totalCoins;
    if (gm) {
        setActive(gm->x2Panel, true);
        if (GameObject* line = childOf(childOf(gm->x2Panel.get(), 0), 2)) {
            setText(line->getComponent<engine::Text>(), std::to_string(shownTotal_));
        }
    }
    showTotal(2 * paidOnce);
    if (GameObject* counter = countObject()) counter->setActive(false);
    if (GameObject* button = x2Button.get()) button->setActive(false);
    StoredCoins::add(paidOnce);
}

// Closes the request without doubling. doubled_ stays false, so the button works again.
void ResultPanel::giveUpX2() {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardAdsComplete.remove(this, &ResultPanel::OnAdsCompleteX2Coin);
    }
    x2Video_.end();
}

void ResultPanel::listenForOpen(AdsManager& ads) {
    // One subscription serves both kinds of ad and stays until onDestroy(), so it is added only
    // once.
    if (listening_) return;
    listening_ = true;
    ads.onAdsShow.add(this, &ResultPanel::onAdOpened);
}

void ResultPanel::onAdOpened() {
    // Both requests are told, since the event does not say which ad opened; markOpened() ignores
    // one that is not out.
    interstitial_.markOpened();
    x2Video_.markOpened();
}

// The request is taken by reference and read after the wait, so it must be a member of this panel
// and not a local of the caller.
engine::Routine ResultPanel::giveUpUnopened(PendingAd& ad, void (ResultPanel::*giveUp)()) {
    co_await Wait::realSeconds(PendingAd::kOpenLimitSeconds);
    // An ad that opened or ended within the limit needs nothing more from here.
    if (!ad.unopened()) co_return;
    engine::Log::warn("ResultPanel: an ad asked for did not open within ", PendingAd::kOpenLimitSeconds,
                      " s; the result goes on without it");
    (this->*giveUp)();
}

// ------------------------------------------------------------- lifetime and names

void ResultPanel::onDestroy() { dropAdHandlers(); }

// The events are bound to this object, so they must let go of it before it is destroyed. All three
// are removed whichever of them is in use at the time.
void ResultPanel::dropAdHandlers() {
    AdsManager* ads = AdsManager::existing();
    if (!ads) return;
    ads->onAdsShow.remove(this, &ResultPanel::onAdOpened);
    ads->onAdsInterClose.remove(this, &ResultPanel::OnAdsInterCompleteGame);
    ads->onRewardAdsComplete.remove(this, &ResultPanel::OnAdsCompleteX2Coin);
}

const engine::FieldTable& ResultPanel::fields() const {
    using engine::field;
    using R = ResultPanel;
    // Lists the counting values and the x2 button; the progress flags and the two ad requests are
    // not exposed.
    static const auto table = engine::FieldTable::of<R>(
        {field("duration", &R::duration), field("target", &R::target), field("startCoins", &R::startCoins),
         field("totalCoins", &R::totalCoins), field("lastTotalText", &R::lastTotalText), field("timer", &R::timer),
         field("x2Button", &R::x2Button)},
        &Component::fields());
    return table;
}

const engine::MethodTable& ResultPanel::methods() const {
    // These strings are the names the methods are called by from outside the code, so they must
    // stay as they are when a method is renamed.
    static const auto table = engine::MethodTable::of<ResultPanel>({
        {"levelComplete", &ResultPanel::levelComplete},
        {"X2CoinClick", &ResultPanel::X2CoinClick},
        {"OnAdsInterCompleteGame", &ResultPanel::OnAdsInterCompleteGame},
    });
    return table;
}
