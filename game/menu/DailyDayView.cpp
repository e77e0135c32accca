/*
 * Works out a daily card's state from the days elapsed and the stored claim flag, draws it, and
 * sends the claim button to the handler for that state. Today's card goes straight to ClaimBtn; a
 * missed one goes through a rewarded video whose completion callback ends in the same ClaimBtn.
 * All payment therefore passes one place, which checks the claim flag before paying and sets it
 * only after the reward has been given.
 */
#include "game/menu/DailyDayView.h"

#include "game/menu/CoinBalance.h"
#include "game/menu/MainMenu.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/FirstLogin.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredSwitch.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <charconv>

using engine::GameObject;
using engine::Log;
using engine::Prefs;

namespace {
constexpr const char* kRewardPrefix = "You have receive ";

/// The whole decimal number a label shows, or nothing.
std::optional<int> labelNumber(const std::string& text) {
    // The number must fill the label: "500" gives 500, while "500 coins", " 500", an empty label
    // and a number too large for int give nothing. A minus sign does parse, and CoinBalance::add
    // then refuses the value.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end) return std::nullopt;
    return value;
}
} // namespace

// For day 2, unclaimed: 1 day elapsed gives Future, 2 gives Today, 3 gives Missed. An unknown day
// count gives Future, so nothing can be claimed. Future is tested before the claim flag, so a day
// still ahead shows as Future even when its flag is set.
DailyDayView::CardState DailyDayView::stateFor(int day, std::optional<int> daysElapsed, bool claimed) {
    if (!daysElapsed || day > *daysElapsed) return CardState::Future;
    if (claimed) return CardState::Claimed;
    return day < *daysElapsed ? CardState::Missed : CardState::Today;
}

void DailyDayView::awake() {
    // The listener is bound once here and looks up the state at press time; binding per state in
    // onEnable would add another call at each showing.
    if (engine::Button* button = buttonClaim.get()) button->onClick.addCall(this, &DailyDayView::pressed);
}

void DailyDayView::onEnable() {
    // An out-of-range card keeps its initial Future state, so a press only closes the panel.
    if (!dayInRange()) return;
    const auto days = FirstLogin::daysElapsed(engine::Clock::today(), "daily reward card " + std::to_string(checkDay));
    const bool claimed = StoredSwitches::dailyClaimed(checkDay).on();
    show(stateFor(checkDay, days, claimed));
}

// The ads signal outlives this card, so a destroyed card must not stay subscribed to it.
void DailyDayView::onDestroy() { AdsManager::Instance()->onRewardAdsComplete.remove(this, &DailyDayView::OnAdsComplete); }

bool DailyDayView::dayInRange() const {
    if (checkDay >= 0 && checkDay < kDays) return true;
    Log::warn("DailyDayView on '", gameObject()->path(), "': day ", checkDay, " is outside 0..", kDays - 1,
              "; the card is left as it is");
    return false;
}

// state_ is set before any widget is touched, so the button acts correctly even if images or
// sprites are absent. The enum value is the sprite index, and a list too short for it leaves the
// old picture.
void DailyDayView::show(CardState state) {
    state_ = state;
    const auto index = static_cast<size_t>(state);
    if (engine::UiImage* card = popDay.get(); card && index < popSprite.size()) card->sprite = popSprite[index];
    engine::UiImage* image = btnClaim.get();
    if (image && index < btnSprite.size()) image->sprite = btnSprite[index];
    if (engine::Text* caption = btnClaimText.get()) {
        caption->setText(state == CardState::Claimed ? "CLAIMED" : state == CardState::Missed ? "Forgot" : "CLAIM");
    }
    if (!image) return;
    GameObject& button = *image->gameObject();
    // Claimed and Future cards hide the button altogether.
    button.setActive(state == CardState::Missed || state == CardState::Today);
    if (GameObject* missed = button.child(1); missed && state == CardState::Missed) missed->setActive(true);
}

// Acts on the state last drawn, not on a fresh reading of the clock.
void DailyDayView::pressed() {
    switch (state_) {
    case CardState::Today: return ClaimBtn();
    case CardState::Missed: return WatchVideoReward();
    case CardState::Claimed:
    case CardState::Future: return CloseDaily();
    }
}

void DailyDayView::ClaimBtn() {
    if (!dayInRange()) return;
    if (engine::UiImage* image = btnClaim.get()) {
        if (GameObject* missed = image->gameObject()->child(1)) missed->setActive(false);
    }
    // The flag is read again because state_ does not change after a claim; a second call must find
    // it set and pay nothing.
    if (StoredSwitches::dailyClaimed(checkDay).on()) return CloseDaily(); // paid already
    MainMenu* menu = MainMenu::Instance.get();
    const std::string label = txtNumberReWard ? txtNumberReWard->text() : std::string();
    if (checkDay == kBikeDay) {
        if (!menu || menu->bikeCount() == 0) {
            Log::warn("DailyDayView: the bike card needs the menu's garage; nothing claimed");
            return CloseDaily();
        }
        // Bike indices start at 0, so with five bikes the prize is index 4.
        const int last = menu->bikeCount() - 1;
        Prefs::setInt(StoredKeys::BikeOwned(last), 1);
        Prefs::setInt(StoredKeys::Bike, last);
        // Steps the garage through its own "Next" action until the prize bike is shown. The step
        // count is bounded by the number of bikes, so the loop ends even if that index is never
        // reached.
        for (int step = 0; step < menu->bikeCount() && MainMenu::bikeindex != last; ++step) menu->buttonsargs("Next");
        if (menu->objRewar) menu->objRewar->setActive(true);
        if (menu->numberReWar) menu->numberReWar->setText(kRewardPrefix + label); // a bike is no coins
    } else {
        // The label is the source of the amount, so changing its text changes what is paid.
        const auto coins = labelNumber(label);
        if (!coins) {
            Log::warn("DailyDayView: day ", checkDay, "'s reward label '", label, "' is not a whole number; nothing claimed");
            return CloseDaily();
        }
        // A refused payment leaves before the flag is written, so the day is not used up.
        if (!AddCoin(*coins)) return CloseDaily();
        if (menu) {
            if (menu->objRewar) menu->objRewar->setActive(true);
            if (menu->numberReWar) menu->numberReWar->setText(kRewardPrefix + label);
        }
    }
    // Written last, so that every early return above leaves the day unmarked.
    Prefs::setInt(StoredKeys::DailyClaimDay(checkDay), 1);
    CloseDaily();
}

void DailyDayView::WatchVideoReward() {
    AdsManager* ads = AdsManager::Instance();
    // With no video ready nothing is subscribed and the panel stays open for another try.
    if (!ads->IsRewardedAvailable()) return;
    // Removing before adding keeps one subscription however often the button is pressed; two would
    // run the callback twice for one video.
    ads->onRewardAdsComplete.remove(this, &DailyDayView::OnAdsComplete);
    ads->onRewardAdsComplete.add(this, &DailyDayView::OnAdsComplete);
    ads->ShowRewarded();
}

void DailyDayView::OnAdsComplete(bool isDone) {
    // Other components, such as the gift box, use the same signal. Unsubscribing first, on failure
    // too, keeps a later video of theirs from claiming this card.
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &DailyDayView::OnAdsComplete);
    if (!isDone) return;
    AnalyticsManager::Instance()->DailyVideo(checkDay);
    ClaimBtn();
}

bool DailyDayView::AddCoin(int coin) { return CoinBalance::add(coin, "DailyDayView.AddCoin"); }

void DailyDayView::CloseDaily() {
    if (MainMenu* menu = MainMenu::Instance.get()) menu->CloseDailyReward();
}

const engine::MethodTable& DailyDayView::methods() const {
    using D = DailyDayView;
    // Built on the first call and shared by all cards. The claim button does not need an entry, as
    // awake binds it in code.
    static const auto table = engine::MethodTable::of<D>({
        {"ClaimBtn", &D::ClaimBtn},
        {"WatchVideoReward", &D::WatchVideoReward},
        {"CloseDaily", &D::CloseDaily},
    });
    return table;
}

const engine::FieldTable& DailyDayView::fields() const {
    using engine::copyOnly;
    using engine::field;
    using D = DailyDayView;
    static const auto table = engine::FieldTable::of<D>(
        {
            field("checkDay", &D::checkDay),
            field("popDay", &D::popDay),
            field("btnClaim", &D::btnClaim),
            field("btnClaimText", &D::btnClaimText),
            field("buttonClaim", &D::buttonClaim),
            field("txtNumberReWard", &D::txtNumberReWard),
            copyOnly("popSprite", &D::popSprite),
            copyOnly("btnSprite", &D::btnSprite),
        },
        &Component::fields());
    return table;
}
