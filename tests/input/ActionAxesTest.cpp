// Action values from keys, controller buttons, triggers and sticks, and held
// on-screen buttons: dead zones, the strongest-source rule, opposite lean sides
// cancelling, and the frames in which jump and back count as pressed.
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Feeds queued events to the static Input and checks the action values it derives from them. The
// usual path is queueEvent, then beginFrame, which turns the queue into that frame's state, then
// the reads; on-screen holds are begun after beginFrame and count at once. Since Input is shared
// by the whole process, the fixture restores both state and bindings around each test. Tables of
// independent cases reset Input again between cases, while the tables of frames inside a case, and
// the device sequence at the end, rely on state carrying over from one step to the next.
class ActionAxesTest : public ::testing::Test {
protected:
    // A reset leaves the bindings as they are, so the defaults are set separately; otherwise a
    // test would run with whatever bindings were set last.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Input::reset();
        Input::setBindings(ActionBindings::defaults());
    }
    // The remapping tests leave their own bindings in the static Input, and a test run next in the
    // same process would inherit them.
    void TearDown() override {
        Input::reset();
        Input::setBindings(ActionBindings::defaults());
    }
};

constexpr int kPad = 7;     // a controller's instance id
// A second id lets a test tell state kept per controller from state shared between controllers.
constexpr int kOtherPad = 9;

InputEvent key(KeyCode k) { return InputEvent::keyDown(k); }
// Builds a press; the tests that need a release call gamepadButtonEvent with false themselves.
InputEvent pad(GamepadButton b, int device = kPad) { return InputEvent::gamepadButtonEvent(device, b, true); }
// The value is the raw reading, before the dead zone is taken off: negative is left on LeftX and
// up on RightY.
InputEvent axis(GamepadAxis a, float value, int device = kPad) { return InputEvent::gamepadAxisEvent(device, a, value); }

// The zero defaults let a case name just the fields it expects to differ. Lean is signed, from -1
// fully left to 1 fully right.
struct Values {
    float throttle = 0, brake = 0, nitro = 0, lean = 0;
    bool jump = false;
};

// near() yields a plain bool, so a failed EXPECT_TRUE shows no numbers by itself; this puts both
// sets of values into the message.
std::ostream& operator<<(std::ostream& out, const Values& v) {
    return out << "{throttle " << v.throttle << ", brake " << v.brake << ", nitro " << v.nitro << ", lean " << v.lean
               << ", jump " << v.jump << "}";
}

// The initialisers are positional, so their order has to follow the fields of Values.
Values read() {
    return {Input::actionValue(Action::Throttle), Input::actionValue(Action::Brake), Input::actionValue(Action::Nitro),
            Input::lean(), Input::actionHeld(Action::Jump)};
}

// The ramp is float arithmetic, so a trigger at 0.55 may land beside 0.5 instead of on it. The
// four analogue values get a tolerance, while jump has to match exactly.
bool near(const Values& a, const Values& b) {
    constexpr float kTolerance = 1e-5f;
    auto close = [](float x, float y) { return std::fabs(x - y) < kTolerance; };
    return close(a.throttle, b.throttle) && close(a.brake, b.brake) && close(a.nitro, b.nitro) &&
           close(a.lean, b.lean) && a.jump == b.jump;
}

// The arguments of one beginHold call; a value below 1 stands for a button that is held part way.
struct Hold {
    Action action;
    float value;
};

} // namespace

// Default dead zones: sticks 0.2, triggers 0.1; past them the value ramps from 0 to 1.
TEST_F(ActionAxesTest, EventsOfOneFrameGiveTheseValues) {
    using K = KeyCode;
    using B = GamepadButton;
    using A = GamepadAxis;
    struct Case {
        const char* name;
        // All of these are queued before a single beginFrame, so their order matters just where
        // one event replaces another, as with an axis moved repeatedly.
        std::vector<InputEvent> events;
        std::vector<Hold> holds; // on-screen buttons held
        Values expected;
    };
    // The ramp is (reading - dead zone) / (1 - dead zone). A trigger at 0.55 gives 0.45 / 0.9 =
    // 0.5, one at 0.82 gives 0.72 / 0.9 = 0.8, and a stick at -0.6 gives 0.4 / 0.8 = 0.5 to the
    // left. Within one action the largest source counts and nothing is added up; lean is the right
    // action minus the left, so a right key against that stick gives 1 - 0.5 = 0.5.
    const Case cases[] = {
        {"nothing pressed reads zero", {}, {}, {}},
        {"Space throttles", {key(K::Space)}, {}, {.throttle = 1}},
        {"Up throttles", {key(K::Up)}, {}, {.throttle = 1}},
        {"S brakes", {key(K::S)}, {}, {.brake = 1}},
        {"Down brakes", {key(K::Down)}, {}, {.brake = 1}},
        {"A leans left", {key(K::A)}, {}, {.lean = -1}},
        {"Right leans right", {key(K::Right)}, {}, {.lean = 1}},
        {"Left Shift is nitro", {key(K::LeftShift)}, {}, {.nitro = 1}},
        {"W jumps", {key(K::W)}, {}, {.jump = true}},
        {"an unbound key does nothing", {key(K::Q)}, {}, {}},
        {"right trigger past its dead zone ramps from zero", {axis(A::RightTrigger, 0.55f)}, {}, {.throttle = 0.5f}},
        {"right trigger inside its dead zone reads zero", {axis(A::RightTrigger, 0.09f)}, {}, {}},
        {"right trigger pulled fully reads one", {axis(A::RightTrigger, 1)}, {}, {.throttle = 1}},
        {"left trigger brakes", {axis(A::LeftTrigger, 0.82f)}, {}, {.brake = 0.8f}},
        {"stick half left leans half left", {axis(A::LeftX, -0.6f)}, {}, {.lean = -0.5f}},
        {"stick resting inside the dead zone reads zero", {axis(A::LeftX, 0.19f)}, {}, {}},
        {"stick fully right leans right", {axis(A::LeftX, 1)}, {}, {.lean = 1}},
        {"stick pushed up is bound to nothing", {axis(A::LeftY, -1)}, {}, {}},
        {"a reading past full deflection counts as full", {axis(A::RightTrigger, 3)}, {}, {.throttle = 1}},
        {"controller A jumps", {pad(B::A)}, {}, {.jump = true}},
        {"controller X is nitro", {pad(B::X)}, {}, {.nitro = 1}},
        {"right shoulder is nitro", {pad(B::RightShoulder)}, {}, {.nitro = 1}},
        {"d-pad left leans left", {pad(B::DPadLeft)}, {}, {.lean = -1}},
        {"held on-screen throttle", {}, {{Action::Throttle, 1}}, {.throttle = 1}},
        {"on-screen button held at half lean", {}, {{Action::LeanRight, 0.5f}}, {.lean = 0.5f}},
        {"a key beats a light trigger: the strongest source wins",
         {key(K::Space), axis(A::RightTrigger, 0.55f)}, {}, {.throttle = 1}},
        {"two controllers: the trigger pulled further wins",
         {axis(A::RightTrigger, 0.55f), axis(A::RightTrigger, 0.82f, kOtherPad)}, {}, {.throttle = 0.8f}},
        {"left and right keys together cancel", {key(K::A), key(K::D)}, {}, {}},
        {"right key against the stick half left: the sides subtract",
         {key(K::D), axis(A::LeftX, -0.6f)}, {}, {.lean = 0.5f}},
        {"throttle held by a finger while leaning with a key",
         {key(K::Left)}, {{Action::Throttle, 1}}, {.throttle = 1, .lean = -1}},
        {"two fingers: throttle and lean buttons at once",
         {}, {{Action::Throttle, 1}, {Action::LeanLeft, 1}}, {.throttle = 1, .lean = -1}},
        {"throttle and brake are separate actions, both read",
         {axis(A::RightTrigger, 1), key(K::S)}, {}, {.throttle = 1, .brake = 1}},
        {"an axis moved several times in a frame keeps its last position",
         {axis(A::RightTrigger, 1), axis(A::RightTrigger, 0.2f), axis(A::RightTrigger, 0.55f)}, {},
         {.throttle = 0.5f}},
    };
    for (const Case& c : cases) {
        // This also ends the holds of the case before: without it the on-screen throttle would
        // still read 1 in the half-lean case that follows it.
        Input::reset();
        for (const InputEvent& e : c.events) Input::queueEvent(e);
        Input::beginFrame();
        // Begun after beginFrame, and read without another one, because a hold acts on the current
        // frame at once.
        for (const Hold& h : c.holds) Input::beginHold(h.action, h.value);
        const Values got = read();
        EXPECT_TRUE(near(got, c.expected)) << c.name << ": got " << got << ", expected " << c.expected;
    }
}

// The press and release edges belong to the action, not to a single key or button: they come from
// the combined held state of all its sources.
TEST_F(ActionAxesTest, JumpCountsAsPressedInTheFrameItBecameHeld) {
    struct Frame {
        std::vector<InputEvent> events;
        // The flags expected after this frame's beginFrame, in the order the rows below give them.
        bool held, down, up;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const InputEvent w = InputEvent::keyDown(KeyCode::W), wUp = InputEvent::keyUp(KeyCode::W);
    const InputEvent a = pad(GamepadButton::A), aUp = InputEvent::gamepadButtonEvent(kPad, GamepadButton::A, false);
    // In the second-source case W goes down in frame 0 and gives the press. A joins in frame 1
    // while jump is already held, so there is no new press, and W lifting in frame 2 gives no
    // release because A still holds it. In the tap case the release waits for the next frame,
    // since otherwise the press would be gone before anything could read it.
    const Case cases[] = {
        {"key pressed, held, released", {{{w}, 1, 1, 0}, {{}, 1, 0, 0}, {{wUp}, 0, 0, 1}, {{}, 0, 0, 0}}},
        {"controller tap inside one frame: pressed this frame, released the next",
         {{{a, aUp}, 1, 1, 0}, {{}, 0, 0, 1}}},
        {"a second source while held is no new press", {{{w}, 1, 1, 0}, {{a}, 1, 0, 0}, {{wUp}, 1, 0, 0}}},
        {"focus lost releases the controller's button",
         {{{a}, 1, 1, 0}, {{InputEvent::releaseAll()}, 0, 0, 1}}},
        {"the controller unplugged releases its button", {{{a}, 1, 1, 0}, {{InputEvent::gamepadRemoved(kPad)}, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        // The reset stands outside the frame loop: frames of one case build on each other, and
        // cases must not.
        Input::reset();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            for (const InputEvent& e : f.events) Input::queueEvent(e);
            // Frames without events still need this call, because it is what ends the down and up
            // flags of the frame before.
            Input::beginFrame();
            EXPECT_EQ(Input::actionHeld(Action::Jump), f.held) << c.name << ", frame " << i;
            EXPECT_EQ(Input::actionDown(Action::Jump), f.down) << c.name << ", frame " << i;
            EXPECT_EQ(Input::actionUp(Action::Jump), f.up) << c.name << ", frame " << i;
        }
    }
}

// Each beginHold returns a token, and an action stays held until the last of its tokens has been
// ended.
TEST_F(ActionAxesTest, AnOnScreenHoldCountsAtOnceAndItsTokenEndsOnlyIt) {
    Input::beginFrame();
    const int first = Input::beginHold(Action::Jump);
    EXPECT_TRUE(Input::actionDown(Action::Jump)) << "a hold begun in the input refresh is this frame's press";
    const int second = Input::beginHold(Action::Jump);
    // Ends one of two holds on the same action. If holds were a single flag, jump would drop here.
    Input::endHold(first);
    EXPECT_TRUE(Input::actionHeld(Action::Jump)) << "the other finger still holds it";
    Input::endHold(second);
    EXPECT_FALSE(Input::actionHeld(Action::Jump));

    const int stale = Input::beginHold(Action::Throttle);
    // Drops the throttle hold but does not restart the token numbering. If it did, the stale token
    // could equal the fresh one, and ending it would release the new hold.
    Input::reset();
    const int fresh = Input::beginHold(Action::Throttle);
    Input::endHold(stale);
    EXPECT_NE(stale, fresh) << "tokens are never reused";
    EXPECT_EQ(Input::actionValue(Action::Throttle), 1.0f) << "a token from before the reset ends nothing new";
}

// Axis positions are kept per controller, so one going away must not disturb a trigger still
// pulled on another.
TEST_F(ActionAxesTest, LosingAControllerZeroesOnlyItsAxes) {
    Input::queueEvent(axis(GamepadAxis::RightTrigger, 1));
    Input::queueEvent(axis(GamepadAxis::LeftTrigger, 1, kOtherPad));
    Input::beginFrame();
    // No axis event brings the trigger back to 0 here; the removal itself has to clear the stored
    // position.
    Input::queueEvent(InputEvent::gamepadRemoved(kPad));
    Input::beginFrame();
    EXPECT_EQ(Input::actionValue(Action::Throttle), 0.0f);
    EXPECT_EQ(Input::actionValue(Action::Brake), 1.0f);
    Input::queueEvent(InputEvent::releaseAll());
    Input::beginFrame();
    EXPECT_EQ(Input::actionValue(Action::Brake), 0.0f) << "focus lost lets every axis go";
}

// A controller counts as in use once it has sent input, and its removal is then reported until the
// next beginFrame.
TEST_F(ActionAxesTest, UnpluggingAControllerInUseIsReportedForOneFrame) {
    Input::queueEvent(InputEvent::gamepadRemoved(kOtherPad));
    Input::beginFrame();
    EXPECT_FALSE(Input::controllerLost()) << "a controller that never sent input was not in use";
    Input::queueEvent(axis(GamepadAxis::RightTrigger, 1));
    Input::beginFrame();
    EXPECT_FALSE(Input::controllerLost());
    Input::queueEvent(InputEvent::gamepadRemoved(kPad));
    Input::beginFrame();
    EXPECT_TRUE(Input::controllerLost());
    // No event is queued, so this refresh alone has to clear the report.
    Input::beginFrame();
    EXPECT_FALSE(Input::controllerLost()) << "only the frame it went away";
}

TEST_F(ActionAxesTest, RemappedBindingsAndDeadZonesApply) {
    ActionBindings b = ActionBindings::defaults();
    // The three lists are keys, buttons and axes. The true picks the negative side of the axis,
    // which on RightY is up.
    b.of(Action::Throttle) = {{KeyCode::T}, {}, {{GamepadAxis::RightY, true}}};
    // With this dead zone the stick at -0.75 gives (0.75 - 0.5) / (1 - 0.5) = 0.5; with the
    // default of 0.2 it would give about 0.69.
    b.deadZones.stick = 0.5f;
    Input::setBindings(b);
    Input::queueEvent(key(KeyCode::Space));
    Input::beginFrame();
    EXPECT_EQ(Input::actionValue(Action::Throttle), 0.0f) << "Space no longer throttles";
    Input::queueEvent(axis(GamepadAxis::RightY, -0.75f));
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::actionValue(Action::Throttle), 0.5f) << "right stick up, past a dead zone of 0.5";
    // The stick is still at 0.5 when T goes down, so a reading of 1 also shows the key winning
    // over it.
    Input::queueEvent(key(KeyCode::T));
    Input::beginFrame();
    EXPECT_EQ(Input::actionValue(Action::Throttle), 1.0f);
    Input::reset();
    EXPECT_EQ(Input::bindings(), b) << "a reset forgets state, not the player's bindings";
}

TEST_F(ActionAxesTest, BackIsEscapeOrTheControllersBackButtons) {
    struct Case {
        InputEvent event;
        bool back;
        const char* name;
    };
    const Case cases[] = {
        {InputEvent::keyDown(KeyCode::Escape), true, "Escape"},
        {pad(GamepadButton::B), true, "controller B"},
        {pad(GamepadButton::Back), true, "controller Back"},
        {pad(GamepadButton::A), false, "controller A"},
    };
    for (const Case& c : cases) {
        Input::reset();
        Input::queueEvent(c.event);
        Input::beginFrame();
        EXPECT_EQ(Input::backPressed(), c.back) << c.name;
        // The key or button has not been released, so this shows that back answers to the press
        // and not to the hold.
        Input::beginFrame();
        EXPECT_FALSE(Input::backPressed()) << c.name << " counts once";
    }
    ActionBindings b = ActionBindings::defaults();
    // Empties all three lists, so what is left is the handling of Escape that does not depend on
    // bindings.
    b.of(Action::Back) = {};
    Input::setBindings(b);
    Input::reset();
    Input::queueEvent(InputEvent::keyDown(KeyCode::Escape));
    Input::beginFrame();
    EXPECT_TRUE(Input::backPressed()) << "Escape (a phone's back button) goes back even when unbound";
}

// The HUD names the keys of the device last pressed with: a sequence of frames, each with its events
// and the device in use after it.
TEST_F(ActionAxesTest, TheDeviceInUseIsTheOneLastPressedWith) {
    struct Step {
        std::vector<InputEvent> events;
        InputDevice expected;
        const char* name;
    };
    const Vector2 at{100, 100};
    // The steps are one continuous run, so each expectation depends on those before it. Space goes
    // down in the fourth step and is not released, which makes its later key event a repeat. The
    // stick at 0.3 is past its dead zone of 0.2 and still does not switch the device: that takes a
    // stronger push than steering does.
    const std::vector<Step> steps = {
        {{}, InputDevice::Keyboard, "the keyboard until anything is pressed"},
        {{pad(GamepadButton::A)}, InputDevice::Controller, "a controller button"},
        {{InputEvent::keyUp(KeyCode::Space)}, InputDevice::Controller, "letting go of a key is no press"},
        {{key(KeyCode::Space)}, InputDevice::Keyboard, "a key"},
        {{axis(GamepadAxis::LeftX, 0.3f)}, InputDevice::Keyboard, "a stick resting a little off centre"},
        {{axis(GamepadAxis::LeftX, -0.6f)}, InputDevice::Controller, "a stick pushed past half way"},
        {{key(KeyCode::Space)}, InputDevice::Controller, "a repeat of a held key"},
        {{InputEvent::pointer(InputEventType::PointerMove, kMousePointerId, at)}, InputDevice::Controller,
         "moving the mouse"},
        {{InputEvent::pointer(InputEventType::PointerDown, kMousePointerId, at)}, InputDevice::Pointer, "a mouse button"},
        {{axis(GamepadAxis::RightTrigger, 0.7f)}, InputDevice::Controller, "a trigger past half way"},
        {{InputEvent::pointer(InputEventType::PointerDown, 0, at)}, InputDevice::Pointer, "a finger"},
        {{pad(GamepadButton::B), key(KeyCode::W)}, InputDevice::Keyboard, "the last press of a frame"},
    };
    // There is no reset between steps; one would bring back the keyboard and release the held
    // Space.
    for (const Step& step : steps) {
        for (const InputEvent& e : step.events) Input::queueEvent(e);
        Input::beginFrame();
        EXPECT_EQ(Input::deviceInUse(), step.expected) << step.name;
    }
    Input::reset();
    EXPECT_EQ(Input::deviceInUse(), InputDevice::Keyboard) << "a new run starts on the keyboard";
}
