#pragma once
// The result of a finished ride, on LevelCompletepanel: records the level as
// finished, rates the time with 1 to 3 stars, counts up the level, flip and
// time coins and pays them, offers to double them with a video, may show an
// interstitial, and then shows the buttons with the rate-us prompt or the
// try-bike offer. All of it runs once per attempt: a second finish report, a
// second tap on the doubling button or a late ad callback pays nothing more.
#include "game/play/LevelResult.h"
#include "game/play/PendingAd.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Text;
} // namespace engine
class AdsManager;
class GameManager;

class ResultPanel : public LevelResult {
public:
    // The count under way, kept between frames.
    float duration = 0;  // seconds the current count takes
    int target = 0;      // coins it counts up to
    int startCoins = 0;  // coins it counts up from
    int totalCoins = 0;  // coins counted (and, once the count ends, paid)
    int lastTotalText = 0; // the total shown when the current count began
    float timer = 0;     // seconds into the current count
    engine::Ref<engine::GameObject> x2Button; // the doubling button: hidden once the doubling is paid

    static constexpr int kCoinsPerLevel = 200;  // times the level number
    static constexpr int kCoinsPerFlip = 25;
    static constexpr int kCoinsPerStar = 150;
    static constexpr int kTryBikeEvery = 4;     // finishes between try-bike offers
    static constexpr int kRateAfter = 3;        // finishes before the rate-us prompt

    /// The finish reached the result: once per attempt, and never over a panel already shown.
    void levelComplete() override;
    /// Drops its handlers from the ads manager's lists.
    void onDestroy() override;

    /// The star count of a ride: times compare in whole seconds (40.9 s against 40 s earns 3).
    static int starsFor(float seconds, float threeStarSeconds, float twoStarSeconds);
    /// Coins a finish pays before any doubling.
    static int payout(int level, int flips, int stars);

    /// The result routine: stars, the three counts, the payout, the interstitial.
    engine::Routine complete_panel_coins_scenerio();
    /// The buttons, with the rate-us prompt or the try-bike offer.
    engine::Routine complete_panel_Button();
    /// The doubling button: asks for a video once the coins are paid; at most one doubling.
    void X2CoinClick();
    /// The doubling video closed; `isDone` when it was watched to the end.
    void OnAdsCompleteX2Coin(bool isDone);
    /// The interstitial after the count closed (or was given up).
    void OnAdsInterCompleteGame();

    /// True once the coins of this result are in the stored balance.
    bool paid() const { return paid_; }
    /// True once the doubling has been paid.
    bool doubled() const { return doubled_; }

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    engine::Routine countCoins(engine::Text* line, std::string_view trigger, bool triggerEveryFrame);
    engine::Routine giveUpUnopened(PendingAd& ad, void (ResultPanel::*giveUp)());
    void showInterstitialOrButtons();
    void showTotal(int coins);
    void dropAdHandlers();
    void listenForOpen(AdsManager& ads);
    void onAdOpened();
    void giveUpX2();
    engine::GameObject* countObject() const;
    engine::Animator* countAnimator() const;

    bool begun_ = false;
    bool paid_ = false;
    bool doubled_ = false;
    bool buttonsStarted_ = false;
    bool listening_ = false; // on the ads manager's opened list
    int shownTotal_ = 0; // what totalText shows
    PendingAd interstitial_;
    PendingAd x2Video_;
};
