/*
 * Checks when an animator changes state and which enter and exit calls that brings, on one
 * controller with bool, int, float, trigger and exit time transitions. SetUp attaches it, runs one
 * tick and clears the journal, so a test starts inside Idle with nothing recorded. Tables of short
 * text scripts then set parameters and advance frames through run(), and the outcome is read from
 * the current state, its normalized time and the journal. Cases in a table share one animator, so
 * the loops put it back into Idle first.
 */
#include "AnimTestSupport.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;
using anim_test::Journal;
using anim_test::slideX;
using anim_test::StateJournal;

namespace {

constexpr float kFrame = 0.1f; // seconds; a round step keeps exit times easy to read

// Idle (looping, 1 s) <-> Run on the bool "moving"; Idle -> Jump on the trigger
// "jump"; Jump (0.5 s) back to Idle at its end; any state -> Fall when the int
// "number" > 2; Fall -> Idle when it drops below 1; Idle -> Wave as a loop passes
// its middle while "wave" is set; Run -> Sprint while the float "speed" > 5.
ControllerPtr makeController(Journal* journal) {
    auto c = std::make_shared<AnimatorController>("Rider");
    c->addParameter("moving", ParameterType::Bool);
    c->addParameter("wave", ParameterType::Bool);
    c->addParameter("number", ParameterType::Int);
    c->addParameter("speed", ParameterType::Float);
    c->addParameter("jump", ParameterType::Trigger);
    c->addState("Idle", slideX("idle", 0, 1, 1.0f), {1, true});
    c->addState("Run", slideX("run", 0, 1, 1.0f), {1, true});
    c->addState("Jump", slideX("jump", 0, 1, 0.5f));
    c->addState("Fall", slideX("fall", 0, 1, 1.0f));
    // No clip: this state and Sprint only have to be reached, and only the any-state transition
    // leads out of them.
    c->addState("Wave");
    c->addState("Sprint");
    c->addTransition("Idle", "Run", {AnimatorCondition::isTrue("moving")});
    c->addTransition("Run", "Idle", {AnimatorCondition::isFalse("moving")});
    c->addTransition("Idle", "Jump", {AnimatorCondition::trigger("jump")});
    c->addTransition("Jump", "Idle", {}, {1.0f});
    // The two thresholds leave a gap: at 1 or 2 a rider in Fall stays there and one in another
    // state is not sent to it, so the value has to drop to 0 before Fall ends.
    c->addAnyStateTransition("Fall", {AnimatorCondition::greater("number", 2)});
    c->addTransition("Fall", "Idle", {AnimatorCondition::less("number", 1)});
    c->addTransition("Idle", "Wave", {AnimatorCondition::isTrue("wave")}, {0.5f});
    c->addTransition("Run", "Sprint", {AnimatorCondition::greater("speed", 5.0f)});
    auto journalBehaviour = std::make_shared<StateJournal>(journal);
    for (const char* s : {"Idle", "Run", "Jump", "Fall", "Wave", "Sprint"}) c->addBehaviour(s, journalBehaviour);
    return c;
}

class AnimatorTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Two tests count the messages exactly, so the log must be empty before they start.
        Log::clear();
        object = GameObject::create("Rider");
        animator = object->addComponent<Animator>(makeController(&journal));
        engine.tick(kFrame); // start() runs; the first frame plays
        journal.clear();
    }

    // One command a line: "bool NAME 0|1", "int NAME N", "float NAME X", "trigger NAME", "frames N".
    void run(const std::vector<std::string>& script) {
        for (const std::string& line : script) {
            std::istringstream in(line);
            std::string op, name;
            in >> op >> name;
            // For "frames N" the number lands in name, which is why it is converted from there; a
            // trigger has no value and leaves this at 0.
            float value = 0;
            in >> value;
            if (op == "bool") animator->setBool(name, value != 0);
            if (op == "int") animator->setInteger(name, static_cast<int>(value));
            if (op == "float") animator->setFloat(name, value);
            if (op == "trigger") animator->setTrigger(name);
            if (op == "frames") {
                for (int i = 0; i < std::stoi(name); ++i) engine.tick(kFrame);
            }
        }
    }

    Journal journal; // outlives the engine
    EngineHost host;
    Engine& engine = host.engine();
    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTransitionTest, ParametersDriveTransitions) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        const char* expectedState;
    };
    // A trigger that no transition takes stays set: jump set in Run waits until Idle is back. Jump
    // is entered at 0 on the first tick and needs 5 more for its 0.5 s, so 7 ticks see it end. In
    // a loop, an exit time fires only as its mark goes by: with wave set at 0.7, 7 ticks reach 1.4
    // and nothing happens, while 9 reach 1.6 and pass 1.5.
    const std::vector<Case> cases = {
        {"starts in the first state", {"frames 3"}, "Idle"},
        {"bool true moves on", {"bool moving 1", "frames 1"}, "Run"},
        {"bool false comes back", {"bool moving 1", "frames 1", "bool moving 0", "frames 1"}, "Idle"},
        {"a transition waits for its own state", {"float speed 9", "frames 2"}, "Idle"},
        {"float greater", {"bool moving 1", "frames 1", "float speed 9", "frames 1"}, "Sprint"},
        {"float not greater", {"bool moving 1", "frames 1", "float speed 5", "frames 1"}, "Run"},
        {"trigger fires once", {"trigger jump", "frames 1"}, "Jump"},
        {"exit time returns from a one-shot", {"trigger jump", "frames 7"}, "Idle"},
        {"a consumed trigger does not fire again", {"trigger jump", "frames 20"}, "Idle"},
        {"a trigger waits for a transition that uses it",
         {"bool moving 1", "frames 1", "trigger jump", "frames 3", "bool moving 0", "frames 1", "frames 1"},
         "Jump"},
        {"int greater from any state", {"bool moving 1", "frames 1", "int number 3", "frames 1"}, "Fall"},
        {"int equal to the threshold is not greater", {"int number 2", "frames 2"}, "Idle"},
        {"int less leads back", {"int number 3", "frames 1", "int number 0", "frames 1"}, "Idle"},
        {"looping exit time waits for the next pass", {"frames 7", "bool wave 1", "frames 7"}, "Idle"},
        {"looping exit time fires as the pass goes by", {"frames 7", "bool wave 1", "frames 9"}, "Wave"},
    };
    for (const Case& c : cases) {
        // play restarts Idle at 0 whatever state the last case ended in, which the exit time cases
        // rely on. The trigger is reset as well, since one that was never taken would stay set
        // into the next case.
        animator->play("Idle");
        animator->setBool("moving", false);
        animator->setBool("wave", false);
        animator->setInteger("number", 0);
        animator->setFloat("speed", 0);
        animator->resetTrigger("jump");
        run(c.script);
        EXPECT_EQ(animator->currentStateName(), c.expectedState) << c.name;
    }
}

TEST_F(AnimatorTransitionTest, AnyStateDoesNotRestartTheStateItLeadsTo) {
    run({"int number 3", "frames 1"});
    ASSERT_EQ(animator->currentStateName(), "Fall");
    // The condition number > 2 holds in each of these ticks. The tick that entered Fall left it at
    // 0, so 4 more give 0.4 if it is not entered again.
    run({"frames 4"});
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f) << "Fall kept playing instead of restarting each frame";
    EXPECT_EQ(journal, (Journal{"exit Idle", "enter Fall"}));
}

TEST_F(AnimatorTransitionTest, ExitHooksFireOncePerExit) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        Journal expected;
    };
    // The 25 ticks of the last case are two and a half passes of Idle: starting a new loop counts
    // as no exit.
    const std::vector<Case> cases = {
        {"plain transition", {"bool moving 1", "frames 3"}, {"exit Idle", "enter Run"}},
        {"there and back", {"bool moving 1", "frames 1", "bool moving 0", "frames 2"},
         {"exit Idle", "enter Run", "exit Run", "enter Idle"}},
        {"exit time", {"trigger jump", "frames 8"}, {"exit Idle", "enter Jump", "exit Jump", "enter Idle"}},
        {"standing still leaves nothing", {"frames 25"}, {}},
    };
    for (const Case& c : cases) {
        animator->play("Idle");
        animator->setBool("moving", false);
        // Cleared after play, which itself records leaving the old state and entering Idle.
        journal.clear();
        run(c.script);
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST_F(AnimatorTransitionTest, PlayLeavesTheCurrentStateOnce) {
    // play changes state at once: no tick runs in this test, yet the journal holds all three
    // changes and the time stands at 0.
    animator->play("Run");
    animator->play("Run"); // a restart leaves the state too
    animator->play("Jump");
    EXPECT_EQ(journal, (Journal{"exit Idle", "enter Run", "exit Run", "enter Run", "exit Run", "enter Jump"}));
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTransitionTest, UnknownStateIsLoggedAndNothingChanges) {
    // Moves Idle off 0, to about 0.4 with the tick from SetUp, so that a restart by the failed
    // play would show in the time.
    run({"frames 3"});
    const float before = animator->normalizedTime();
    EXPECT_FALSE(animator->play("Nope"));
    EXPECT_FALSE(animator->play("Nope"));
    EXPECT_EQ(Log::recent().size(), 1u) << "a bad name played every frame is reported once";
    EXPECT_TRUE(Log::contains("'Rider'")) << "the message names the object";
    EXPECT_TRUE(Log::contains("'Nope'")) << "the message names the state";
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AnimatorTransitionTest, UnknownOrMistypedParameterIsLoggedOnce) {
    for (int i = 0; i < 3; ++i) animator->setTrigger("_2");
    EXPECT_EQ(Log::recent().size(), 1u) << "a trigger fired every frame must not flood the log";
    EXPECT_TRUE(Log::contains("no parameter '_2'"));
    // The parameter is still false at this point: had the 1 been taken as a bool, getBool would
    // return true below.
    animator->setInteger("moving", 1);
    EXPECT_TRUE(Log::contains("'moving' is bool, not int"));
    EXPECT_FALSE(animator->getBool("moving")) << "a mistyped write changes nothing";
}

} // namespace
