/*
 * Each opening of the panel moves a stored bike index on, and the later steps read that index back
 * from the preferences. YesClick only starts a video; its result arrives later in OnAdsComplete,
 * which sets the bike and calls goOn, while NoClick calls goOn directly. The flag answered_,
 * cleared in onEnable and set in goOn, ties these paths together. CloseClick only hides the panel.
 */
#include "game/menu/UnlockBikeCompleteView.h"

#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/StoredKeys.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

using engine::Prefs;

int UnlockBikeCompleteView::offeredBike() {
    const int stored = Prefs::getInt(StoredKeys::VideoTryBike, kFirstOffer);
    if (stored >= kFirstOffer && stored <= kLastOffer) return stored;
    engine::Log::warn("UnlockBikeCompleteView: stored \"VideoTryBike\" is ", stored, ", outside ", kFirstOffer, "..",
                      kLastOffer, "; read as ", kFirstOffer);
    return kFirstOffer;
}

// Wraps at the end of the range: 3 gives 4, while 6 gives 7, which is past kLastOffer, and so
// returns to 1. Each step is stored at once, so offeredBike() names the same bike when the video
// ends.
int UnlockBikeCompleteView::advance(int offer) {
    const int next = offer + 1 > kLastOffer ? kFirstOffer : offer + 1;
    Prefs::setInt(StoredKeys::VideoTryBike, next);
    return next;
}

void UnlockBikeCompleteView::onEnable() {
    answered_ = false;
    if (engine::GameObject* cross = btnCross.get()) cross->setActive(false);
    oldBike = offeredBike();
    int offer = advance(oldBike);
    while (MainMenu::bikeOwned(offer)) {
        offer = advance(offer);
        if (offer == oldBike) return CloseClick();
    }
}

void UnlockBikeCompleteView::update() {
    isTime -= engine::Time::deltaTime();
    if (isTime <= 0) {
        if (engine::GameObject* cross = btnCross.get()) cross->setActive(true);
    }
}

void UnlockBikeCompleteView::onDestroy() {
    // Without this the ads manager would keep a handler that points into a destroyed view.
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &UnlockBikeCompleteView::OnAdsComplete);
}

void UnlockBikeCompleteView::CloseClick() { gameObject()->setActive(false); }

void UnlockBikeCompleteView::NoClick() { goOn(); }

void UnlockBikeCompleteView::YesClick() {
    if (answered_) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsRewardedAvailable()) return;
    // Removing before adding keeps a single subscription when the button is pressed again before a
    // video has reported back.
    ads->onRewardAdsComplete.remove(this, &UnlockBikeCompleteView::OnAdsComplete);
    ads->onRewardAdsComplete.add(this, &UnlockBikeCompleteView::OnAdsComplete);
    ads->ShowRewarded();
}

void UnlockBikeCompleteView::OnAdsComplete(bool isDone) {
    // The handler leaves the event on the first result, complete or not, so later videos do not
    // reach this view unless YesClick subscribes again.
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &UnlockBikeCompleteView::OnAdsComplete);
    if (!isDone || answered_) return;
    const int offer = offeredBike();
    AnalyticsManager::Instance()->VideoTryBike(MainMenu::CurrentLevel, std::to_string(offer));
    // The bike must be set before goOn(), which starts the move to the next level.
    MainMenu::CurrentBike = offer;
    goOn();
}

void UnlockBikeCompleteView::goOn() {
    // "Next" moves the level on by one: a second run would skip a level into one not yet playable.
    if (answered_) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::Log::warn("UnlockBikeCompleteView: no level play controller to go on with");
        return;
    }
    // Set only once a GameManager is found, so a press that failed for lack of one can be
    // repeated, and set before the call so that a press during it does nothing.
    answered_ = true;
    gm->Buttonsargs("Next");
}

const engine::MethodTable& UnlockBikeCompleteView::methods() const {
    using U = UnlockBikeCompleteView;
    static const auto table = engine::MethodTable::of<U>({
        {"YesClick", &U::YesClick},
        {"NoClick", &U::NoClick},
        {"CloseClick", &U::CloseClick},
    });
    return table;
}

const engine::FieldTable& UnlockBikeCompleteView::fields() const {
    using engine::field;
    using U = UnlockBikeCompleteView;
    static const auto table = engine::FieldTable::of<U>(
        {field("btnCross", &U::btnCross), field("isTime", &U::isTime), field("oldBike", &U::oldBike)},
        &Component::fields());
    return table;
}
