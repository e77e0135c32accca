/*
 * Feeds JSON text to AnimationReader and checks what comes out. A valid controller is run on an
 * Animator to show that its clips, parameters and transitions work together, broken ones must give
 * nullptr and a single log message that names the file and the place, and one clip is read alone
 * to check step interpolation.
 */
#include "platform/anim/AnimationReader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A helicopter platform: waits, then lifts its cab 8 m when "go" is set.
const char* kHeli = R"({
  "name": "Heli",
  "clips": [{"name": "Lift", "curves": [{"path": "Cab", "property": "localPosition.y", "keys": [[0, 0], [2, 8]]}],
             "events": [{"time": 2, "method": "ping"}]}],
  "parameters": [{"name": "go", "type": "bool"}, {"name": "hits", "type": "int", "default": 2}],
  "states": [{"name": "Wait"}, {"name": "Fly", "clip": "Lift"}, {"name": "Pop", "clip": "PanelPopIn"}],
  "default": "Wait",
  "transitions": [{"from": "Wait", "to": "Fly", "conditions": [{"parameter": "go", "mode": "true"}]},
                  {"from": "any", "to": "Pop", "conditions": [{"parameter": "hits", "mode": "greater", "threshold": 5}]}]
})";

class AnimationReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // The engine reference is bound to this host, so the host must be declared first.
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(AnimationReaderTest, ReadControllerRuns) {
    ControllerPtr heli = AnimationReader::readControllerText(kHeli, "levels/heli.json");
    ASSERT_NE(heli, nullptr) << Log::recent().back();
    GameObject* platform = GameObject::create("Heli");
    // The curve's path is "Cab", so the child must carry exactly this name for the lift to reach
    // it.
    GameObject* cab = GameObject::create("Cab", &platform->transform());
    auto* animator = platform->addComponent<Animator>(heli);
    EXPECT_EQ(animator->getInteger("hits"), 2) << "defaults come from the file";
    // Runs once with "go" still false, so the controller starts in its default state, Wait. "hits"
    // is 2, below the threshold of 5, so the transition from any state to Pop stays out of the
    // way.
    engine.tick(0.1f);
    animator->setBool("go", true);
    // The first of the 11 ticks is used to change state and the other ten play Lift for 1 s. The
    // curve rises 8 in 2 s, so the cab stands at 4, and the event at 2 s is not reached.
    for (int i = 0; i < 11; ++i) engine.tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Fly");
    EXPECT_NEAR(cab->transform().localPosition().y, 4.0f, 1e-4f);
}

// The expected messages give the path to the faulty value, with indexes counted from 0: keys[1] is
// the second key, whose time 0.5 comes after 1.
TEST_F(AnimationReaderTest, BrokenFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each text holds one fault and is otherwise complete enough to be read up to it. A second
    // fault in a row could change which message appears, or break the check for exactly one.
    const std::vector<Case> cases = {
        {"syntax", "{\"name\": ", "heli.json: not valid JSON near byte"},
        {"no states", R"({"name": "A", "states": []})", "controller.states: a controller needs at least one state"},
        {"unknown clip", R"({"name": "A", "states": [{"name": "S", "clip": "Nope"}]})",
         "controller.states[0].clip: no clip \"Nope\""},
        {"transition to nowhere",
         R"({"name": "A", "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})",
         "controller.transitions[0].to: no state \"T\""},
        {"condition on a missing parameter",
         R"({"name": "A", "states": [{"name": "S"}], "transitions": [{"from": "any", "to": "S",
            "conditions": [{"parameter": "x", "mode": "true"}]}]})",
         "controller.transitions[0].conditions[0].parameter: no parameter \"x\""},
        {"bad parameter type", R"({"name": "A", "parameters": [{"name": "p", "type": "colour"}], "states": [{"name": "S"}]})",
         "controller.parameters[0].type: \"colour\" is not bool, int, float or trigger"},
        {"keys out of order",
         R"({"name": "A", "clips": [{"name": "C", "curves": [{"property": "localScale.x", "keys": [[1, 0], [0.5, 1]]}]}],
            "states": [{"name": "S", "clip": "C"}]})",
         "controller.clips[0].curves[0].keys[1]: key times must be >= 0 and increasing"},
        {"unknown property",
         R"({"name": "A", "clips": [{"name": "C", "curves": [{"property": "localPosition.q", "keys": [[0, 1]]}]}],
            "states": [{"name": "S"}]})",
         "controller.clips[0].curves[0].property: unknown property \"localPosition.q\""},
        {"text where a number goes", R"({"name": "A", "states": [{"name": "S", "speed": "fast"}]})",
         "controller.states[0].speed: expected a number"},
        {"transition that would fire every frame",
         R"({"name": "A", "states": [{"name": "S"}], "transitions": [{"from": "any", "to": "S"}]})",
         "controller.transitions[0]: has neither conditions nor an exit time"},
    };
    for (const Case& c : cases) {
        // Without this, a message from the case before could satisfy contains(), and the count of
        // one would fail from the second case on.
        Log::clear();
        EXPECT_EQ(AnimationReader::readControllerText(c.text, "levels/heli.json"), nullptr) << c.name;
        EXPECT_TRUE(Log::contains(c.message)) << c.name << ": " << (Log::recent().empty() ? "" : Log::recent().back());
        EXPECT_TRUE(Log::contains("levels/heli.json")) << c.name << ": the message names the file";
        EXPECT_EQ(Log::recent().size(), 1u) << c.name << ": one message";
    }
}

TEST_F(AnimationReaderTest, StepCurvesHoldUntilTheNextKey) {
    // readClip() takes parsed JSON, so the text is parsed here, unlike in the controller tests.
    const auto data = nlohmann::json::parse(
        R"({"name": "Blink", "curves": [{"property": "localScale.y", "interpolation": "step", "keys": [[0, 1], [1, 3]]}]})");
    ClipPtr clip = AnimationReader::readClip(data, "blink.json");
    // Stops the test here on failure, because the next line reads through the pointer.
    ASSERT_NE(clip, nullptr);
    const AnimationCurve& curve = clip->curves()[0].curve;
    // Linear interpolation would give 1 + 2 * 0.99 = 2.98 here; a step curve still has the first
    // key's value and changes exactly at 1.0.
    EXPECT_FLOAT_EQ(curve.evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 3.0f);
}

} // namespace
