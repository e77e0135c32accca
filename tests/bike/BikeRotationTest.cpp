// The drag-to-rotate view: inertia after a drag, the pitch limits, the
// level-selection tilt, auto-rotation and its keys.
#include "game/bike/BikeRotationScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::ScriptedInput;

// Steps a BikeRotationScript at 60 frames a second and checks how it turns its view around a
// target. Tests either feed scripted pointer, key and gamepad input or write the script's
// velocities directly, then tick the engine and read back velocities, accumulated angles and the
// transform. Input and settings show their effect only after a tick, so actions are followed by
// frames(). Velocity and angles carry over from frame to frame, so table tests that reuse one
// script reset them or compare differences.
constexpr float kFrame = 1.0f / 60.0f;

// The host is a member, so it exists before the constructor body creates objects and until after
// the destructor body has reset the input. The object pointers are plain references that the
// fixture does not delete.
class BikeRotationTest : public ::testing::Test {
protected:
    BikeRotationTest() {
        engine::Log::setEcho(false);
        engine::Input::reset();
        targetObject = GameObject::create("Target");
        // A yaw other than 0, so that tests can tell whether the target's heading is added to the
        // view's.
        targetObject->transform().setRotation(engine::Quaternion::euler(0, 30, 0));
        GameObject* view = GameObject::create("View");
        script = view->addComponent<BikeRotationScript>();
        script->target = targetObject;
    }
    ~BikeRotationTest() override { engine::Input::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.engine().tick(kFrame);
    }
    /// Drags the mouse by `pixels` a frame for `count` frames, then lets go.
    void drag(engine::Vector2 pixels, int count) {
        engine::Vector2 at{400, 300};
        ScriptedInput::pointerMove(engine::kMousePointerId, at); // the press itself must not read as a jump
        frames(1);
        ScriptedInput::pointerDown(engine::kMousePointerId, at);
        frames(1);
        // One move per tick, so each frame sees a mouse movement of exactly `pixels`.
        for (int i = 0; i < count; ++i) {
            at = at + pixels;
            ScriptedInput::pointerMove(engine::kMousePointerId, at);
            frames(1);
        }
        // Released where the last move ended, so letting go adds no movement.
        ScriptedInput::pointerUp(engine::kMousePointerId, at);
        frames(1);
    }
    // Degrees read from the transform, which wrap at 360 and include the target's yaw, unlike the
    // running sum in rotationYAxis.
    float yaw() const { return script->transform().eulerAngles().y; }

    // Only input is switched on; the view is judged by its numbers, so nothing needs drawing or
    // sound.
    engine::EngineHost host{{.input = true, .ui = false, .audio = false, .render = false}};
    GameObject* targetObject = nullptr;
    BikeRotationScript* script = nullptr;
};

// Each frame keeps 1 - smoothTime / 60 of the velocity, limited to the range 0 to 1. With the
// default 2, a velocity of 6 turns the view by 6 and then drops to 5.8; with 120 the factor would
// be -1 and is held at 0.
TEST_F(BikeRotationTest, VelocityDiesAwayByTheSmoothingFactorEachFrame) {
    struct Case {
        float smoothTime;
        float kept; // share of the velocity left after one frame at 60 fps
        const char* name;
    };
    const Case cases[] = {
        {2, 1 - 2.0f / 60, "the default keeps about 96.7 %"},
        {0, 1, "no smoothing: the view spins on for ever"},
        {30, 0.5f, "half a second's worth: half goes each frame"},
        {120, 0, "a factor past 1 is clamped: it stops at once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(1); // creation
        script->smoothTime = c.smoothTime;
        script->velocityX = 6;
        script->velocityY = -3;
        // The yaw adds up over all cases, so only its change in this frame can be compared.
        const float yawBefore = script->rotationYAxis;
        frames(1);
        EXPECT_NEAR(script->velocityX, 6 * c.kept, 1e-4f);
        EXPECT_NEAR(script->velocityY, -3 * c.kept, 1e-4f);
        EXPECT_NEAR(script->rotationYAxis - yawBefore, 6, 1e-4f) << "the turn uses the velocity before it decays";
        // A second frame shows that the loss is a share of what is left: 6, 5.8, then about 5.61.
        frames(1);
        EXPECT_NEAR(script->velocityX, 6 * c.kept * c.kept, 1e-4f);
        // With smoothTime 0 the velocity would never fade by itself and would run on into the next
        // case. The pitch goes back to 0 to stay clear of its limits.
        script->velocityX = script->velocityY = 0;
        script->rotationXAxis = 0;
    }
}

TEST_F(BikeRotationTest, ADragTurnsTheViewAndItKeepsTurningAfterRelease) {
    frames(1);
    const float startYaw = script->rotationYAxis;
    drag({-20, 0}, 10); // leftwards: "Mouse X" -2 a frame, dx +2, +0.1 degrees a frame of velocity per frame
    // Ten pushes of 0.1 would add up to 1; the loss of about 3.3 % a frame leaves roughly 0.8,
    // comfortably over the bound.
    EXPECT_GT(script->velocityX, 0.5f);
    const float released = script->rotationYAxis;
    EXPECT_GT(released, startYaw);
    frames(30);
    EXPECT_GT(script->rotationYAxis, released + 1) << "inertia carries the turn on";
    // The transform's angle is the running yaw plus the target's 30. Adding 720 changes no angle
    // but keeps the argument positive, as fmod keeps the sign of its input.
    EXPECT_NEAR(yaw(), std::fmod(script->rotationYAxis + 30 + 720, 360.0f), 1e-2f) << "the target's yaw is added";
    frames(600);
    EXPECT_LT(std::fabs(script->velocityX), 1e-3f) << "and dies away";

    // Moving the mouse without the button held turns nothing.
    const float still = script->rotationYAxis;
    for (int i = 0; i < 10; ++i) {
        ScriptedInput::pointerMove(engine::kMousePointerId, {400.0f + 30 * i, 300});
        frames(1);
    }
    EXPECT_NEAR(script->rotationYAxis, still, 1e-3f);
}

// Runs the same direction first as a drag and then on the stick, and compares only the signs of
// the resulting velocities, as the two inputs need not push equally hard.
TEST_F(BikeRotationTest, TheRightStickTurnsTheViewAsADragThatWayDoes) {
    struct Case {
        engine::Vector2 drag;  // pixels a frame (screen y grows upwards)
        float stickX, stickY;  // the same way on the right stick (which reads -1 at the top)
        const char* name;
    };
    const Case cases[] = {
        {{20, 0}, 1, 0, "right"},
        {{-20, 0}, -1, 0, "left"},
        {{0, 20}, 0, -1, "up"},
        {{0, -20}, 0, 1, "down"},
    };
    // Values within 0.001 of zero count as no turn, so the axis a case leaves alone must read 0
    // for both inputs.
    auto sign = [](float v) { return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(1);
        script->velocityX = script->velocityY = 0;
        script->rotationXAxis = 0;
        drag(c.drag, 10);
        const float dragYaw = script->velocityX, dragPitch = script->velocityY;
        // Clears what the drag left, so the velocities read later come from the stick alone.
        script->velocityX = script->velocityY = 0;
        // An axis keeps its last reported value, so one event holds the stick over for all ten
        // frames.
        engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightX, c.stickX));
        engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightY, c.stickY));
        frames(10);
        // Queued but not yet handled, as no tick follows before the checks: they still see the
        // velocity of the held stick.
        engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightX, 0));
        engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightY, 0));
        EXPECT_EQ(sign(script->velocityX), sign(dragYaw)) << "yaw";
        EXPECT_EQ(sign(script->velocityY), sign(dragPitch)) << "pitch";
        EXPECT_GT(std::fabs(script->velocityX) + std::fabs(script->velocityY), 0.2f) << "a held stick turns it";
        frames(1);
        const float released = script->velocityX;
        frames(1);
        // The small allowance matters for the up and down cases, where both yaw velocities are 0
        // and a strict comparison would fail.
        EXPECT_LT(std::fabs(script->velocityX), std::fabs(released) + 1e-6f) << "let go, it dies away as after a drag";
    }
    // A stick resting a little off centre turns nothing.
    script->velocityX = script->velocityY = 0;
    engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightX, 0.1f));
    frames(30);
    // Exactly 0, not just small: the slight deflection must be ignored, or the view would creep.
    EXPECT_EQ(script->velocityX, 0);
    engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(3, engine::GamepadAxis::RightX, 0));
}

// Pitch moves against velocityY and stays between -20 and 80. From -40 it goes to 40, then 78.7,
// then stops at 80. The small push of 0.5 fades by 1/30 a frame, so its steps sum to about 0.5 *
// 30 = 15 degrees, well inside the limits.
TEST_F(BikeRotationTest, PitchStaysInsideItsLimitsAndTheLevelViewIgnoresIt) {
    struct Case {
        float velocityY;
        bool levelSelection;
        float pitch; // rotationXAxis after many frames
        const char* name;
    };
    const Case cases[] = {
        {-40, false, 80, "dragged down hard it stops at the top limit"},
        {40, false, -20, "dragged up hard it stops at the bottom limit"},
        {0.5f, false, -0.5f * (1 - std::pow(1 - 2.0f / 60, 400.0f)) / (2.0f / 60), "a small push settles inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(1);
        script->isLevelSelection = c.levelSelection;
        script->rotationXAxis = 0;
        script->velocityY = c.velocityY;
        for (int i = 0; i < 400; ++i) {
            frames(1);
            // Checked in every frame, so a brief overshoot that is corrected later would also
            // fail.
            ASSERT_GE(script->rotationXAxis, script->yMinLimit);
            ASSERT_LE(script->rotationXAxis, script->yMaxLimit);
        }
        EXPECT_NEAR(script->rotationXAxis, c.pitch, 0.05f);
    }
    // The level-selection view holds its tilt and turns about its own z by the accumulated yaw.
    script->isLevelSelection = true;
    // Hard enough to drive the free view to its lower limit in one frame; here it must not alter
    // the tilt.
    script->velocityY = 40;
    script->velocityX = 0;
    script->rotationYAxis = 15;
    frames(1);
    // The first two angles are the fixed tilt; the third is the running yaw of 15 plus the
    // target's 30.
    const engine::Quaternion expect = engine::Quaternion::euler(-94, -90, 15 + 30);
    // Compares the angle between the two orientations, because different Euler triples can
    // describe the same one.
    EXPECT_LT(engine::Quaternion::angle(script->transform().rotation(), expect), 0.05f);
}

TEST_F(BikeRotationTest, StartingPitchAboveTheHorizonIsNotSnappedToTheTopLimit) {
    GameObject* view = GameObject::create("Tilted");
    view->transform().setRotation(engine::Quaternion::euler(-10, 0, 0)); // reads 350 as an Euler angle
    auto* tilted = view->addComponent<BikeRotationScript>();
    tilted->target = targetObject;
    frames(2);
    // The starting angle must be taken as -10. Used as 350 it would lie above the upper limit and
    // be cut to 80.
    EXPECT_NEAR(tilted->rotationXAxis, -10, 1e-3f);
}

// Shift spins at speed 5 while held; releasing it restores speed 1 and stops the spin unless R has
// switched it on. rkeyActive carries that memory, and a view created with auto-rotation on starts
// with it set.
TEST_F(BikeRotationTest, ShiftAndRKeysSwitchAutoRotation) {
    enum class Step { ShiftDown, ShiftUp, RTap };
    struct Case {
        bool autoAtCreation;
        std::vector<Step> steps;
        bool autoOn;
        float speed;
        bool rkey;
        const char* name;
    };
    const Case cases[] = {
        {false, {Step::ShiftDown}, true, 5, false, "Shift held with auto-rotation off spins fast"},
        {false, {Step::ShiftDown, Step::ShiftUp}, false, 1, false, "and stops on release"},
        {false, {Step::RTap}, true, 1, true, "R switches it on"},
        {false, {Step::RTap, Step::RTap}, false, 1, false, "R again switches it off"},
        {false, {Step::RTap, Step::ShiftDown, Step::ShiftUp}, true, 1, true, "after R, releasing Shift goes back to normal speed"},
        {true, {Step::ShiftDown, Step::ShiftUp}, true, 1, true, "on from the start counts as switched on by R"},
        {true, {Step::RTap}, false, 1, false, "R switches a starting spin off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* view = GameObject::create("Spinner");
        auto* s = view->addComponent<BikeRotationScript>();
        s->target = targetObject;
        // Set before the first tick, because the starting value decides whether the spin counts as
        // switched on by R.
        s->autoRotateOn = c.autoAtCreation;
        frames(1);
        for (Step step : c.steps) {
            if (step == Step::ShiftDown) ScriptedInput::keyDown(KeyCode::LeftShift);
            if (step == Step::ShiftUp) ScriptedInput::keyUp(KeyCode::LeftShift);
            if (step == Step::RTap) ScriptedInput::keyTap(KeyCode::R);
            frames(3);
        }
        EXPECT_EQ(s->autoRotateOn, c.autoOn);
        EXPECT_FLOAT_EQ(s->autoRotateSpeed, c.speed);
        EXPECT_EQ(s->rkeyActive, c.rkey);
        engine::destroy(view);
        // The first case ends with Shift still held; without this release the next view would
        // start with the key down.
        ScriptedInput::keyUp(KeyCode::LeftShift);
        frames(2);
    }
}

TEST_F(BikeRotationTest, AutoRotationSettlesWhereItsPushMeetsTheInertia) {
    script->autoRotateOn = true;
    // 15 seconds, long enough for the distance to the resting speed, which shrinks by 1/30 a
    // frame, to become negligible.
    frames(900);
    // v = (v + speed * dt) * (1 - dt * smoothTime) at rest: v = speed * dt * (1 - k) / k with k = dt * smoothTime.
    const float k = kFrame * 2;
    // With k = 1/30 the resting velocity is 29/60, about 0.483 degrees a frame, for the default
    // speed of 1.
    EXPECT_NEAR(script->velocityX, 1 * kFrame * (1 - k) / k, 1e-3f);
    script->autoRotateReverse = true;
    // The forward spin has to die away before the reverse one can settle, so the wait is as long
    // again.
    frames(900);
    EXPECT_NEAR(script->velocityX, -1 * kFrame * (1 - k) / k, 1e-3f) << "reverse spins the other way";
}

TEST_F(BikeRotationTest, WithoutATargetTheViewStaysPut) {
    // Removed before the first tick, so the view never takes a heading from the target.
    script->target = nullptr;
    const engine::Quaternion before = script->transform().rotation();
    frames(1);
    // Even with velocity to spend, the transform must stay exactly as it was.
    script->velocityX = 5;
    frames(10);
    EXPECT_EQ(script->transform().rotation(), before);
}

} // namespace
