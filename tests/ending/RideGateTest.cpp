// One gate ends a ride: the first ending wins, the timer stops with it, and
// nothing the player presses afterwards starts the ride again.
#include "EndingFixture.h"

#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"

#include <functional>

namespace ending_test {
namespace {

using Ending = GameManager::RideEnding;
using RideGateTest = EndingFixture;

// endRide() returns true for the call that ends the ride and false for later ones. Callers can use
// that result to decide whether their own follow-up, such as a panel or a sound, may run.
TEST_F(RideGateTest, TheFirstEndingWins) {
    struct Case {
        Ending first, second;
        const char* name;
    };
    const std::vector<Case> cases = {
        {Ending::Finish, Ending::Crash, "a crash after the finish changes nothing"},
        {Ending::Crash, Ending::Finish, "a finish after a crash changes nothing"},
        {Ending::Finish, Ending::Finish, "a second finish is no second ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);
        EXPECT_TRUE(gm().endRide(c.first));
        EXPECT_FALSE(gm().endRide(c.second));
        // Checked after the refused second call, so it also shows that the refusal left the
        // recorded ending untouched.
        EXPECT_EQ(gm().rideEnding, c.first);
        EXPECT_TRUE(gm().isCompleted);
        EXPECT_FALSE(active(gm().HUDPanel));
    }
}

// The report looks at how the ride ended, not just at whether it ended, so a finish reported late
// by some detector cannot open the result over a crash.
TEST_F(RideGateTest, AFinishReportAfterACrashShowsNoResult) {
    startLevel(1);
    gm().endRide(Ending::Crash);
    gm().levelComplete();
    run(1);
    EXPECT_FALSE(active(gm().LevelCompletepanel));
}

TEST_F(RideGateTest, RideInputIsIgnoredOnceTheRideEnded) {
    struct Case {
        const char* name;
        // Each row pairs the call a control makes with the flag that call would set, so a new
        // control needs one more row and no new test code.
        std::function<void(GameManager&)> press;
        std::function<bool(const GameManager&)> changed;
    };
    const std::vector<Case> cases = {
        {"throttle", [](GameManager& g) { g.isThrottledefine(true); }, [](const GameManager& g) { return g.isThrottleforward; }},
        {"nitro", [](GameManager& g) { g.isNitrodefine(true); }, [](const GameManager& g) { return g.isNitro; }},
        {"lean left", [](GameManager& g) { g.isLeftdefine(true); }, [](const GameManager& g) { return g.isleftside; }},
        {"lean right", [](GameManager& g) { g.isrightdefine(true); }, [](const GameManager& g) { return g.isRightside; }},
        {"brake", [](GameManager& g) { g.isbrakedefine(true); }, [](const GameManager& g) { return g.isBrakebackward; }},
        {"jump", [](GameManager& g) { g.jump(); }, [](const GameManager& g) { return g.isJump; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);
        // Throttle and lean are held before the end, so the checks below prove that endRide()
        // clears them and not merely that they were never set.
        gm().isThrottledefine(true);
        gm().isLeftdefine(true);
        run(1);
        gm().endRide(Ending::Finish);
        EXPECT_FALSE(gm().isThrottleforward) << "the end lets go of what was held";
        EXPECT_FALSE(gm().isleftside);
        // Taken after the gate and before the press, so any step of the timer during the next
        // second shows up as a difference.
        const float timer = GameManager::currentTimer;
        c.press(gm());
        run(1);
        EXPECT_FALSE(c.changed(gm()));
        EXPECT_TRUE(gm().isCompleted);
        EXPECT_EQ(GameManager::currentTimer, timer) << "the timer stays stopped";
    }
}

TEST_F(RideGateTest, PauseAndResumeAfterTheEndKeepTheRideOver) {
    startLevel(1);
    gm().isThrottledefine(true);
    run(1);
    gm().endRide(Ending::Finish);
    const float timer = GameManager::currentTimer;
    gm().Buttonsargs("Pause");
    run(0.5f);
    // Resuming normally brings the ride display back and lets the timer go on, so it has to look
    // at the ended ride first. Otherwise pausing on the result would reopen a finished ride.
    gm().Buttonsargs("Resume");
    run(1);
    EXPECT_FALSE(active(gm().HUDPanel));
    EXPECT_EQ(GameManager::currentTimer, timer);
}

TEST_F(RideGateTest, AFreshStartFromTheMenuForgetsTheLastAttempt) {
    // These values are static and so outlast a scene. Each one is first set to something other
    // than its starting value, which makes a field missing from freshAttempt() fail its check. The
    // stars start at 3, not 0.
    GameManager::lastPointPosition = {40, 3, 0};
    GameManager::currentTimer = 33;
    GameManager::isRespawn = true;
    GameManager::star = 1;
    GameManager::freshAttempt();
    EXPECT_EQ(GameManager::lastPointPosition, engine::Vector3::zero());
    EXPECT_EQ(GameManager::currentTimer, 0);
    EXPECT_FALSE(GameManager::isRespawn);
    EXPECT_EQ(GameManager::star, 3);
}

} // namespace
} // namespace ending_test
