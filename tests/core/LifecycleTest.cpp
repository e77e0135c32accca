#include "RecordingComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::RecordingComponent;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records the engine-system calls into the same journal as the components.
class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(Journal* journal) : journal_(journal) {}
    void physicsStep(float) override { journal_->push_back("physics"); }
    void inputRefresh() override { journal_->push_back("input"); }
    void render() override { journal_->push_back("render"); }
    void endOfFrame() override { journal_->push_back("endOfFrame"); }
    Journal* journal_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Time::setFixedDeltaTime(1000.0f); // keep fixed steps out of tests about other hooks
    }
    Journal journal; // outlives the engine, whose teardown still records
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    Time::setFixedDeltaTime(0.02f);
    RecordingSystem system(&journal);
    engine.addSystem(&system);
    GameObject* a = GameObject::create("A");
    a->addComponent<RecordingComponent>(&journal);
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable"})) << "awake and onEnable run inside addComponent";
    journal.clear();

    // 0.02 s: exactly one fixed step in this frame.
    engine.tick(0.02f);
    const Journal expected{"A.start",      "A.fixedUpdate", "physics", "input",     "A.update",
                           "A.lateUpdate", "render",        "endOfFrame"};
    EXPECT_EQ(journal, expected);
    engine.removeSystem(&system);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Case {
        float frame;
        float timeScale;
        int frames;
        int expectedSteps;
        const char* name;
    };
    const Case cases[] = {
        {0.02f, 1.0f, 10, 10, "one step per 20 ms frame"},
        {kFrame, 1.0f, 60, 50, "50 steps per second at 60 fps"},
        {0.04f, 0.5f, 10, 10, "half speed halves the steps"},
        {0.02f, 0.0f, 10, 0, "time scale 0 runs no fixed step"},
        {1.0f, 1.0f, 1, 16, "a long frame is cut to one third of a second"},
    };
    for (const Case& c : cases) {
        Journal steps;
        Engine local;
        GameObject::create("A")->addComponent<RecordingComponent>(&steps);
        Time::setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) local.tick(c.frame);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "A.fixedUpdate"), c.expectedSteps) << c.name;
    }
}

TEST_F(LifecycleTest, ActivationTable) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& child, RecordingComponent& c)> act;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"deactivating the parent disables the child",
         [](GameObject& p, GameObject&, RecordingComponent&) { p.setActive(false); },
         {"C.onDisable"}},
        {"reactivating enables again without a second awake",
         [](GameObject& p, GameObject&, RecordingComponent&) {
             p.setActive(false);
             p.setActive(true);
         },
         {"C.onDisable", "C.onEnable"}},
        {"disabling the component itself",
         [](GameObject&, GameObject&, RecordingComponent& c) { c.setEnabled(false); },
         {"C.onDisable"}},
        {"enabling an enabled component changes nothing",
         [](GameObject&, GameObject&, RecordingComponent& c) { c.setEnabled(true); },
         {}},
        {"a child inactive itself stays quiet when the parent toggles",
         [](GameObject& p, GameObject& ch, RecordingComponent&) {
             ch.setActive(false);
             p.setActive(false);
             p.setActive(true);
         },
         {"C.onDisable"}},
    };
    for (const Case& c : cases) {
        Journal log;
        Engine local;
        GameObject* parent = GameObject::create("P");
        GameObject* child = GameObject::create("C", &parent->transform());
        auto* component = child->addComponent<RecordingComponent>(&log);
        log.clear();
        c.act(*parent, *child, *component);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    GameObject* a = GameObject::create("A");
    a->setActive(false);
    auto* c = a->addComponent<RecordingComponent>(&journal);
    engine.tick(kFrame);
    EXPECT_TRUE(journal.empty());
    a->setActive(true);
    engine.tick(kFrame);
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable", "A.start", "A.update", "A.lateUpdate"}));
    EXPECT_TRUE(c->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameAndEmptiesHandles) {
    GameObject* victim = GameObject::create("V");
    victim->addComponent<RecordingComponent>(&journal);
    GameObject* child = GameObject::create("VC", &victim->transform());
    child->addComponent<RecordingComponent>(&journal);
    Ref<GameObject> victimRef(victim);
    Ref<GameObject> childRef(child);
    engine.tick(kFrame);
    journal.clear();

    destroy(victim);
    EXPECT_TRUE(victimRef) << "still there until the end of the frame";
    engine.tick(kFrame);
    EXPECT_EQ(journal, (Journal{"V.update", "VC.update", "V.lateUpdate", "VC.lateUpdate", "V.onDisable",
                                "V.onDestroy", "VC.onDisable", "VC.onDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    Ref<GameObject> ref(GameObject::create("Temp"));
    destroy(ref.get(), 1.0f);
    Time::setTimeScale(0);
    for (int i = 0; i < 120; ++i) engine.tick(kFrame);
    EXPECT_TRUE(ref) << "paused time does not run the delay down";
    Time::setTimeScale(1);
    for (int i = 0; i < 59; ++i) engine.tick(kFrame);
    EXPECT_TRUE(ref);
    engine.tick(kFrame * 2);
    EXPECT_FALSE(ref);
}

// Destroys, creates or deactivates others from inside update().
class Meddler : public Component {
public:
    std::function<void()> action;
    void update() override {
        if (action) action();
        action = nullptr;
    }
};

TEST_F(LifecycleTest, StructuralChangesInsideUpdateSkipNobody) {
    GameObject* first = GameObject::create("First");
    auto* meddler = first->addComponent<Meddler>();
    GameObject* second = GameObject::create("Second");
    second->addComponent<RecordingComponent>(&journal);
    GameObject* third = GameObject::create("Third");
    third->addComponent<RecordingComponent>(&journal);
    engine.tick(kFrame);
    journal.clear();

    meddler->action = [&] {
        destroy(second);
        destroy(first);
        GameObject::create("Fourth")->addComponent<RecordingComponent>(&journal);
    };
    engine.tick(kFrame);
    EXPECT_EQ(journal, (Journal{"Fourth.awake", "Fourth.onEnable", "Second.update", "Third.update",
                                "Second.lateUpdate", "Third.lateUpdate", "Second.onDisable", "Second.onDestroy"}))
        << "the new object waits for its start; the destroyed one still finishes its frame";
    journal.clear();
    engine.tick(kFrame);
    EXPECT_EQ(journal, (Journal{"Fourth.start", "Third.update", "Fourth.update", "Third.lateUpdate",
                                "Fourth.lateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachLiveComponents) {
    GameObject::create("On")->addComponent<RecordingComponent>(&journal);
    GameObject* off = GameObject::create("Off");
    off->addComponent<RecordingComponent>(&journal);
    off->setActive(false);
    journal.clear();
    engine.sendApplicationPause(true);
    engine.sendApplicationFocus(false);
    engine.sendApplicationPause(false);
    engine.sendApplicationFocus(true);
    EXPECT_EQ(journal, (Journal{"On.pause", "On.unfocus", "On.resume", "On.focus"}));
}

} // namespace
