// The control hub's shaping: the throttle ramp and its release with the
// coasting floor, nitro, the brake, the tuning keys that only a debug run
// reads, and the hysteresis that turns an analog trigger or stick into a flag.
#include "game/bike/RideDebug.h"
#include "game/bike/RideLink.h"
#include "game/bike/controlHub.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Action;
using engine::Input;
using engine::KeyCode;

// Exercises the control hub along two paths. Some tests hand ride flags and tuning keys straight
// to shape() on a hub of their own and compare the record it leaves; the others script keys or
// axis holds, run whole frames and read the hub or the shared RideLink flags. Input, RideLink and
// RideDebug::keys are static state, so the fixture puts them back before and after a test. Input
// has to be scripted before frame(), since the refresh inside it comes ahead of the hub's update.
class ControlHubTest : public ::testing::Test {
protected:
    // Loops also call this by hand to start a new row. It resets the static state but not the hub
    // member, which keeps whatever the previous row left in it.
    void SetUp() override {
        engine::Log::setEcho(false);
        Input::reset();
        Input::setBindings(engine::ActionBindings::defaults());
        RideLink::bare() = {};
        RideDebug::keys = false;
    }
    void TearDown() override {
        Input::reset();
        RideLink::bare() = {};
        RideDebug::keys = false;
    }
    // One frame of the hub as the engine runs it: input refresh, then update.
    void frame() {
        Input::beginFrame();
        hub.update();
    }
    controlHub hub;
};

struct Frames {
    RideFlags flags;
    int count;
};

// An empty expected list means the run is too long to write out, and just its final value is
// checked.
struct ShapeCase {
    const char* name;
    float startVertical;
    std::vector<Frames> input;
    std::vector<float> expected; // Vertical after each frame, in order
};

TEST_F(ControlHubTest, VerticalFollowsTheRideFlagsFrameByFrame) {
    const RideFlags throttle{.throttle = true};
    const RideFlags nitro{.nitro = true};
    const RideFlags none{};
    // The throttle multiplies by 1.3 from a base of 0.1: 0.13, 0.169 and so on to 0.62748517,
    // where a further step to 0.8157 is not taken. Release takes off 0.3 a frame until the value
    // is negative, then multiplies by 1.112, so -0.9 would become -1.0008 and is held at -1.
    const std::vector<ShapeCase> cases = {
        {"throttle ramps from rest and holds from the seventh frame",
         0, {{throttle, 9}},
         {0.13f, 0.169f, 0.2197f, 0.28561f, 0.371293f, 0.4826809f, 0.62748517f, 0.62748517f, 0.62748517f}},
        {"nitro holds exactly 0.9", 0, {{nitro, 3}}, {0.9f, 0.9f, 0.9f}},
        {"throttle after nitro keeps 0.9", 0, {{nitro, 1}, {throttle, 2}}, {0.9f, 0.9f, 0.9f}},
        {"release from the ramped throttle drops, then coasts growing",
         0.62748517f, {{none, 5}},
         {0.32748517f, 0.02748517f, -0.27251483f, -0.27251483f * 1.112f, -0.27251483f * 1.112f * 1.112f}},
        {"coasting never passes -1", -0.9f, {{none, 3}}, {-1.0f, -1.0f, -1.0f}},
        {"a long coast stays at -1, not minus infinity", -0.5f, {{none, 2000}}, {}},
        {"idle at rest stays 0", 0, {{none, 3}}, {0, 0, 0}},
        {"throttle again after coasting starts from 0.1", -1.0f, {{throttle, 1}}, {0.13f}},
    };
    for (const ShapeCase& c : cases) {
        // Vertical is the state shape() carries from frame to frame, so a row gets a fresh hub and
        // sets its starting value directly.
        controlHub h;
        h.Vertical = c.startVertical;
        std::vector<float> seen;
        for (const Frames& f : c.input) {
            for (int i = 0; i < f.count; ++i) {
                h.shape(f.flags, {});
                seen.push_back(h.Vertical);
            }
        }
        // The 2000-frame coast ends up here. Growing by 1.112 a frame with no floor, -0.5 would
        // overflow a float after some 840 frames, hence the finite check beside the value.
        if (c.expected.empty()) {
            EXPECT_TRUE(std::isfinite(h.Vertical)) << c.name;
            EXPECT_FLOAT_EQ(h.Vertical, -1.0f) << c.name;
            continue;
        }
        ASSERT_EQ(seen.size(), c.expected.size()) << c.name;
        // The expected numbers are rounded products, so they are compared within a tolerance
        // instead of bit for bit.
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-6f) << c.name << ", frame " << i + 1;
    }
}

TEST_F(ControlHubTest, BrakeAndLeanFlagsPassStraightThrough) {
    struct Case {
        const char* name;
        RideFlags flags;
        bool rearBrakeOn, left, right;
    };
    const std::vector<Case> cases = {
        {"brake alone", {.brake = true}, true, false, false},
        {"brake with throttle still brakes", {.throttle = true, .brake = true}, true, false, false},
        {"lean left", {.left = true}, false, true, false},
        {"lean right", {.right = true}, false, false, true},
        {"nothing", {}, false, false, false},
    };
    for (const Case& c : cases) {
        controlHub h;
        h.shape(c.flags, {});
        EXPECT_EQ(h.rearBrakeOn, c.rearBrakeOn) << c.name;
        EXPECT_EQ(h.left, c.left) << c.name;
        EXPECT_EQ(h.right, c.right) << c.name;
    }
}

TEST_F(ControlHubTest, TuningKeysShapeTheRestOfTheRecord) {
    controlHub h;
    // Twelve frames must be enough to travel from the centre to either end, and any frames left
    // over must not push past it.
    for (int i = 0; i < 12; ++i) h.shape({}, {.massForward = true, .massLeft = true});
    EXPECT_FLOAT_EQ(h.VerticalMassShift, 1.0f) << "F stops at 1";
    EXPECT_FLOAT_EQ(h.HorizontalMassShift, -1.0f) << "Q stops at -1";
    h.shape({}, {});
    EXPECT_EQ(h.VerticalMassShift, 0.0f) << "neither key: centred at once";
    EXPECT_EQ(h.HorizontalMassShift, 0.0f);
    // Both inputs are given at once: the throttle flag alone would yield 0.13 from rest, so
    // exactly 1 shows that the tuning key wins.
    h.shape({.throttle = true}, {.fullThrottle = true});
    EXPECT_EQ(h.Vertical, 1.0f) << "2 opens the throttle fully";
    h.shape({}, {.toggleEsp = true, .restart = true, .fullRestart = true, .reverse = true});
    EXPECT_TRUE(h.ESPMode && h.restartBike && h.fullRestartBike && h.reverse);
    // ESP is a toggle, so the second press turns it off, while the other three go false because
    // their keys are absent from this call.
    h.shape({}, {.toggleEsp = true});
    EXPECT_FALSE(h.ESPMode || h.restartBike || h.fullRestartBike || h.reverse) << "Z toggles; the rest last one frame";
}

TEST_F(ControlHubTest, TuningKeysReachTheHubOnlyInADebugRun) {
    // The hub is shared by both passes. The plain run goes first, so its expected 0 is not
    // disturbed by the full throttle of the debug run.
    for (bool debug : {false, true}) {
        SetUp();
        RideDebug::keys = debug;
        engine::ScriptedInput::keyDown(KeyCode::Alpha2);
        engine::ScriptedInput::keyDown(KeyCode::R);
        frame();
        EXPECT_EQ(hub.Vertical, debug ? 1.0f : 0.0f) << "debug " << debug;
        EXPECT_EQ(hub.restartBike, debug) << "debug " << debug;
        engine::ScriptedInput::keyUp(KeyCode::Alpha2);
        engine::ScriptedInput::keyUp(KeyCode::R);
        // One more frame lets the hub see the keys released before the next pass presses them
        // again.
        frame();
    }
}

TEST_F(ControlHubTest, AnAxisBecomesItsFlagAboveHalfAndLetsGoBelowThreeTenths) {
    struct Step {
        float value;
        bool flag;
    };
    // The limits themselves change nothing: 0.5 does not set the flag and 0.3 does not clear it.
    // 0.45 appears twice while the flag is off, and 0.4 follows 0.51 while it is on, so values
    // between the limits must keep the earlier state. The closing 0 leaves the hub released for
    // the next action.
    const std::vector<Step> steps = {{0.45f, false}, {0.5f, false}, {0.51f, true},  {0.4f, true},
                                     {0.3f, true},   {0.29f, false}, {0.45f, false}, {0.9f, true}, {0, false}};
    struct Case {
        const char* name;
        Action action;
        bool RideFlags::*flag;
    };
    const std::vector<Case> cases = {{"throttle", Action::Throttle, &RideFlags::throttle},
                                     {"brake", Action::Brake, &RideFlags::brake},
                                     {"nitro", Action::Nitro, &RideFlags::nitro},
                                     {"lean left", Action::LeanLeft, &RideFlags::left},
                                     {"lean right", Action::LeanRight, &RideFlags::right}};
    for (const Case& c : cases) {
        SetUp();
        for (const Step& s : steps) {
            const int token = Input::beginHold(c.action, s.value);
            frame();
            EXPECT_EQ(RideLink::flags().*c.flag, s.flag) << c.name << " at " << s.value;
            // The hold ends without a frame after it, so the hub goes straight from one value to
            // the next and never sees a zero in between, which would clear the flag and hide the
            // hysteresis.
            Input::endHold(token);
        }
    }
}

TEST_F(ControlHubTest, OnlyPressAndReleaseReachTheFlags) {
    engine::ScriptedInput::keyDown(KeyCode::A);
    frame();
    ASSERT_TRUE(RideLink::flags().left);
    // The flag is cleared from outside while A stays down, so the next frame has a held key but no
    // new press.
    RideLink::releaseLeft(); // the bike lets go past its angle
    frame();
    EXPECT_FALSE(RideLink::flags().left) << "a key still held does not set it again";
    engine::ScriptedInput::keyDown(KeyCode::Space);
    frame();
    EXPECT_TRUE(RideLink::flags().throttle);
    RideLink::setThrottle(false); // the finish lets go of the throttle
    frame();
    EXPECT_FALSE(RideLink::flags().throttle);
    // A goes up for a frame first, so the arrow's press is judged by itself and not as a continued
    // lean.
    engine::ScriptedInput::keyUp(KeyCode::A);
    frame();
    engine::ScriptedInput::keyDown(KeyCode::Left);
    frame();
    EXPECT_TRUE(RideLink::flags().left) << "the arrow leans as its on-screen button beside it does";
}

TEST_F(ControlHubTest, JumpGoesOncePerPress) {
    engine::ScriptedInput::keyDown(KeyCode::W);
    frame();
    EXPECT_TRUE(RideLink::isJump());
    // The test takes the jump itself here; otherwise a flag left over from the first press could
    // not be told from a repeated jump.
    RideLink::clearJump();
    frame();
    EXPECT_FALSE(RideLink::isJump()) << "holding W does not jump again";
    engine::ScriptedInput::keyUp(KeyCode::W);
    frame();
    engine::ScriptedInput::keyDown(KeyCode::W);
    frame();
    EXPECT_TRUE(RideLink::isJump()) << "a new press does";
}

} // namespace
