// One headless frame of the test track with the bike riding: the game's
// headless set-up (scripted input, UI, silent audio, null renderer), throttle
// held, the bike put back at the start before it reaches the finish line.
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackScene.h"
#include "platform/audio/AudioLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f; // seconds
constexpr float kRestartX = 280;       // metres: short of the finish, which would end the scene

void BM_TestTrackFrameRiding(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Engine engine;
    engine::Input::reset();
    engine::InputSystem input;
    engine.addSystem(&input);
    auto ui = std::make_unique<engine::UiSystem>();
    engine::AudioSystem::start(/*headless=*/true);
    auto audio = std::make_unique<engine::AudioLoop>(engine);
    auto render = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>(), 1280, 720);
    engine.addSystem(render.get());
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Gameplay", content::buildTestTrackScene);
    engine::SceneManager::loadScene(2);
    engine.tick(kFrame);
    auto* rider = engine.findObjectOfType<content::TestTrackRider>();
    engine::ScriptedInput::keyDown(engine::KeyCode::Up);
    for (int i = 0; i < 60; ++i) engine.tick(kFrame);  // under way before timing starts

    for (auto _ : state) {
        engine.tick(kFrame);
        if (rider->transform().position().x > kRestartX) rider->respawn();
    }
    state.counters["x"] = rider->transform().position().x;

    engine.removeSystem(render.get());
    audio.reset();
    engine::AudioSystem::shutdown();
    ui.reset();
    engine.removeSystem(&input);
    engine::Input::reset();
}
BENCHMARK(BM_TestTrackFrameRiding)->Unit(benchmark::kMicrosecond);

} // namespace
