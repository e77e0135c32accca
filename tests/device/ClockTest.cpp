/*
 * Sets the game clock to chosen moments, advances it by frame times and checks the date and time
 * it reports, including the return to the real clock.
 */
#include "platform/device/Clock.h"

#include <gtest/gtest.h>

using namespace engine;

class ClockTest : public ::testing::Test {
protected:
    // The override is shared by the whole process, so it would carry over into later tests if left
    // set.
    void TearDown() override { Clock::clearOverride(); }
};

TEST_F(ClockTest, OverrideStartsThereAndRunsWithFrames) {
    Clock::overrideNow({2027, 1, 5, 23, 59, 30});
    EXPECT_EQ(Clock::now(), (LocalDateTime{2027, 1, 5, 23, 59, 30}));
    for (int frame = 0; frame < 1794; ++frame) Clock::advance(1.0 / 60.0); // 29.9 s
    EXPECT_EQ(Clock::now(), (LocalDateTime{2027, 1, 5, 23, 59, 59})) << "part seconds do not round up";
    // 12 more frames bring the total to 30.1 s, just past midnight.
    for (int frame = 0; frame < 12; ++frame) Clock::advance(1.0 / 60.0);
    EXPECT_EQ(Clock::now(), (LocalDateTime{2027, 1, 6, 0, 0, 0}));
    EXPECT_EQ(Clock::today(), (Date{2027, 1, 6}));
    Clock::advance(-100); // a negative frame time never turns the clock back
    EXPECT_EQ(Clock::today(), (Date{2027, 1, 6}));
}

TEST_F(ClockTest, NewOverrideRestartsAndClearingReturnsToTheRealClock) {
    Clock::overrideNow({2027, 1, 5, 10, 0, 0});
    // This hour must not be added to the override that follows.
    Clock::advance(3600);
    Clock::overrideNow({2030, 6, 1, 8, 0, 0});
    EXPECT_EQ(Clock::now(), (LocalDateTime{2030, 6, 1, 8, 0, 0}));

    Clock::clearOverride();
    EXPECT_FALSE(Clock::isOverridden());
    LocalDateTime real = Clock::now();
    Clock::advance(86400.0 * 400); // only an overridden clock moves with frames
    // One day of difference is allowed because midnight may pass between the two readings.
    EXPECT_LE(daysBetween(real.date(), Clock::today()), 1);
    EXPECT_GE(real.year, 2024);
}
