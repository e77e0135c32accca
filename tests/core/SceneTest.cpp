/*
 * Loads small scenes through SceneManager and checks when the switch happens, in what order hooks
 * run around it, and what survives it. The fixture registers three scenes whose builders create a
 * root and a child that both write to one journal. A test requests a load, ticks the engine, since
 * requests take effect only during a tick, and then compares the journal or looks objects up.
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

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Time::setFixedDeltaTime(1000.0f); // no fixed steps in these journals
        // Registration order sets the build index: splash is 0, menu 1 and gameplay 2. The tests
        // load by these numbers, so reordering the list breaks them.
        for (const char* name : {"splash", "menu", "gameplay"}) {
            // The builder runs long after this loop. Capturing name by value is enough, because it
            // points to a string literal that lives as long as the program.
            SceneManager::addScene(name, [this, name](Scene&) {
                GameObject* root = GameObject::create(std::string(name) + "Root");
                root->addComponent<RecordingComponent>(&journal);
                GameObject::create("Child", &root->transform())->addComponent<RecordingComponent>(&journal);
            });
        }
    }
    Journal journal; // outlives the engine, whose teardown still records
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndWakesAfterBuilding) {
    std::vector<int> loaded;
    SceneManager::subscribeSceneLoaded([&](int index) { loaded.push_back(index); });
    SceneManager::loadScene(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1) << "nothing changes before the frame ends";
    engine.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // Each object gets awake and onEnable together before the next object does, parent first. No
    // start appears yet; it comes in the following frame.
    EXPECT_EQ(journal, (Journal{"menuRoot.awake", "menuRoot.onEnable", "Child.awake", "Child.onEnable"}));
    EXPECT_EQ(loaded, (std::vector<int>{1}));

    journal.clear();
    SceneManager::loadScene(2);
    engine.tick(kFrame);
    // The old scene still gets a full frame first, each phase covering both objects before the
    // next phase begins. Only then is it torn down object by object, and the new scene is built
    // after that.
    EXPECT_EQ(journal, (Journal{"menuRoot.start", "Child.start", "menuRoot.update", "Child.update",
                                "menuRoot.lateUpdate", "Child.lateUpdate", "menuRoot.onDisable",
                                "menuRoot.onDestroy", "Child.onDisable", "Child.onDestroy", "gameplayRoot.awake",
                                "gameplayRoot.onEnable", "Child.awake", "Child.onEnable"}));
    EXPECT_EQ(GameObject::find("menuRoot"), nullptr);
    EXPECT_NE(GameObject::find("gameplayRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameWithRisingProgress) {
    auto op = SceneManager::loadSceneAsync(2);
    std::vector<float> progress;
    int frames = 0;
    // The cap of 20 frames turns a load that never finishes into a failure instead of a hang.
    // Progress is sampled before each tick, so the final 1.0 is checked separately below.
    while (!op->isDone && frames < 20) {
        progress.push_back(op->progress);
        engine.tick(kFrame);
        ++frames;
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GT(frames, 1) << "an asynchronous load never completes in the frame that asked";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent) {
    auto op = SceneManager::loadSceneAsync(1);
    // Set before the first tick, so the load has no frame in which it could activate.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.tick(kFrame);
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while activation is held; once it is allowed, a single frame completes
    // the load.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    engine.tick(kFrame);
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndBadIndicesAreReported) {
    GameObject* keeper = GameObject::create("_Managers");
    keeper->addComponent<RecordingComponent>(&journal);
    dontDestroyOnLoad(keeper);
    // Comparing the raw pointer could not tell a live object from a destroyed one, so liveness is
    // asked of the Ref.
    Ref<GameObject> ref(keeper);
    SceneManager::loadScene(0);
    engine.tick(kFrame);
    // The second load is the real test, since it replaces a scene that is already active.
    SceneManager::loadScene(1);
    engine.tick(kFrame);
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::find("_Managers"), keeper);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "_Managers.onDestroy"), 0);

    Log::clear();
    // Valid indices are 0 to 2, so this request must be logged and leave scene 1 active.
    SceneManager::loadScene(7);
    engine.tick(kFrame);
    EXPECT_TRUE(Log::contains("build index 7"));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneTest, FindByNamePathAndTag) {
    SceneManager::loadScene(2);
    engine.tick(kFrame);
    GameObject* root = GameObject::find("gameplayRoot");
    ASSERT_NE(root, nullptr);
    GameObject* panel = GameObject::create("Panel", &root->transform());
    GameObject* button = GameObject::create("Button", &panel->transform());
    button->setTag("Checkpoint");
    GameObject* second = GameObject::create("Checkpoint2");
    second->setTag("Checkpoint");

    EXPECT_EQ(GameObject::find("gameplayRoot/Panel/Button"), button);
    EXPECT_EQ(GameObject::find("/gameplayRoot/Panel"), panel);
    EXPECT_EQ(GameObject::find("Button"), button);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Checkpoint").size(), 2u);
    EXPECT_EQ(GameObject::findWithTag("checkpoint"), nullptr) << "tags are case-sensitive";
    EXPECT_EQ(button->path(), "gameplayRoot/Panel/Button");
    // The search includes the object it starts from, so the root's own component is found before
    // the child's.
    EXPECT_EQ(root->getComponentInChildren<RecordingComponent>(), root->getComponent<RecordingComponent>());
    // Neither Button nor Panel has a recorder, so the search has to climb two levels.
    EXPECT_EQ(button->getComponentInParent<RecordingComponent>(), root->getComponent<RecordingComponent>());

    // Button is not switched off itself but counts as inactive through its parent. That also drops
    // the tag count from 2 to 1, leaving Checkpoint2.
    panel->setActive(false);
    EXPECT_EQ(GameObject::find("Button"), nullptr) << "find sees active objects only";
    EXPECT_EQ(root->findChild("Panel/Button"), button) << "a child search sees inactive ones";
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Checkpoint").size(), 1u);
}

} // namespace
