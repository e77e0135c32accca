// SDL events in, Input state out: keys by name, pixels flipped to a
// bottom-left origin and scaled to the drawable, touches, controllers (gamepad events, never keys).
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/input/sdl/SyntheticSdlEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace engine {
namespace {

// Hands synthetic SDL events to the backend and reads the outcome from the static Input state. An
// event passes through feed to backend.handle, and Input::beginFrame then makes it part of the
// current frame, so the tests call beginFrame between feeding and checking. The surface is 640x360
// logical units over 1280x720 pixels, which is why expected positions are in drawable pixels and
// not in the units of the events.
class SdlInputBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Input::reset();
        backend.setSurface(640, 360, 1280, 720);  // a high-DPI window: two pixels per logical unit
    }
    // Input is static, so it is reset on both sides of a test: keys or touches still held here
    // would otherwise show up in whichever test runs next in this process.
    void TearDown() override { Input::reset(); }
    void feed(const SyntheticSdlEvent& e) { backend.handle(e.get()); }

    SdlInputBackend backend;
};

TEST_F(SdlInputBackendTest, KeysArriveByNameAndRepeatsAreIgnored) {
    feed(SyntheticSdlEvent::key(true, "Up"));
    feed(SyntheticSdlEvent::key(true, "W"));
    feed(SyntheticSdlEvent::key(true, "Up", true));  // auto-repeat of a held key
    feed(SyntheticSdlEvent::key(true, "F13"));       // a key the game never names
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Up));
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    feed(SyntheticSdlEvent::key(false, "Up"));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Up));
    // No event for W came since the last frame, so a held key has to survive beginFrame until its
    // release arrives.
    EXPECT_TRUE(Input::getKey(KeyCode::W));
}

TEST_F(SdlInputBackendTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
    struct Case {
        int x, y;
        Vector2 expected;
        const char* name;
    };
    // x is doubled, and y is flipped before doubling: (360 - y) * 2 gives 720 for 0, 360 for 180
    // and 0 for 360.
    const Case cases[] = {
        {0, 0, {0, 720}, "top-left corner"},
        {320, 180, {640, 360}, "centre"},
        {640, 360, {1280, 0}, "bottom-right corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed(SyntheticSdlEvent::mouseMove(c.x, c.y));
        Input::beginFrame();
        EXPECT_EQ(Input::mousePosition(), c.expected);
    }
    feed(SyntheticSdlEvent::mouseButton(true, 3, 10, 10));
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(1)) << "SDL's right button is Input's button 1";
}

TEST_F(SdlInputBackendTest, TouchesGetSmallReusedIdsAndSdlsMouseCopyIsDropped) {
    // The first argument is the phase: 0 lands, 1 moves, 2 lifts. Positions are fractions of the
    // surface from the top-left, so (0.25, 0.5) becomes 0.25 * 1280 = 320 and (1 - 0.5) * 720 =
    // 360, and (0.75, 0.25) becomes 960 and 540.
    feed(SyntheticSdlEvent::finger(0, 9001, 0.25f, 0.5f));
    feed(SyntheticSdlEvent::mouseButton(true, 1, 160, 180, true));  // SDL mirrors the first touch as a mouse press
    feed(SyntheticSdlEvent::finger(0, 42, 0.75f, 0.25f));
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{320, 360}));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).position, (Vector2{960, 540}));
    EXPECT_FALSE(Input::getMouseDeviceButton(0)) << "the mirrored mouse press must not count twice";

    feed(SyntheticSdlEvent::finger(2, 9001, 0.25f, 0.5f));
    feed(SyntheticSdlEvent::finger(1, 777, 0.1f, 0.1f));  // a move of a finger never seen landing
    Input::beginFrame();
    // A second frame passes after the lift so that the lifted touch has left the list and id 0 is
    // free when the next finger lands.
    Input::beginFrame();
    feed(SyntheticSdlEvent::finger(0, 5, 0.5f, 0.5f));
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Index and id are separate: finger 42 keeps id 1 but moves up to index 0, and the newcomer
    // sits at index 1 with id 0.
    EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

TEST_F(SdlInputBackendTest, ControllerAxesAndButtonsArriveAsGamepadEventsNotKeys) {
    struct Step {
        SyntheticSdlEvent event;
        std::function<bool()> check;
        const char* name;
    };
    constexpr int kLeftX = 0, kRightTrigger = 5, kButtonA = 0, kButtonStart = 6;
    // The steps share one backend and build on each other. 16384 of 32767 is 0.500015, hence the
    // tolerance, while -32768 must give exactly -1 although its magnitude is one above the
    // positive maximum.
    const Step steps[] = {
        {SyntheticSdlEvent::controllerAxis(kRightTrigger, 16384),
         [] { return std::fabs(Input::getGamepadAxis(GamepadAxis::RightTrigger) - 0.5f) < 1e-3f; },
         "a trigger half pulled reads half"},
        {SyntheticSdlEvent::controllerAxis(kRightTrigger, 16384), [] { return !Input::getKey(KeyCode::Up); },
         "and presses no key"},
        {SyntheticSdlEvent::controllerAxis(kLeftX, -32768), [] { return Input::getGamepadAxis(GamepadAxis::LeftX) == -1; },
         "the stick fully left reads -1"},
        {SyntheticSdlEvent::controllerButton(true, kButtonA), [] { return Input::getButton(GamepadButton::A); },
         "A is held"},
        {SyntheticSdlEvent::controllerButton(true, kButtonA), [] { return !Input::getKey(KeyCode::Space); },
         "and is no key"},
        {SyntheticSdlEvent::controllerButton(true, kButtonStart), [] { return Input::getButtonDown(GamepadButton::Start); },
         "Start by its number"},
    };
    for (const Step& s : steps) {
        feed(s.event);
        // One frame per step, so that the Start press is still new when getButtonDown is asked.
        Input::beginFrame();
        EXPECT_TRUE(s.check()) << s.name;
    }
    // The trigger and A are still held from the steps above and no release was fed, so the zero
    // and the false below can come only from the focus event.
    feed(SyntheticSdlEvent::focusLost());
    Input::beginFrame();
    EXPECT_EQ(Input::getGamepadAxis(GamepadAxis::RightTrigger), 0.0f) << "losing focus lets the trigger go";
    EXPECT_FALSE(Input::getButton(GamepadButton::A));
}

} // namespace
} // namespace engine
