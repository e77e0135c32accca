// Input inside the engine loop: the refresh runs before update, so a key
// pressed between two frames is seen down in exactly one update.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class KeyWatcher : public Component {
public:
    void update() override {
        if (Input::getKeyDown(KeyCode::J)) ++downs;
        if (Input::getKey(KeyCode::J)) ++heldFrames;
    }
    int downs = 0;
    int heldFrames = 0;
};

} // namespace

TEST(InputSystem, EachPressReachesExactlyOneUpdate) {
    Log::setEcho(false);
    EngineHost host{{.ui = false, .audio = false, .render = false}};
    Engine& engine = host.engine();
    auto* watcher = GameObject::create("watcher")->addComponent<KeyWatcher>();

    engine.tick(1.0f / 60);
    ScriptedInput::keyTap(KeyCode::J);
    engine.tick(1.0f / 60);
    engine.tick(1.0f / 60);
    ScriptedInput::keyDown(KeyCode::J);
    for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
    ScriptedInput::keyUp(KeyCode::J);
    engine.tick(1.0f / 60);

    EXPECT_EQ(watcher->downs, 2);
    EXPECT_EQ(watcher->heldFrames, 4);
}
