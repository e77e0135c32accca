// One headless frame of the test track with the bike riding: the game's
// headless set-up (scripted input, UI, silent audio, null renderer), throttle
// held, the bike put back at the start before it reaches the finish line.
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackScene.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f; // seconds
constexpr float kRestartX = 280;       // metres: short of the finish, which would end the scene

void BM_TestTrackFrameRiding(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::EngineHost host;
    engine::Engine& engine = host.engine();
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Gameplay", content::buildTestTrackScene);
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    engine.tick(kFrame);
    auto* rider = engine.findObjectOfType<content::TestTrackRider>();
    engine::ScriptedInput::keyDown(engine::KeyCode::Up);
    for (int i = 0; i < 60; ++i) engine.tick(kFrame);  // under way before timing starts

    for (auto _ : state) {
        engine.tick(kFrame);
        if (rider->transform().position().x > kRestartX) rider->respawn();
    }
    state.counters["x"] = rider->transform().position().x;
}
BENCHMARK(BM_TestTrackFrameRiding)->Unit(benchmark::kMicrosecond);

} // namespace
