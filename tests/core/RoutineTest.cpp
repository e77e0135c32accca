/*
 * Runs coroutines and delayed calls on an engine that moves only when a test ticks it, then checks
 * the journal for what has and has not happened by that frame. Timed supplies the routines and the
 * journal entries; the fixture supplies the engine and a way to advance it. Elapsed time is
 * therefore frame count times delta, and each test picks its frame counts around the moment a wait
 * falls due.
 */
#include "RecordingComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::RecordingComponent;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records only what its routines and delayed calls do.
class Timed : public Component {
public:
    explicit Timed(Journal* journal) : journal_(journal) {}
    // Maps the text "ping" to the member function, which is how invoke and invokeRepeating can
    // find it by name. The table is built on the first call and shared by all instances.
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Timed>({{"ping", &Timed::ping}});
        return table;
    }
    void ping() { note("ping"); }
    // The journal pointer is used unchecked, so it must be non-null and outlive the component.
    void note(const std::string& what) { journal_->push_back("T." + what); }
    Journal* journal_;

    Routine afterScaled(float seconds) {
        note("begin");
        co_await Wait::seconds(seconds);
        note("scaled");
    }
    Routine afterReal(float seconds) {
        co_await Wait::realSeconds(seconds);
        note("real");
    }
    Routine nested() {
        note("outer");
        co_await inner();
        note("outer-after");
    }
    Routine inner() {
        note("inner");
        co_await Wait::nextFrame();
        note("inner-after");
    }
    // Stops its own routines while it is the one executing. The entry "never" would appear only if
    // the stop failed to take hold at the following wait.
    Routine selfStopping() {
        note("before-stop");
        co_await Wait::nextFrame();
        stopAllCoroutines();
        note("after-stop-call"); // the routine runs on to its next wait, then ends
        co_await Wait::nextFrame();
        note("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }
    Timed* makeTimed() {
        auto* t = GameObject::create("T")->addComponent<Timed>(&journal);
        journal.clear();
        return t;
    }
    size_t count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
    Journal journal; // outlives the engine, whose teardown still records
    EngineHost host;
    // Must stay below host, because members are initialised in declaration order and this binds to
    // host's engine.
    Engine& engine = host.engine();
};

TEST_F(RoutineTest, ScaledWaitsAndDelayedCallsStandStillAtTimeScaleZero) {
    Timed* t = makeTimed();
    t->startCoroutine(t->afterScaled(0.5f));
    t->invoke("ping", 0.5f);
    t->startCoroutine(t->afterReal(0.5f));
    EXPECT_EQ(count("T.begin"), 1u) << "a routine runs up to its first wait at once";
    Time::setTimeScale(0);
    // 120 frames are 2 s, four times each 0.5 s wait, so only the time scale can be holding the
    // scaled ones back.
    frames(120);
    EXPECT_EQ(count("T.scaled"), 0u);
    EXPECT_EQ(count("T.ping"), 0u);
    EXPECT_TRUE(t->isInvoking("ping"));
    EXPECT_EQ(count("T.real"), 1u) << "real-time waits are meant to run while paused";
    Time::setTimeScale(1);
    // 0.5 s is 30 frames. 29 frames stop one short and two more make 31, so rounding in the sum of
    // 1/60 steps cannot decide the result.
    frames(29);
    EXPECT_EQ(count("T.scaled"), 0u);
    frames(2);
    EXPECT_EQ(count("T.scaled"), 1u);
    EXPECT_EQ(count("T.ping"), 1u);
    EXPECT_FALSE(t->isInvoking());
}

TEST_F(RoutineTest, NestedRoutineHandsBackToItsCaller) {
    Timed* t = makeTimed();
    t->startCoroutine(t->nested());
    EXPECT_EQ(journal, (Journal{"T.outer", "T.inner"}));
    // One frame finishes the inner routine and resumes the outer one, so handing back costs no
    // extra frame.
    frames(1);
    EXPECT_EQ(journal, (Journal{"T.outer", "T.inner", "T.inner-after", "T.outer-after"}));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StoppingFromInsideTheRoutineIsSafe) {
    Timed* t = makeTimed();
    t->startCoroutine(t->selfStopping());
    // The first frame reaches the stop; the other two give "never" its chance to show up.
    frames(3);
    EXPECT_EQ(journal, (Journal{"T.before-stop", "T.after-stop-call"}));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesAndCallsEndWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(Timed&)> end;
        bool invokeSurvives;
    };
    const Case cases[] = {
        {"object destroyed", [](Timed& t) { destroy(t.gameObject()); }, false},
        {"object deactivated stops routines", [](Timed& t) { t.gameObject()->setActive(false); }, true},
        {"scene replaced", [](Timed&) { SceneManager::loadScene(0); }, false},
    };
    for (const Case& c : cases) {
        Journal log;
        // A fresh engine for each case, beside the fixture's. It is declared after log so that it
        // is destroyed first, while the journal still exists.
        Engine local;
        // Gives loadScene(0) a valid target; with no builder the scene starts empty.
        SceneManager::addScene("empty", nullptr);
        auto* t = GameObject::create("T")->addComponent<Timed>(&log);
        t->startCoroutine(t->afterScaled(0.1f));
        t->invoke("ping", 0.1f);
        c.end(*t);
        // 30 frames are 0.5 s, well past the 0.1 s both the routine and the call were waiting for.
        for (int i = 0; i < 30; ++i) local.tick(kFrame);
        EXPECT_EQ(std::count(log.begin(), log.end(), "T.scaled"), 0) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "T.ping"), c.invokeSurvives ? 1 : 0) << c.name;
        EXPECT_EQ(local.scheduler().routineCount(), 0u) << c.name;
    }
}

TEST_F(RoutineTest, RepeatingAndCancelledCalls) {
    Timed* t = makeTimed();
    t->invokeRepeating("ping", 0.1f, 0.25f);
    frames(60); // 1 s: due at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(count("T.ping"), 4u);
    // Without the cancel, the next 60 frames would add calls due at 1.1, 1.35, 1.6 and 1.85 s.
    t->cancelInvoke("ping");
    frames(60);
    EXPECT_EQ(count("T.ping"), 4u);
    Log::clear();
    t->invoke("nosuchmethod", 0);
    EXPECT_TRUE(Log::contains("nosuchmethod")) << "an unknown method name is reported, not ignored";
}

} // namespace
