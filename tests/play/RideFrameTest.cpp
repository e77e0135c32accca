// The controller's per-frame work and the ride setters: water, music, timer,
// back key, coin balance, the flags the bike reads and the jump.
#include "PlayFixture.h"

#include "game/bike/BikeController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

using engine::GameObject;

namespace play_test {
namespace {

using RideFrameTest = PlayFixture;

// Going 1, 0, 1 checks the switch in both directions, and exactly one of the two waters must be
// active after each frame.
TEST_F(RideFrameTest, WaterFollowsTheStoredSettingFromTheNextFrame) {
    startLevel(1);
    for (int hd : {1, 0, 1}) {
        engine::Prefs::setInt("WaterHD", hd);
        frames(1);
        EXPECT_EQ(gm().hdWater->activeSelf(), hd == 1) << "WaterHD " << hd;
        EXPECT_EQ(gm().nonHDWater->activeSelf(), hd != 1) << "WaterHD " << hd;
    }
}

// Stopping the source directly, without the manager knowing, shows that the per-frame work looks
// at the source itself. Clearing the flag must then silence music that is already playing.
TEST_F(RideFrameTest, MusicStoppedElsewhereStartsAgainNextFrameUnlessMusicIsOff) {
    startLevel(1);
    engine::AudioSource& music = *gm().gamePlayeAudio;
    music.stop();
    frames(1);
    EXPECT_TRUE(music.isPlaying());
    GameConfig::musiconoff = false;
    frames(1);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(RideFrameTest, OnlyTheThrottleStartsTheClockAndTheTextNeverShowsSixtySeconds) {
    startLevel(1);
    GameManager& g = gm();
    // The other four controls go first: their flags must be stored while the clock stays at zero,
    // so the start seen further down can come only from the throttle.
    g.isbrakedefine(true);
    g.isLeftdefine(true);
    g.isrightdefine(true);
    g.isNitrodefine(true);
    run(0.5f);
    EXPECT_FALSE(g.isTimeRun);
    EXPECT_EQ(GameManager::currentTimer, 0.0f);
    EXPECT_TRUE(g.isBrakebackward && g.isleftside && g.isRightside && g.isNitro);

    g.isThrottledefine(false); // a stray release counts as the first press
    EXPECT_TRUE(g.isTimeRun);
    EXPECT_FALSE(g.isThrottleforward);
    // Six frames bring 59.6 s to about 59.7 s, which rounds to 60. The text must carry that into
    // the minutes and show \"01 : 00\", not \"00 : 60\".
    GameManager::currentTimer = 59.6f;
    frames(6); // 0.1 s
    EXPECT_EQ(g.currentTimeText->text(), "01 : 00");
    // Setting the flag directly ends the ride without a finish or a crash, so the check depends on
    // nothing but the flag.
    g.isCompleted = true;
    const float stopped = GameManager::currentTimer;
    frames(6);
    EXPECT_EQ(GameManager::currentTimer, stopped) << "the clock stops when the ride ends";
    g.isThrottledefine(true);
    EXPECT_TRUE(g.isCompleted) << "a throttle press after the end does not take the ride up again";
    EXPECT_FALSE(g.isThrottleforward);
}

TEST_F(RideFrameTest, ThrottleShowsTheExhaustAndNitroTheThruster) {
    // Bike 1 is picked instead of the default 0, so the test also shows that the setters reach the
    // chosen bike and not simply the first.
    startLevel(1, 1);
    const BikeController& controller = *bike(1)->getComponent<BikeController>();
    struct Step {
        void (GameManager::*setter)(bool);
        bool press;
        bool exhaust, thruster;
        const char* name;
    };
    // The steps run in this order on one level and build on each other: after \"nitro on\" the
    // exhaust still shows from the step before, and \"throttle off\" must leave the thruster
    // alone.
    const std::vector<Step> steps = {
        {&GameManager::isThrottledefine, true, true, false, "throttle on"},
        {&GameManager::isNitrodefine, true, true, true, "nitro on"},
        {&GameManager::isThrottledefine, false, false, true, "throttle off"},
        {&GameManager::isNitrodefine, false, false, false, "nitro off"},
        {&GameManager::isbrakedefine, true, false, false, "the brake shows neither"},
    };
    for (const Step& s : steps) {
        (gm().*s.setter)(s.press);
        EXPECT_EQ(controller.exhaust->activeSelf(), s.exhaust) << s.name;
        EXPECT_EQ(controller.thruster->activeSelf(), s.thruster) << s.name;
    }
}

TEST_F(RideFrameTest, TheClockStandsStillWhilePaused) {
    startLevel(1);
    gm().isThrottledefine(true);
    engine::Time::setTimeScale(0);
    const float before = GameManager::currentTimer;
    // Frames still run at time scale 0. Thirty of them are about half a second of unscaled time,
    // which the clock would show if it ignored the scale.
    frames(30);
    EXPECT_EQ(GameManager::currentTimer, before);
}

TEST_F(RideFrameTest, BackKeyPausesResumesOrLeavesTheEndPanelsAlone) {
    struct Case {
        bool paused, failOpen, completeOpen, reviveShown;
        bool pausedAfter;
        const char* name;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, true, "riding: pauses"},
        {true, false, false, false, false, "paused: resumes"},
        {false, true, false, false, false, "fail panel up: no pause"},
        {false, false, true, false, false, "result panel up: no pause"},
        {false, true, false, true, false, "revive offer shown: switches to the plain fail view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so panels and flags set by the case before do not carry
        // over.
        startLevel(1);
        GameManager& g = gm();
        // Pausing through the button sets the manager's own pause state as well as the panel,
        // which the resume case needs.
        if (c.paused) press("Pause");
        g.LevelFailedPanel->setActive(c.failOpen);
        // Child 0 is the plain fail view and child 1 the revive offer; exactly one of them is
        // shown.
        g.LevelFailedPanel->child(0)->setActive(!c.reviveShown);
        g.LevelFailedPanel->child(1)->setActive(c.reviveShown);
        g.LevelCompletepanel->setActive(c.completeOpen);
        g.isFailRewarded = c.reviveShown;
        frames(10);
        engine::Input::queueEvent(engine::InputEvent::keyDown(engine::KeyCode::Escape));
        // The key goes down and comes up in separate frames, as in a real press. The ten frames
        // that follow would reveal a release that toggles the pause again.
        frames(1);
        engine::Input::queueEvent(engine::InputEvent::keyUp(engine::KeyCode::Escape));
        frames(10);
        EXPECT_EQ(g.LevelPausePanel->activeSelf(), c.pausedAfter);
        // The panel and the time scale must agree: an open pause panel with time still running
        // would fail here.
        EXPECT_EQ(engine::Time::timeScale(), c.pausedAfter ? 0.0f : 1.0f);
        if (c.reviveShown) {
            EXPECT_TRUE(g.LevelFailedPanel->child(0)->activeSelf());
            EXPECT_FALSE(g.LevelFailedPanel->child(1)->activeSelf());
        }
        // The first case ends paused with time at 0, so the scale is put back before the next one
        // begins.
        engine::Time::setTimeScale(1);
    }
}

TEST_F(RideFrameTest, LosingFocusOrTheControllerMidRidePausesButNotOverAnEndPanel) {
    struct Case {
        bool unplug; // else the window loses focus
        bool failOpen, alreadyPaused;
        bool pauses;
        const char* name;
    };
    const std::vector<Case> cases = {
        {false, false, false, true, "riding: the pause panel opens"},
        {false, true, false, false, "fail panel up: stays as it is"},
        {false, false, true, true, "already paused: stays paused"},
        {true, false, false, true, "the controller in use unplugged: pauses"},
        {true, true, false, false, "unplugged over the fail panel: stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);
        gm().LevelFailedPanel->setActive(c.failOpen);
        if (c.alreadyPaused) press("Pause");
        const int pausesBefore = c.alreadyPaused ? 1 : 0;
        if (c.unplug) {
            // Axis input makes gamepad 0 the one in use, and a frame must take it in before the
            // removal; otherwise the case would unplug a controller nobody was using.
            engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(0, engine::GamepadAxis::RightTrigger, 1));
            frames(1);
            engine::Input::queueEvent(engine::InputEvent::gamepadRemoved(0));
        } else {
            engine_->sendApplicationFocus(false);
        }
        // Time may be frozen by now, but run() counts frames and not scaled seconds, so it still
        // ends.
        run(0.3f);
        EXPECT_EQ(gm().LevelPausePanel->activeSelf(), c.pauses);
        EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        // isPause is compared as a count: losing focus while already paused must leave it at 1 and
        // not raise it to 2.
        EXPECT_EQ(gm().isPause, c.pauses ? 1 : pausesBefore) << "one freeze, not two";
        engine_->sendApplicationFocus(true);
        engine::Time::setTimeScale(1);
    }
}

TEST_F(RideFrameTest, CoinBalanceShowsTheStoredCoins) {
    startLevel(1);
    EXPECT_EQ(gm().TotalCoinsText->text(), "100") << "the first-run balance when nothing is stored";
    engine::Prefs::setInt("Coins", 2750);
    // The text is refreshed by the per-frame work, so a balance written straight to the settings
    // shows after one frame.
    frames(1);
    EXPECT_EQ(gm().TotalCoinsText->text(), "2750");
}

TEST_F(RideFrameTest, AJumpPushesOnceUntilTheBikeLands) {
    startLevel(1);
    engine::Rigidbody& body = *bike(0)->getComponent<engine::Rigidbody>();
    gm().jump();
    gm().jump(); // still under way: ignored
    // Two frames of 1/60 s make about 0.033 s, longer than the 0.02 s physics step. Had both jumps
    // counted, the speed would be 20 m/s and not 10.
    frames(2); // at least one physics step
    // 100,000 N for one 0.02 s step on 200 kg: 10 m/s.
    EXPECT_NEAR(body.velocity().y, 10.0f, 0.01f);
    EXPECT_TRUE(gm().isJump);
    // Stopping the bike makes a second push visible: it would bring the speed back to 10. Without
    // gravity, the speed otherwise stays exactly 0.
    body.setVelocity({0, 0, 0});
    gm().jump();
    frames(2);
    EXPECT_EQ(body.velocity().y, 0.0f) << "no landing yet, so no second push";
    gm().isJump = false; // the bike controller's landing
    gm().jump();
    frames(2);
    EXPECT_NEAR(body.velocity().y, 10.0f, 0.01f);
}

} // namespace
} // namespace play_test
