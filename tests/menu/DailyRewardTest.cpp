// The six daily cards: their states over the days since the first launch,
// the panel at the menu start, and what each claim pays.
#include "MenuFixture.h"

#include "game/menu/DailyDayView.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <set>

using engine::GameObject;
using engine::Prefs;

namespace menu_test {
namespace {

// The clock on day `day` counted from the fixture's first launch, 5 January 2027.
void setDay(int day) {
    // Only the days in this table can be set. Day 30 is 4 February because 26 days lead from 5 to
    // 31 January and four more follow.
    struct Day {
        int index, month, date;
    };
    static const Day days[] = {{-1, 1, 4}, {0, 1, 5}, {1, 1, 6}, {2, 1, 7}, {3, 1, 8},
                               {5, 1, 10}, {6, 1, 11}, {10, 1, 15}, {30, 2, 4}};
    for (const Day& d : days) {
        if (d.index == day) return engine::Clock::overrideNow({2027, d.month, d.date, 10, 0, 0});
    }
    // FAIL returns from this helper only; the calling test is marked as failed but runs on with
    // the clock it had.
    FAIL() << "no calendar date for day " << day;
}

// Adds the daily cards to the menu of the base fixture and gives the tests a way to open the
// panel, press a card and read all card states as one string. The cards are built by a hook, so a
// test sets the clock and the stored values first, then loads the menu, then works with the cards.
class DailyRewardTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Prefs::setInt("DailyClaimDay0", 0);
        // The hook captures this and reads sprites when it runs, not when it is assigned, so the
        // list can be filled further down in SetUp. It has to be filled before a menu is built,
        // since the hook indexes its first four entries.
        layout.extras = [this](MainMenu& m) {
            for (int day = 0; day < DailyDayView::kDays; ++day) {
                GameObject* card = GameObject::create("Day" + std::to_string(day), &m.weeklyRewardPanel->transform());
                auto* view = card->addComponent<DailyDayView>();
                view->checkDay = day;
                view->popDay = card->addComponent<engine::UiImage>();
                GameObject* claim = GameObject::create("Claim", &card->transform());
                view->btnClaim = claim->addComponent<engine::UiImage>();
                view->buttonClaim = claim->addComponent<engine::Button>();
                view->btnClaimText = GameObject::create("Caption", &claim->transform())->addComponent<engine::Text>();
                // Must be created after the caption: states() finds this marker as child 1 of the
                // claim button.
                GameObject::create("Missed", &claim->transform())->setActive(false);
                view->txtNumberReWard = GameObject::create("Reward", &card->transform())->addComponent<engine::Text>();
                // The label doubles as the amount paid: day 1 reads "200" and pays 200 coins. The
                // bike day carries a word instead of a number.
                view->txtNumberReWard->setText(day == DailyDayView::kBikeDay ? "Bike" : std::to_string((day + 1) * 100));
                // Position s in both lists belongs to the card state with the value s, which is
                // how states() later checks the picture shown.
                for (int s = 0; s < 4; ++s) {
                    view->popSprite.push_back(sprites[static_cast<size_t>(s)]);
                    view->btnSprite.push_back(sprites[static_cast<size_t>(s)]);
                }
            }
        };
        for (int s = 0; s < 4; ++s) sprites.push_back(std::make_shared<engine::Sprite>(nullptr));
    }
    // Finds the card by its position among the panel's children, so the panel may hold no other
    // child ahead of the cards and they must be created in day order.
    DailyDayView& card(int day) const {
        return *menu().weeklyRewardPanel->child(static_cast<size_t>(day))->getComponent<DailyDayView>();
    }
    /// The panel opened and every card set up, as the player sees it.
    void openPanel() {
        // Switching off first matters when the menu start has already opened the panel: setting an
        // active panel active again would be no change, and the cards would keep the state of the
        // earlier opening.
        menu().weeklyRewardPanel->setActive(false);
        menu().weeklyRewardPanel->setActive(true);
    }
    /// C claimed, M missed, T today, F future, per card, with a check that the card shows that state.
    std::string states() const {
        std::string out;
        for (int day = 0; day < DailyDayView::kDays; ++day) {
            const DailyDayView& c = card(day);
            const auto state = c.shownState();
            // The state's value picks the letter, so the enumerators must stay in the order
            // claimed, missed, today, future.
            out += "CMTF"[static_cast<int>(state)];
            const bool buttonShown = c.btnClaim->gameObject()->activeSelf();
            EXPECT_EQ(buttonShown, state == DailyDayView::CardState::Missed || state == DailyDayView::CardState::Today)
                << "day " << day;
            // A future card also carries "CLAIM", but its button is hidden, as the check above
            // requires.
            const char* caption = state == DailyDayView::CardState::Claimed ? "CLAIMED"
                                  : state == DailyDayView::CardState::Missed ? "Forgot" : "CLAIM";
            EXPECT_EQ(c.btnClaimText->text(), caption) << "day " << day;
            EXPECT_EQ(c.popDay->sprite, sprites[static_cast<size_t>(state)]) << "day " << day;
            if (state == DailyDayView::CardState::Missed) {
                EXPECT_TRUE(c.btnClaim->gameObject()->child(1)->activeSelf()) << "the missed-day marker";
            }
        }
        return out;
    }
    // Fires the click event itself, so it reaches a card even when its button is hidden; the tests
    // use this to show that the card's own logic refuses the claim.
    void press(int day) { card(day).buttonClaim->onClick.invoke(); }

    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

TEST_F(DailyRewardTest, CardStatesFollowTheDaysSinceTheFirstLaunch) {
    struct Case {
        int day;
        std::set<int> claimed;
        const char* states;
        // True in exactly those rows where some card is missed or today's, that is, where there is
        // something to claim.
        bool opensAtStart;
        const char* name;
    };
    // Reading one row: on day 3 with day 0 claimed, card 0 is C, days 1 and 2 have passed
    // unclaimed and are M, day 3 is T, and days 4 and 5 are F.
    const std::vector<Case> cases = {
        {-1, {}, "FFFFFF", false, "the clock set back before the first launch"},
        {0, {}, "TFFFFF", true, "the first day"},
        {0, {0}, "CFFFFF", false, "the first day, claimed"},
        {1, {}, "MTFFFF", true, "the second day, the first missed"},
        {3, {0}, "CMMTFF", true, "day 3 with only day 0 claimed"},
        {5, {0, 1, 2, 3, 4}, "CCCCCT", true, "the bike day"},
        {6, {0, 1, 2, 3, 4, 5}, "CCCCCC", false, "day 6, all claimed"},
        {6, {1, 3}, "MCMCMM", true, "day 6, gaps stay claimable by video"},
        {30, {0, 1, 2, 3, 4}, "CCCCCM", true, "a month later the bike card still waits"},
        {30, {0, 1, 2, 3, 4, 5}, "CCCCCC", false, "a month later, all claimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int day = 0; day < DailyDayView::kDays; ++day) {
            // Writes a 0 as well as a 1, because claims stored by the previous row would otherwise
            // carry over.
            Prefs::setInt("DailyClaimDay" + std::to_string(day), c.claimed.count(day) ? 1 : 0);
        }
        setDay(c.day);
        loadMenu();
        // Has to be checked before openPanel, which opens the panel whatever the menu start
        // decided.
        EXPECT_EQ(shown(menu().weeklyRewardPanel), c.opensAtStart);
        openPanel();
        EXPECT_EQ(states(), c.states);
    }
}

TEST_F(DailyRewardTest, AFirstLaunchDateThatIsNotADateOpensNothingAndBreaksNothing) {
    // The last value has the shape of a date, but 45 is neither a day nor a month, so splitting
    // the text into numbers is not enough to accept it.
    for (const char* stored : {"garbage", "", "13/45/2027"}) {
        SCOPED_TRACE(stored);
        Prefs::setString("FirstLogin", stored);
        setDay(1);
        loadMenu();
        EXPECT_FALSE(shown(menu().weeklyRewardPanel));
        EXPECT_TRUE(shown(menu().garragePanel)) << "the rest of the menu start ran";
        openPanel();
        EXPECT_EQ(states(), "FFFFFF");
        press(0);
        // The fallback of 100 covers a balance that was never stored; a payout would leave a
        // different number.
        EXPECT_EQ(Prefs::getInt("Coins", 100), 100);
        EXPECT_EQ(Prefs::getString("FirstLogin"), stored) << "nothing stored changes";
    }
}

TEST_F(DailyRewardTest, TodaysCoinCardPaysItsLabelOnce) {
    setDay(1);
    Prefs::setInt("Coins", 1000);
    // With card 0 claimed, card 1 is the only one open on this day.
    Prefs::setInt("DailyClaimDay0", 1);
    loadMenu();
    openPanel();
    press(1);
    // The first press has already paid 200 and closed the panel, so this one must find the card
    // claimed.
    press(1);
    EXPECT_EQ(Prefs::getInt("Coins"), 1200);
    EXPECT_EQ(Prefs::getInt("DailyClaimDay1"), 1);
    EXPECT_FALSE(shown(menu().weeklyRewardPanel));
    EXPECT_TRUE(shown(menu().objRewar));
    EXPECT_EQ(menu().numberReWar->text(), "You have receive 200");
    // Calls the claim directly, past the button, so the card itself has to refuse a second
    // payment.
    card(1).ClaimBtn();
    EXPECT_EQ(Prefs::getInt("Coins"), 1200) << "a claimed card pays nothing";
}

TEST_F(DailyRewardTest, AMissedCardPaysOnlyForAWatchedVideoHoweverOftenItWasShown) {
    setDay(0);
    Prefs::setInt("Coins", 1000);
    loadMenu();
    startAds();
    openPanel(); // day 0: card 0 is today's
    setDay(2);
    // Setting up the card again must replace the free claim of day 0. If the old click handler
    // stayed beside the new one, the next press would pay at once.
    openPanel(); // day 2: card 0 is missed now; its button must not claim for free
    EXPECT_EQ(card(0).shownState(), DailyDayView::CardState::Missed);
    press(0);
    EXPECT_EQ(Prefs::getInt("Coins"), 1000) << "no coins before the video";
    finishVideo(false);
    EXPECT_EQ(Prefs::getInt("Coins"), 1000) << "a video closed early pays nothing";
    press(0);
    // A second tap before the video ends; the single finished video must still pay 100 only once.
    press(0);
    finishVideo(true);
    EXPECT_EQ(Prefs::getInt("Coins"), 1100);
    EXPECT_EQ(Prefs::getInt("DailyClaimDay0"), 1);
    int videos = 0;
    for (const auto& e : engine::AnalyticsSdk::events()) videos += e.name == "dalyVideo";
    // Three presses and one video closed early leave a single event, the one for the video watched
    // to the end.
    EXPECT_EQ(videos, 1);
}

TEST_F(DailyRewardTest, TheBikeCardOwnsTheLastBikeAndShowsItInTheGarage) {
    setDay(5);
    for (int day = 0; day < 5; ++day) Prefs::setInt("DailyClaimDay" + std::to_string(day), 1);
    Prefs::setInt("Coins", 1000);
    loadMenu();
    openPanel();
    press(5);
    // "Bike6" is the ownership flag, while "Bike" holds the index of a bike; the two keys are easy
    // to confuse.
    EXPECT_EQ(Prefs::getInt("Bike6"), 1);
    EXPECT_EQ(Prefs::getInt("Bike"), 6);
    EXPECT_EQ(MainMenu::bikeindex, 6);
    EXPECT_TRUE(shown(menu().Ridebtn));
    EXPECT_FALSE(shown(menu().pricedetail->child(6)));
    EXPECT_EQ(Prefs::getInt("Coins"), 1000);
    EXPECT_EQ(menu().numberReWar->text(), "You have receive Bike");
}

TEST_F(DailyRewardTest, ALabelThatIsNotANumberOrWouldOverflowPaysNothingAndStaysUnclaimed) {
    struct Case {
        const char* label;
        int coins;
        const char* name;
    };
    // Reading only the leading digits of "1O0" would pay 1 coin, so the whole label must be a
    // number. In the last row 2147483600 + 100 passes the int limit of 2147483647 by 53.
    const std::vector<Case> cases = {
        {"1O0", 1000, "a letter O for a zero"},
        {"", 1000, "an empty label"},
        {"-500", 1000, "a negative reward"},
        {"100", 2147483600, "a balance that would overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDay(0);
        Prefs::setInt("Coins", c.coins);
        Prefs::setInt("DailyClaimDay0", 0);
        loadMenu();
        openPanel();
        // Changed after the panel is open, so the test relies on the card reading its label at the
        // moment of the claim.
        card(0).txtNumberReWard->setText(c.label);
        // Cleared here so that the count below covers the press alone: one refused claim, one log
        // line.
        engine::Log::clear();
        press(0);
        EXPECT_EQ(Prefs::getInt("Coins"), c.coins);
        EXPECT_EQ(Prefs::getInt("DailyClaimDay0"), 0);
        EXPECT_EQ(engine::Log::recent().size(), 1u);
    }
}

TEST_F(DailyRewardTest, ACardWithADayOutsideTheWeekIsLeftAlone) {
    setDay(0);
    loadMenu();
    // The day is changed once the menu is loaded, so the next openPanel is the first set-up that
    // meets the value 9. The card keeps its caption, and the problem is logged once.
    card(2).checkDay = 9;
    card(2).btnClaimText->setText("untouched");
    engine::Log::clear();
    openPanel();
    EXPECT_EQ(card(2).btnClaimText->text(), "untouched");
    EXPECT_EQ(logLinesWith("outside 0..5"), 1);
}

} // namespace
} // namespace menu_test
