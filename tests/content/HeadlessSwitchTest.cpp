// A headless run that builds no pictures and mixes no sound plays the same
// game: level 1 ridden under the same input ends in the same state hash, with
// every sound at the same place, whether the frame, the UI's draw list and the
// mix are made or not.
#include "SceneFixture.h"

#include "content/scenes/RideStateDump.h"
#include "game/menu/MainMenu.h"
#include "game/state/GameStateDump.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/TaskPool.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace content_test {
namespace {

struct RideEnd {
    nlohmann::json dump;
    size_t uiTriangles = 0; // in the UI's last draw list
    size_t drawnItems = 0;  // meshes in the last gathered frame
};

// Level 1 on bike 0 for 12 s: throttle, two bursts of nitro, a lean back and the brake.
RideEnd rideLevelOne(const engine::EngineHostOptions& options) {
    RideEnd end;
    {
        engine::EngineHost host(options);
        prepareGameScenes();
        content::RideStateDump::registerSection();
        GameStateDump::registerSection();
        engine::StateDump::addSection("prefs", [] { return engine::Prefs::dump(); });
        MainMenu::CurrentLevel = 1;
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
        host.engine().tick(kFrame);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        for (int frame = 0; frame < 12 * 60; ++frame) {
            if (frame % 240 == 60) engine::ScriptedInput::keyDown(engine::KeyCode::LeftShift);
            if (frame % 240 == 120) engine::ScriptedInput::keyUp(engine::KeyCode::LeftShift);
            if (frame == 300) engine::ScriptedInput::keyDown(engine::KeyCode::A);
            if (frame == 340) engine::ScriptedInput::keyUp(engine::KeyCode::A);
            if (frame == 600) engine::ScriptedInput::keyDown(engine::KeyCode::S);
            host.engine().tick(kFrame);
        }
        engine::ScriptedInput::keyUp(engine::KeyCode::S);
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        end.dump = engine::StateDump::build();
        end.uiTriangles = host.ui()->drawList().indices().size() / 3;
        end.drawnItems = host.render()->lastFrame().items.size();
    }
    engine::StateDump::removeSection("prefs");
    engine::TaskPool::shutdown();
    return end;
}

TEST(HeadlessSwitchTest, NoPicturesAndNoMixLeaveTheGameAsItWas) {
    engine::EngineHostOptions drawn;
    drawn.services = true;
    drawn.drawHeadless = true;
    engine::EngineHostOptions unseen;
    unseen.services = true;
    unseen.mixSound = false;

    const RideEnd full = rideLevelOne(drawn);
    const RideEnd bare = rideLevelOne(unseen);
    ASSERT_TRUE(full.dump.contains("ride") && full.dump["ride"].is_object()) << "the level was ridden";
    EXPECT_GT(full.dump["ride"]["bike"]["position"][0].get<float>(), 20.0f) << "the bike went somewhere";
    EXPECT_GT(full.uiTriangles, 0u) << "drawing headless builds the HUD";
    EXPECT_GT(full.drawnItems, 0u);
    EXPECT_EQ(bare.uiTriangles, 0u) << "no draw list without a screen";
    EXPECT_EQ(bare.drawnItems, 0u) << "no frame gathered without a screen";

    EXPECT_EQ(engine::StateDump::hash(bare.dump), engine::StateDump::hash(full.dump));
    for (const char* section : engine::StateDump::kHashedSections) {
        EXPECT_EQ(bare.dump[section], full.dump[section]) << section;
    }
    const nlohmann::json& sounds = full.dump["audio"]["sources"];
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(bare.dump["audio"]["sources"], sounds) << "every source at the same clip, time and state";
}

} // namespace
} // namespace content_test
