#pragma once
// One card of the daily reward: day `checkDay` (0..5) counted from the first
// launch. Today's card can be claimed, a missed one by video, a future one not
// at all; day 5 gives the last bike, the others the coins of their label. The
// card's state is worked out again each time it is shown, and its claim
// button always does what the state shown now says (one listener, whatever the
// number of showings), so a claim is paid once, and a missed day only for a video.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Button;
class Sprite;
class Text;
class UiImage;
} // namespace engine

class DailyDayView : public engine::Component {
public:
    /// Sprite indices, by card state.
    enum class CardState { Claimed = 0, Missed = 1, Today = 2, Future = 3 };
    static constexpr int kDays = 6;        // days 0..5
    static constexpr int kBikeDay = 5;

    int checkDay = 0;
    engine::Ref<engine::UiImage> popDay;        // the card's background
    engine::Ref<engine::UiImage> btnClaim;      // the claim button's image; child 1 of its object marks a missed day
    engine::Ref<engine::Text> btnClaimText;
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Text> txtNumberReWard;  // coins of days 0..4
    std::vector<std::shared_ptr<engine::Sprite>> popSprite; // by CardState
    std::vector<std::shared_ptr<engine::Sprite>> btnSprite; // by CardState

    /// The state of a card for day `day` with `daysElapsed` since the first launch (none: unknown).
    static CardState stateFor(int day, std::optional<int> daysElapsed, bool claimed);

    void awake() override;
    /// Shows the card's state for today.
    void onEnable() override;
    void onDestroy() override;

    /// Claims the card's reward (paid once) and closes the panel.
    void ClaimBtn();
    /// A missed day: claims it for a video watched to the end.
    void WatchVideoReward();
    void OnAdsComplete(bool isDone);
    /// Adds coins to the stored balance (refused when it would overflow).
    bool AddCoin(int coin);
    /// Closes the daily panel.
    void CloseDaily();

    /// What the claim button does now.
    CardState shownState() const { return state_; }

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void pressed();
    void show(CardState state);
    bool dayInRange() const;

    CardState state_ = CardState::Future;
};
