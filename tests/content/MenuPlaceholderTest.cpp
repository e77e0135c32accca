// The stand-in menu: what it shows, the ride button and the back key.
#include "SceneFixture.h"

#include "content/scenes/MenuPlaceholderScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <string>

namespace content_test {
namespace {

class MenuPlaceholderTest : public SceneFixture {
protected:
    void SetUp() override { load(1); }
};

TEST_F(MenuPlaceholderTest, ShowsTheTitleTheNoteAndTheRideButton) {
    struct Case {
        const char* path;
        const char* text;
    };
    for (const Case& c : {Case{"Canvas/Title", "FLIPLINE"},
                          Case{"Canvas/Note", "The garage and the level row are on their way."},
                          Case{"Canvas/RideButton/Label", "Ride the test track"}}) {
        engine::GameObject* o = engine::GameObject::find(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        ASSERT_NE(o->getComponent<engine::Text>(), nullptr) << c.path;
        EXPECT_EQ(o->getComponent<engine::Text>()->text(), c.text) << c.path;
    }
}

TEST_F(MenuPlaceholderTest, TappingTheRideButtonLoadsTheTestTrack) {
    std::string error;
    ASSERT_TRUE(engine::Ui::tap(content::kRideButtonPath, error)) << error;
    EXPECT_TRUE(runUntil([] { return engine::SceneManager::activeSceneIndex() == 2; }, 0.5f));
    EXPECT_NE(rider(), nullptr) << "the bike is there to ride";
}

TEST_F(MenuPlaceholderTest, EscapeQuits) {
    run(0.1f);
    EXPECT_FALSE(engine::Device::quitRequested());
    engine::ScriptedInput::keyTap(engine::KeyCode::Escape);
    run(0.1f);
    EXPECT_TRUE(engine::Device::quitRequested());
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
}

} // namespace
} // namespace content_test
