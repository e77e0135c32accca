/*
 * Drives an engine by hand with tick and compares the journal that recorders fill with the exact
 * hook order expected. The first tests cover frame order, fixed steps, activation, deferred
 * destruction and application events. The walk cases then let a single hook change the object tree
 * while the engine is going through it: a tree is built, one recorder is armed with an action, a
 * trigger starts the walk, and both the journal and the active flags are checked afterwards. Table
 * tests build a fresh engine for each case, and the journal must be declared before it because
 * teardown still records.
 */
#include "RecordingComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"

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
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    Time::setFixedDeltaTime(0.02f);
    // Lives on this test's stack while the fixture's engine lives longer, so it has to be removed
    // before the test returns or the engine would keep a dangling pointer.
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
    // Steps come from scaled time divided by a 0.02 s step: 60 frames of 1/60 s give 1 s and 50
    // steps, 0.04 s at half speed gives 0.02 s and one step per frame, and a 1 s frame is cut to
    // 0.333 s, which holds 16 whole steps.
    const Case cases[] = {
        {0.02f, 1.0f, 10, 10, "one step per 20 ms frame"},
        {kFrame, 1.0f, 60, 50, "50 steps per second at 60 fps"},
        {0.04f, 0.5f, 10, 10, "half speed halves the steps"},
        {0.02f, 0.0f, 10, 0, "time scale 0 runs no fixed step"},
        {1.0f, 1.0f, 1, 16, "a long frame is cut to one third of a second"},
    };
    for (const Case& c : cases) {
        Journal steps;
        // The fixture set a fixed step of 1000 s, yet the counts above need 0.02 s, so they rely
        // on the new engine starting with its own time settings.
        Engine local;
        // GameObject::create takes no engine, so the object joins the engine built last, local
        // here, and not the fixture's.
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
             // The child's own flag is what produces the single onDisable. With it off, the child
             // stays inactive whatever the parent does, so the two toggles below add nothing.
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
        // Drops C.awake and C.onEnable from setup. No tick follows, so the expected lists hold
        // just the entries that act causes synchronously.
        log.clear();
        c.act(*parent, *child, *component);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    GameObject* a = GameObject::create("A");
    a->setActive(false);
    // No hook runs in here, because the object is inactive; awake is put off until
    // setActive(true), and start to the tick after it.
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
    // Handles are needed because victim and child dangle after the tick below; a Ref tests false
    // once its object is gone.
    Ref<GameObject> victimRef(victim);
    Ref<GameObject> childRef(child);
    engine.tick(kFrame);
    journal.clear();

    destroy(victim);
    EXPECT_TRUE(victimRef) << "still there until the end of the frame";
    engine.tick(kFrame);
    // The destroyed pair still updates in this frame. Teardown then finishes V, onDisable followed
    // by onDestroy, before it reaches the child.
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
    // 59 frames make 0.983 s, just short of the 1 s delay. The double frame that follows brings it
    // to 1.017 s, so the result does not hang on how sixty roundings of 1/60 add up.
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
        // Cleared after the call, so the action runs for one update and later ticks leave the tree
        // alone.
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

    // Captures locals by reference, which holds because the action runs within the tick below,
    // before the test returns. Destroying first from its own update is possible since destroy does
    // not delete the object until the frame ends.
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
    // Fourth starts one frame after it woke, ahead of the updates, and takes its place behind
    // Third in creation order.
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

namespace {

// The tree the walk cases change from inside hooks: root P with children A, B, C, then root Q.
// Every object carries a recorder named after it; D is what a hook creates.
struct WalkTree {
    Journal* journal;
    GameObject* P = nullptr;
    GameObject* A = nullptr;
    GameObject* B = nullptr;
    GameObject* C = nullptr;
    GameObject* Q = nullptr;
    // Handles to the objects made through this struct. They turn empty when an object is
    // destroyed, while P, A, B, C and Q keep their old addresses, so code running after a teardown
    // should look here.
    std::vector<Ref<GameObject>> made;

    GameObject* make(const char* name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
        made.emplace_back(o);
        return o;
    }
    // Under an active parent, addComponent wakes the recorder before this returns, so a call from
    // inside a hook writes D.awake and D.onEnable in the middle of the walk. A parent that is
    // being destroyed keeps it asleep.
    GameObject* makeRecorded(const char* name, GameObject* parent = nullptr) {
        GameObject* o = make(name, parent);
        o->addComponent<RecordingComponent>(journal);
        return o;
    }
    void build(bool pActive) {
        P = make("P");
        // Set before the recorder is added and before the children exist. With pActive false
        // nothing under P has woken when build returns, so the later switch-on produces the whole
        // wake-up list.
        P->setActive(pActive);
        P->addComponent<RecordingComponent>(journal);
        A = makeRecorded("A", P);
        B = makeRecorded("B", P);
        C = makeRecorded("C", P);
        Q = makeRecorded("Q");
    }
    GameObject* byName(const std::string& name) const {
        for (const Ref<GameObject>& ref : made) {
            if (ref && ref->name() == name) return ref.get();
        }
        return nullptr;
    }
};

enum class Trigger {
    ActivateP,   // P starts inactive and is switched on
    DeactivateP, // everything runs, then P is switched off
    DestroyP,    // everything runs, then P is destroyed and the frame ends
    Frame,       // everything runs, then one more frame
    Pause,       // everything runs, then the application goes to the background
    LoadScene,   // the tree is a scene's content and wakes as the scene loads
    UnloadScene, // the tree's scene is replaced by an empty one
};

struct WalkCase {
    const char* name;
    Trigger trigger;
    // Written as "Object.hook"; the part before the dot picks the recorder to arm, so that object
    // must exist at that moment.
    const char* at; // the journal entry after which the action runs
    std::function<void(WalkTree&)> action;
    Journal expected; // start and lateUpdate left out; update only for Frame
    // Text that the log must contain, used where the engine refuses the change; null skips the
    // check.
    const char* logged = nullptr;
};

void keepInJournal(Journal& log, Trigger trigger) {
    std::erase_if(log, [trigger](const std::string& entry) {
        // "A.update" becomes "update". An entry without a dot is compared whole, since npos + 1
        // wraps to 0.
        const std::string hook = entry.substr(entry.find('.') + 1);
        return hook == "start" || hook == "lateUpdate" || hook == "fixedUpdate" ||
               (hook == "update" && trigger != Trigger::Frame);
    });
}

// What no walk may leave behind: an object whose active flag disagrees with its parent's, or a
// component awake on a sleeping object (or asleep on an awake one).
void expectConsistent(const WalkTree& tree, const Engine& engine, const char* name) {
    size_t live = 0;
    for (const Ref<GameObject>& ref : tree.made) {
        GameObject* o = ref.get();
        if (!o) continue;
        const bool parentActive = !o->parent() || o->parent()->activeInHierarchy();
        EXPECT_EQ(o->activeInHierarchy(), o->activeSelf() && parentActive) << name << ": " << o->path();
        // An object can carry two recorders, as B does with "B2". The equality holds because no
        // case disables a component by itself, only objects.
        for (RecordingComponent* r : o->getComponents<RecordingComponent>()) {
            EXPECT_EQ(r->isActiveAndEnabled(), o->activeInHierarchy()) << name << ": " << o->path();
            live += r->isActiveAndEnabled() ? 1 : 0;
        }
    }
    // Works as a total because the trees contain no component besides recorders and the hooks
    // create objects through tree, which lists them in made. A component left in the loop after
    // its object died would raise the engine's count.
    EXPECT_EQ(engine.liveComponentCount(), live) << name << ": the loop runs exactly the live recorders";
}

// Each object finishes awake and onEnable before the next begins, parent first. Q is absent
// because it is awake before P is switched on; a scene-load case appends it.
const Journal kWakeAll{"P.awake",  "P.onEnable", "A.awake",  "A.onEnable",
                       "B.awake",  "B.onEnable", "C.awake",  "C.onEnable"};
const Journal kDestroyP{"P.onDisable", "P.onDestroy", "A.onDisable", "A.onDestroy",
                        "B.onDisable", "B.onDestroy", "C.onDisable", "C.onDestroy"};
const Journal kUpdateAll{"P.update", "A.update", "B.update", "C.update", "Q.update"};

Journal plus(Journal head, const Journal& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const std::vector<WalkCase>& walkCases() {
    // Built once and shared, so actions capture nothing and get the tree of the running case. The
    // lists follow from the state after the change: when A switches P off in onEnable, P and A are
    // disabled and B and C never wake; when A moves to the root during P's deactivation, it leaves
    // the inactive parent and gets onEnable again. A move must neither drop an object from the
    // walk nor visit it twice, hence the plain kWakeAll and kUpdateAll results.
    static const std::vector<WalkCase> cases = {
        {"a child moving itself to the root in onEnable", Trigger::ActivateP, "A.onEnable",
         [](WalkTree& t) { t.A->transform().setParent(nullptr); }, kWakeAll},
        {"a child moving itself under another root in awake", Trigger::ActivateP, "A.awake",
         [](WalkTree& t) { t.A->transform().setParent(&t.Q->transform()); }, kWakeAll},
        {"a child bringing its next sibling to the front in onEnable", Trigger::ActivateP, "A.onEnable",
         [](WalkTree& t) { t.B->transform().setSiblingIndex(0); }, kWakeAll},
        {"a child switching its next sibling off in onEnable", Trigger::ActivateP, "A.onEnable",
         [](WalkTree& t) { t.B->setActive(false); },
         {"P.awake", "P.onEnable", "A.awake", "A.onEnable", "C.awake", "C.onEnable"}},
        {"a child switching the parent off in onEnable", Trigger::ActivateP, "A.onEnable",
         [](WalkTree& t) { t.P->setActive(false); },
         {"P.awake", "P.onEnable", "A.awake", "A.onEnable", "P.onDisable", "A.onDisable"}},
        {"a child creating a sibling in onEnable: it wakes at once", Trigger::ActivateP, "A.onEnable",
         [](WalkTree& t) { t.makeRecorded("D", t.P); },
         {"P.awake", "P.onEnable", "A.awake", "A.onEnable", "D.awake", "D.onEnable", "B.awake", "B.onEnable",
          "C.awake", "C.onEnable"}},
        {"the parent adopting another running root in awake", Trigger::ActivateP, "P.awake",
         [](WalkTree& t) { t.Q->transform().setParent(&t.P->transform()); }, kWakeAll},

        {"a child moving itself to the root in onDisable", Trigger::DeactivateP, "A.onDisable",
         [](WalkTree& t) { t.A->transform().setParent(nullptr); },
         {"P.onDisable", "A.onDisable", "A.onEnable", "B.onDisable", "C.onDisable"}},
        {"a child switching the parent back on in onDisable", Trigger::DeactivateP, "A.onDisable",
         [](WalkTree& t) { t.P->setActive(true); }, {"P.onDisable", "A.onDisable", "P.onEnable", "A.onEnable"}},

        {"a child moving itself out while it is destroyed is refused", Trigger::DestroyP, "A.onDisable",
         [](WalkTree& t) { t.A->transform().setParent(nullptr); }, kDestroyP, "being destroyed"},
        {"the parent moving a child out while it is destroyed is refused", Trigger::DestroyP, "P.onDestroy",
         [](WalkTree& t) { t.A->transform().setParent(&t.Q->transform()); }, kDestroyP, "being destroyed"},
        {"a child made under a dying parent never wakes", Trigger::DestroyP, "A.onDestroy",
         [](WalkTree& t) { t.makeRecorded("D", t.P); }, kDestroyP},
        {"a component added to a dying object never wakes", Trigger::DestroyP, "A.onDisable",
         [](WalkTree& t) { t.B->addComponent<RecordingComponent>(t.journal, "B2"); }, kDestroyP},
        {"a destroy asked for in onDestroy runs in the same frame", Trigger::DestroyP, "A.onDestroy",
         [](WalkTree& t) { destroy(t.Q); }, plus(kDestroyP, {"Q.onDisable", "Q.onDestroy"})},

        {"moving a later object under another in update", Trigger::Frame, "A.update",
         [](WalkTree& t) { t.B->transform().setParent(&t.C->transform()); }, kUpdateAll},
        {"switching a later object off in update", Trigger::Frame, "A.update",
         [](WalkTree& t) { t.B->setActive(false); },
         {"P.update", "A.update", "B.onDisable", "C.update", "Q.update"}},
        {"keeping a later root across loads in update", Trigger::Frame, "A.update",
         [](WalkTree& t) { dontDestroyOnLoad(t.Q); }, kUpdateAll},
        {"an object made in update wakes at once and updates from the next frame", Trigger::Frame, "A.update",
         [](WalkTree& t) { t.makeRecorded("D"); },
         {"P.update", "A.update", "D.awake", "D.onEnable", "B.update", "C.update", "Q.update"}},

        {"switching a later object off on pause", Trigger::Pause, "A.pause", [](WalkTree& t) { t.B->setActive(false); },
         {"P.pause", "A.pause", "B.onDisable", "C.pause", "Q.pause"}},
        {"an object made on pause is not told", Trigger::Pause, "A.pause", [](WalkTree& t) { t.makeRecorded("D"); },
         {"P.pause", "A.pause", "D.awake", "D.onEnable", "B.pause", "C.pause", "Q.pause"}},

        {"a root keeping itself across loads in awake", Trigger::LoadScene, "P.awake",
         [](WalkTree& t) { dontDestroyOnLoad(t.P); }, plus(kWakeAll, {"Q.awake", "Q.onEnable"})},
        {"a root creating a root in awake: it wakes at once", Trigger::LoadScene, "P.awake",
         [](WalkTree& t) { t.makeRecorded("D"); },
         {"P.awake", "D.awake", "D.onEnable", "P.onEnable", "A.awake", "A.onEnable", "B.awake", "B.onEnable",
          "C.awake", "C.onEnable", "Q.awake", "Q.onEnable"}},
        {"a child moving the next root under its sibling in awake", Trigger::LoadScene, "A.awake",
         [](WalkTree& t) { t.Q->transform().setParent(&t.B->transform()); },
         {"P.awake", "P.onEnable", "A.awake", "Q.awake", "Q.onEnable", "A.onEnable", "B.awake", "B.onEnable",
          "C.awake", "C.onEnable"}},

        {"a root made while its scene unloads never wakes", Trigger::UnloadScene, "P.onDestroy",
         [](WalkTree& t) { t.makeRecorded("D"); }, plus(kDestroyP, {"Q.onDisable", "Q.onDestroy"})},
        {"keeping a root across loads while its scene unloads is refused", Trigger::UnloadScene, "P.onDestroy",
         [](WalkTree& t) { dontDestroyOnLoad(t.Q); }, plus(kDestroyP, {"Q.onDisable", "Q.onDestroy"}),
         "being destroyed"},
    };
    return cases;
}

void runTrigger(Trigger trigger, WalkTree& tree, Engine& engine) {
    switch (trigger) {
    case Trigger::ActivateP: tree.P->setActive(true); break;
    case Trigger::DeactivateP: tree.P->setActive(false); break;
    case Trigger::DestroyP:
        // destroy only schedules the teardown; the tick reaches the end of the frame, where the
        // hooks run.
        destroy(tree.P);
        engine.tick(kFrame);
        break;
    case Trigger::Frame: engine.tick(kFrame); break;
    case Trigger::Pause: engine.sendApplicationPause(true); break;
    case Trigger::LoadScene:
    // The test handles both scene triggers itself, because loading needs the action armed inside
    // the scene's build function.
    case Trigger::UnloadScene: break;
    }
}

} // namespace

TEST_F(LifecycleTest, TreeChangesInsideHooksSkipNobody) {
    for (const WalkCase& c : walkCases()) {
        Journal log;
        Engine local;
        // Set after local exists, since a new engine brings its own fixed step.
        Time::setFixedDeltaTime(1000.0f);
        WalkTree tree{&log};
        // Cuts "A.onEnable" down to "A", finds that object and gives its recorder the action. It
        // must run after the tree is built, and before the hook named in at is due.
        auto arm = [&] {
            const std::string object = std::string(c.at).substr(0, std::string(c.at).find('.'));
            auto* recorder = tree.byName(object)->getComponent<RecordingComponent>();
            recorder->actionAt = c.at;
            recorder->action = [&] { c.action(tree); };
        };
        // The lambda runs while the scene loads. Arming right after build still catches P.awake,
        // because objects made here wake only once the function has returned.
        const int treeScene = SceneManager::addScene("Tree", [&](Scene&) {
            tree.build(true);
            if (c.trigger == Trigger::LoadScene) arm();
        });
        const int emptyScene = SceneManager::addScene("Empty", nullptr);
        Log::clear();
        // Here the wake-up itself is the walk under test, so the log is not cleared in between.
        if (c.trigger == Trigger::LoadScene) {
            SceneManager::loadScene(treeScene);
            local.tick(kFrame);
        } else if (c.trigger == Trigger::UnloadScene) {
            SceneManager::loadScene(treeScene);
            // This tick lets the loaded tree wake and start before the action is armed, so the
            // cleared log holds just what replacing the scene causes.
            local.tick(kFrame);
            arm();
            log.clear();
            SceneManager::loadScene(emptyScene);
            local.tick(kFrame);
        } else {
            tree.build(c.trigger != Trigger::ActivateP);
            local.tick(kFrame);
            arm();
            log.clear();
            runTrigger(c.trigger, tree, local);
        }
        keepInJournal(log, c.trigger);
        EXPECT_EQ(log, c.expected) << c.name;
        if (c.logged) {
            EXPECT_TRUE(Log::contains(c.logged)) << c.name << ": expected a log line with '" << c.logged << "'";
        }
        expectConsistent(tree, local, c.name);
        local.tick(kFrame); // under the sanitizers: nothing the loop still holds was freed
    }
}
