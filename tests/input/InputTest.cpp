/*
 * Checks the key, touch and mouse state that Input reports frame by frame, along with key names,
 * the pointer-over-UI query and the event tap. Events arrive through ScriptedInput or queueEvent
 * and take effect at the next beginFrame, so each step queues first, refreshes, then reads. The
 * rule behind many expectations is that a key or pointer pressed and released within one frame
 * shows its release a frame later, so that both edges can be seen. Input is static, hence the
 * reset around each test and between the cases of a table.
 */
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Input::reset();
    }
    // A reset also removes an installed event tap, whose lambda refers to locals of the test that
    // has just ended.
    void TearDown() override { Input::reset(); }
};

TEST_F(InputTest, KeyNamesAreSdlNames) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // A name has to match as a whole, ignoring case: "Up " with its trailing space, "Esc" and
    // "LeftShift" are refused. "AC Back" is a second name for Escape, so two names may lead to one
    // key.
    const Case cases[] = {
        {"Up", KeyCode::Up},          {"Escape", KeyCode::Escape},   {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},    {"Left Shift", KeyCode::LeftShift}, {"left shift", KeyCode::LeftShift},
        {"F11", KeyCode::F11},        {"w", KeyCode::W},             {"N", KeyCode::N},
        {"0", KeyCode::Alpha0},       {"AC Back", KeyCode::Escape},  {"PageDown", KeyCode::PageDown},
        {"", std::nullopt},           {"Shift", std::nullopt},       {"LeftShift", std::nullopt},
        {"F13", std::nullopt},        {"Up ", std::nullopt},         {"Esc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';
    // Turns each key from 1 upwards into its name and back. Two keys sharing a name would fail
    // here, since the name can lead back to just one of them; value 0 is left out.
    for (size_t i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
}

namespace {

using Step = std::function<void()>;
// The comparison and the printing below let EXPECT_EQ report a mismatch as three named flags.
struct Flags {
    bool held, down, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{held " << f.held << ", down " << f.down << ", up " << f.up << "}";
}

// Both lists need the same length, because the loop runs over the frames and uses the same index
// for the expected flags.
struct KeyCase {
    const char* name;
    std::vector<Step> frames; // events queued before each frame
    std::vector<Flags> expected;
};

const Step kDown = [] { ScriptedInput::keyDown(KeyCode::Space); };
const Step kUp = [] { ScriptedInput::keyUp(KeyCode::Space); };
// A frame without events still matters: beginFrame must end the edges of the frame before.
const Step kNone = [] {};
// The two steps are captured by copy, as the returned function outlives the parameters. The result
// is a Step itself, so calls can be nested to queue three events or more.
Step both(Step a, Step b) {
    return [a, b] {
        a();
        b();
    };
}

} // namespace

TEST_F(InputTest, KeyHeldDownAndUpAcrossFrames) {
    // A key changes at most once per frame, and what is left waits its turn. Press, release, press
    // queued together give down in frame 0, up in frame 1 and down again in frame 2; frame 3 shows
    // it simply held. Dropping the surplus instead would lose the second press.
    const KeyCase cases[] = {
        {"press, hold, release",
         {kDown, kNone, kUp, kNone},
         {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"tap inside one frame shows its release the frame after",
         {both(kDown, kUp), kNone, kNone},
         {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"tap through the scripted backend", {[] { ScriptedInput::keyTap(KeyCode::Space); }, kNone},
         {{1, 1, 0}, {0, 0, 1}}},
        {"press, release, press in one frame take three frames",
         {both(both(kDown, kUp), kDown), kNone, kNone, kNone},
         {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 0}}},
        {"key repeat while held is no new press", {kDown, kDown, kDown}, {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
        {"release of a key never pressed", {kUp, kNone}, {{0, 0, 0}, {0, 0, 0}}},
        {"focus loss releases it",
         {kDown, [] { Input::queueEvent(InputEvent::releaseAll()); }, kNone},
         {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input::reset();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Queues this frame's events, which has to happen before beginFrame or they would
            // count for the next one.
            c.frames[f]();
            Input::beginFrame();
            // The order of the three reads follows the fields of Flags.
            Flags got{Input::getKey(KeyCode::Space), Input::getKeyDown(KeyCode::Space),
                      Input::getKeyUp(KeyCode::Space)};
            EXPECT_EQ(got, c.expected[f]) << "frame " << f;
        }
    }
}

// Escape's release has to wait a frame. Up was queued after it and must still go down in the first
// frame, so the waiting is per key and does not stop the rest of the queue.
TEST_F(InputTest, AHeldBackKeyDoesNotHoldBackOthers) {
    ScriptedInput::keyTap(KeyCode::Escape);
    ScriptedInput::keyDown(KeyCode::Up);
    Input::beginFrame();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Up));
    Input::beginFrame();
    EXPECT_FALSE(Input::backPressed());
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Up));
}

TEST_F(InputTest, TouchesKeepTheirIdsThroughTheirPhases) {
    ScriptedInput::pointerDown(0, {10, 10});
    // An id that differs from its position shows that getTouch takes an index into the list of
    // touches, not a finger id.
    ScriptedInput::pointerDown(7, {100, 100});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 7);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0)) << "the first touch presses the primary button";
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));
    EXPECT_FALSE(Input::getMouseDeviceButton(0)) << "the mouse itself is not pressed by a finger";
    EXPECT_EQ(Input::mouseDevicePosition(), Vector2::zero());

    // From (10, 10) to (15, 8) the finger moves by (5, -2). The mouse axes report a tenth of that,
    // 0.5 and -0.2. The second finger gets no event and must turn from Began to Stationary by
    // itself.
    ScriptedInput::pointerMove(0, {15, 8});
    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{5, -2}));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -0.2f);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));

    ScriptedInput::pointerUp(0, {15, 8});
    // A cancelled touch ends as well, but with its own phase, so that callers can tell it from a
    // finger lifted on purpose.
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerCancel, 7, {100, 100}));
    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);

    // Ended and cancelled touches stay listed for one frame so their last phase can be read, and
    // are gone after this refresh.
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, SecondTouchDoesNotBecomePrimaryWhenTheFirstLifts) {
    ScriptedInput::pointerDown(0, {10, 10});
    ScriptedInput::pointerDown(1, {50, 50});
    Input::beginFrame();
    ScriptedInput::pointerUp(0, {10, 10});
    Input::beginFrame();
    // The first refresh still lists the lifted finger. After this one it is gone, which is when
    // the remaining finger might wrongly take over the primary button.
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::getMouseButton(0));
    // A move of 10 that would read as 1 on the axis if this finger had become the primary one.
    ScriptedInput::pointerMove(1, {60, 50});
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);
}

// The same one-frame wait as for keys, here for a pointer: the touch is listed as begun in one
// frame and as ended in the next.
TEST_F(InputTest, TapInOneFrameBeginsThenEnds) {
    ScriptedInput::pointerTap(3, {40, 20});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseButtonsPositionAndAxes) {
    // Gives the mouse a known position in a frame of its own, so the movement measured next starts
    // at (100, 200) and not at the origin.
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerMove, kMousePointerId, {100, 200}));
    Input::beginFrame();
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerDown, kMousePointerId, {100, 200}, 1));
    // The move is (30, -10), which the axes report as 3 and -1, a tenth of each.
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerMove, kMousePointerId, {130, 190}));
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{130, 190}));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is not a touch";
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f) << "movement is per frame";
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButton(7));

    // A name that is not known reads as 0 and is logged, so a misspelt axis does not go unnoticed.
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Log::contains("no axis named \"Horizontal\""));
}

TEST_F(InputTest, PointerOverUiAsksTheInstalledQuery) {
    // Asked before this test installs a query: the answer is then no.
    EXPECT_FALSE(Input::isPointerOverUi());
    std::vector<int> asked;
    Input::setPointerOverUiQuery([&](int id) {
        asked.push_back(id);
        return id == 2;
    });
    EXPECT_TRUE(Input::isPointerOverUi(2));
    EXPECT_FALSE(Input::isPointerOverUi());
    // Shows that the call without an argument asks about the mouse pointer, and that each call
    // reaches the query once.
    EXPECT_EQ(asked, (std::vector<int>{2, kMousePointerId}));
}

namespace {

// What game code can see of the input in one frame.
std::string frameState() {
    std::string s;
    for (KeyCode k : {KeyCode::Up, KeyCode::Space}) {
        s += std::string(keyName(k)) + (Input::getKey(k) ? "H" : "-") + (Input::getKeyDown(k) ? "D" : "-") +
             (Input::getKeyUp(k) ? "U" : "-") + " ";
    }
    const Vector2 m = Input::mousePosition();
    s += "mouse " + std::to_string(m.x) + "," + std::to_string(m.y) + (Input::getMouseButton(0) ? " held" : "");
    for (const Touch& t : Input::touches()) s += " touch" + std::to_string(t.fingerId) + ":" + std::to_string(int(t.phase));
    return s;
}

} // namespace

TEST_F(InputTest, EventsFedBackAtTheFrameTheTapSawThemGiveTheSameFrames) {
    using T = InputEventType;
    // What the player does before each frame, held-back taps and a touch included.
    const std::vector<std::vector<InputEvent>> played = {
        {InputEvent::keyDown(KeyCode::Up)},
        {InputEvent::keyDown(KeyCode::Space), InputEvent::keyUp(KeyCode::Space), InputEvent::keyDown(KeyCode::Space),
         InputEvent::keyUp(KeyCode::Space)}, // two taps in one frame: they spread over four
        {InputEvent::pointer(T::PointerDown, 0, {10, 20}), InputEvent::pointer(T::PointerMove, 0, {12, 25})},
        {},
        {InputEvent::pointer(T::PointerUp, 0, {12, 25}), InputEvent::keyUp(KeyCode::Up)},
        {InputEvent::releaseAll()},
        {}, {}, {},
    };
    // Each event is kept with the number of the frame whose refresh handed it to the tap, which is
    // what the replay needs to time it.
    std::vector<std::pair<size_t, InputEvent>> tapped;
    size_t frame = 0;
    // The frame counter is captured by reference, so the tap records its value at the time of the
    // event. That is why both loops use this one variable instead of declaring their own.
    Input::setEventTap([&](const InputEvent& e) { tapped.emplace_back(frame, e); });
    std::vector<std::string> live;
    for (frame = 0; frame < played.size(); ++frame) {
        for (const InputEvent& e : played[frame]) ScriptedInput::send(e);
        Input::beginFrame();
        live.push_back(frameState());
    }
    // Returns Input to its starting state and removes the tap. Left in place, it would append the
    // replayed events to the list being replayed and double the count checked at the end.
    Input::reset();
    std::vector<std::string> replayed;
    size_t next = 0;
    for (frame = 0; frame < played.size(); ++frame) {
        // The position in the list carries over between frames, so each event is sent once, before
        // the refresh of the frame it was recorded in.
        for (; next < tapped.size() && tapped[next].first == frame; ++next) ScriptedInput::send(tapped[next].second);
        Input::beginFrame();
        replayed.push_back(frameState());
    }
    EXPECT_EQ(replayed, live);
    // The frames hold 1, 4, 2, 0, 2 and 1 events and then none, 10 in all. Were the tap called
    // again when a waiting event takes effect, the two quick taps would push its count above that.
    size_t sent = 0;
    for (const auto& events : played) sent += events.size();
    EXPECT_EQ(tapped.size(), sent) << "an event held back for a later frame is seen once, when it arrives";
}

TEST_F(InputTest, TheTapSeesNothingOnceRemovedOrReset) {
    int seen = 0;
    Input::setEventTap([&](const InputEvent&) { ++seen; });
    ScriptedInput::keyDown(KeyCode::Up);
    // The key was queued while the tap was still installed, yet it must not be seen: events reach
    // the tap during beginFrame, not when they are sent.
    Input::setEventTap(nullptr);
    Input::beginFrame();
    Input::setEventTap([&](const InputEvent&) { ++seen; });
    // Here the reset alone has to remove the tap, as nothing else clears it before the next key.
    Input::reset();
    ScriptedInput::keyDown(KeyCode::Space);
    Input::beginFrame();
    EXPECT_EQ(seen, 0);
}
