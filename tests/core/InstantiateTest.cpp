/*
 * Builds detached templates, copies them with instantiate, and checks what the copy owns, which
 * objects its handles point to and which hooks run inside the call. Recorders write hook names
 * into the fixture's journal, so an empty journal proves that no recorder woke and an exact list
 * proves the order. Handles to objects within the template must land in the copy, while handles to
 * scene objects stay as they are. The last test feeds templates in through Resources, either added
 * directly or made by a loader on request.
 */
#include "RecordingComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::RecordingComponent;

namespace {

// A component with plain fields and handles inside and outside its template.
class Wiring : public Component {
public:
    int coins = 0;
    std::vector<float> times;
    Ref<GameObject> target;          // inside the template
    Ref<RecordingComponent> sibling; // a component inside the template
    Ref<GameObject> outside;         // a scene object
    std::vector<Ref<GameObject>> points;
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    Journal journal; // outlives the engine, whose teardown still records
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(InstantiateTest, CopyIsNamedAndDeepWithRemappedHandles) {
    GameObject* sceneObject = GameObject::create("Finish");
    auto templ = GameObject::createDetached("Bike");
    templ->setTag("Player");
    templ->setLayer(8);
    auto* wiring = templ->addComponent<Wiring>();
    auto* recorder = templ->addComponent<RecordingComponent>(&journal, "Bike");
    // Created under a detached parent, the wheel joins no scene either, which the null scene check
    // below confirms.
    GameObject* front = GameObject::create("FrontWheel", &templ->transform()); // a child of the template
    front->transform().setLocalPosition({1, 0, 0});
    wiring->coins = 42;
    wiring->times = {1.5f, 2.5f};
    wiring->target = front;
    wiring->sibling = recorder;
    wiring->outside = sceneObject;
    // One list mixes an inside and an outside handle, so the copy has to decide element by
    // element: front becomes the copied wheel, sceneObject stays.
    wiring->points = {front, sceneObject};
    EXPECT_TRUE(journal.empty()) << "template components never run";
    EXPECT_EQ(front->scene(), nullptr);

    GameObject* copy = instantiate(*templ);
    EXPECT_EQ(copy->name(), "Bike(Clone)");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(journal, (Journal{"Bike.awake", "Bike.onEnable"})) << "active parts wake inside the call";

    auto* copied = copy->getComponent<Wiring>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, wiring);
    EXPECT_EQ(copied->coins, 42);
    EXPECT_EQ(copied->times, (std::vector<float>{1.5f, 2.5f}));
    GameObject* copiedFront = copy->findChild("FrontWheel");
    ASSERT_NE(copiedFront, nullptr);
    EXPECT_EQ(copiedFront->name(), "FrontWheel") << "only the root gets (Clone)";
    EXPECT_EQ(copied->target.get(), copiedFront) << "a handle inside the template follows the copy";
    EXPECT_EQ(copied->sibling.get(), copy->getComponent<RecordingComponent>());
    EXPECT_EQ(copied->outside.get(), sceneObject) << "a handle outside the template stays";
    ASSERT_EQ(copied->points.size(), 2u);
    EXPECT_EQ(copied->points[0].get(), copiedFront);
    EXPECT_EQ(copied->points[1].get(), sceneObject);
    EXPECT_EQ(wiring->target.get(), front) << "the template keeps its own handles";

    copied->coins = 7;
    EXPECT_EQ(wiring->coins, 42) << "copies share nothing with the template";
}

TEST_F(InstantiateTest, InactivePartsStayAsleepAndPoseIsPlaced) {
    auto templ = GameObject::createDetached("Pad");
    templ->addComponent<RecordingComponent>(&journal, "Pad");
    GameObject* hidden = GameObject::create("Hidden", &templ->transform());
    hidden->setActive(false);
    hidden->addComponent<RecordingComponent>(&journal, "Hidden");

    // A turn of 90 degrees about y carries forward from +z to +x, so forward().x comes out near 1;
    // the tolerance absorbs rounding in the rotation.
    GameObject* copy = instantiate(*templ, Vector3{3, 4, 5}, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(journal, (Journal{"Pad.awake", "Pad.onEnable"}));
    EXPECT_NEAR(copy->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(copy->transform().forward().x, 1, 1e-5);
    // The copied child kept its own inactive flag; switching it on gives the wake-up that
    // instantiate held back. back() looks at the last entry alone.
    copy->findChild("Hidden")->setActive(true);
    EXPECT_EQ(journal.back(), "Hidden.onEnable");
}

TEST_F(InstantiateTest, ResourcesLoadByPathAndReportMissingOnce) {
    Resources::add("Level/Level1", GameObject::createDetached("Level1"));
    Resources::addLoader([](const std::string& path) -> std::unique_ptr<GameObject> {
        // Null tells Resources that this loader has nothing for the path, which is how Level99
        // ends up missing.
        if (path != "Level/Level2") return nullptr;
        return GameObject::createDetached("Level2");
    });
    ASSERT_NE(Resources::load("Level/Level1"), nullptr);
    GameObject* second = Resources::load("Level/Level2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Resources::load("Level/Level2"), second) << "a loaded template is kept";
    Log::clear();
    EXPECT_EQ(Resources::load("Level/Level99"), nullptr);
    EXPECT_EQ(Resources::load("Level/Level99"), nullptr);
    int lines = 0;
    // The comparison adds 1 for a log line that mentions the path and 0 otherwise, so two failed
    // loads must still give a total of 1.
    for (const auto& line : Log::recent()) lines += line.find("Level/Level99") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(instantiate(*second)->name(), "Level2(Clone)");
}

} // namespace
