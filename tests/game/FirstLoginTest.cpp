// Days since the stored first-launch date, including stored texts that are not dates.
#include "GameFixture.h"

#include "game/state/FirstLogin.h"

#include <optional>

using namespace engine;
using game_test::GameFixture;

namespace {

using FirstLoginTest = GameFixture;

// Runs the day count against a fixed today for each stored text. A text that is no valid date must
// give no number and one log line with the reader's name, and it must stay stored as it was.
TEST_F(FirstLoginTest, DaysElapsedOrALoggedRefusal) {
    struct Case {
        std::optional<std::string> stored; // empty: key absent
        std::optional<int> expected;
        const char* name;
    };
    // Texts are month first: 01/04/2027 is 4 January, one day before today. From 12/06/2026 there
    // are 25 days to 31 December and 5 more to 5 January, which makes 30.
    const Case cases[] = {
        {"01/05/2027", 0, "today"},
        {"01/04/2027", 1, "yesterday"},
        {"1/4/2027", 1, "single-digit month and day"},
        {"12/06/2026", 30, "across a year end"},
        {"01/10/2027", -5, "the clock went back"},
        {"5.1.2027", std::nullopt, "another culture's short date"},
        {"02/30/2027", std::nullopt, "a day that does not exist"},
        {"", std::nullopt, "an empty text"},
        {std::nullopt, std::nullopt, "never stored"},
    };
    const Date today{2027, 1, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a run empties the log, so the count of one below belongs to this case.
        relaunch();
        if (c.stored) Prefs::setString("FirstLogin", *c.stored);
        EXPECT_EQ(FirstLogin::daysElapsed(today, "DailyReward"), c.expected);
        if (!c.expected) {
            EXPECT_EQ(logLinesWith("DailyReward"), 1) << "one line naming the reader";
            // An absent or empty text leaves nothing to quote in the log line.
            if (c.stored && !c.stored->empty()) {
                EXPECT_TRUE(Log::contains("'" + *c.stored + "'"));
            }
        }
        if (c.stored) {
            EXPECT_EQ(Prefs::getString("FirstLogin"), *c.stored) << "the stored text is kept";
        }
    }
}

// The digits look like a date, but the value has the wrong type. It must be refused and still be
// readable as an integer; the fallback 0 would show that it was lost.
TEST_F(FirstLoginTest, AnIntStoredUnderTheKeyIsNotADate) {
    Prefs::setInt("FirstLogin", 20270105);
    EXPECT_EQ(FirstLogin::daysElapsed({2027, 1, 5}, "MainMenu"), std::nullopt);
    EXPECT_EQ(Prefs::getInt("FirstLogin", 0), 20270105);
}

} // namespace
