// The game's own content folder, read as the app reads it: by resource path,
// with every engine component type known.
#include "content/ContentResources.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/RegisteredTypeSweep.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ContentResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        content::installResources(FLIPLINE_CONTENT_DIR);
    }
    EngineHost host;
};

TEST_F(ContentResourcesTest, APropFileLoadsByResourcePathAndCollidesAsItIsDrawn) {
    GameObject* ramp = Resources::load("Prop/Ramp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
    ASSERT_NE(ramp->getComponent<MeshRenderer>()->mesh, nullptr);
    ASSERT_NE(ramp->getComponent<MeshCollider>()->mesh(), nullptr);

    instantiate(*ramp, Vector3{10, 0, 0}, Quaternion::identity());
    host.engine().tick(1.0f / 60.0f);
    // The wedge rises from 0 m at its foot (x = 8) to 1 m at its lip (x = 12).
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({11, 5, 0}, Vector3::down(), 10, hit));
    EXPECT_NEAR(hit.point.y, 0.75f, 0.01f);
}

// Template files can place every component of the game: the play and bike types beside the props
// and the engine's, each read, copied and checked through its field table.
TEST_F(ContentResourcesTest, EveryComponentTypeOfTheGameCanBePlacedFromATemplateFile) {
    const std::vector<std::string> types = engine::TemplateFile::registeredTypes();
    for (const char* expected : {"GameManager", "FirstPosInlevel", "Checkpoint", "ResultPanel", "FailPanelLoading",
                                 "FailPanelControler", "HideUiControler", "HideUI", "BikeController", "controlHub",
                                 "BodyTrigger", "player", "MyControl", "Rigidbody", "WheelCollider", "MeshRenderer",
                                 "FollowCamera", "AudioSource", "Button"}) {
        EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected;
    }
    const std::vector<std::string> tabled = test_support::tableTypes();
    test_support::expectInstantiateCopiesEveryField(tabled);
    test_support::expectABadValueIsOneMessage(tabled);
}

} // namespace
