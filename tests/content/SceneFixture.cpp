#include "SceneFixture.h"

#include "content/scenes/MenuPlaceholderScene.h"
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackScene.h"
#include "platform/audio/AudioLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace content_test {

SceneFixture::SceneFixture() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Device::reset();
    engine::Input::reset();
    engine::UiSystem::setScreenSize({1280, 720});
    engine.addSystem(&input);
    ui = std::make_unique<engine::UiSystem>();
    engine::AudioSystem::start(/*headless=*/true);
    audio = std::make_unique<engine::AudioLoop>(engine);
    render = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>(), 1280, 720);
    engine.addSystem(render.get());
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Menu", content::buildMenuPlaceholderScene);
    engine::SceneManager::addScene("Gameplay", content::buildTestTrackScene);
}

SceneFixture::~SceneFixture() {
    engine.removeSystem(render.get());
    audio.reset();
    engine::AudioSystem::shutdown();
    ui.reset();
    engine.removeSystem(&input);
    engine::Input::reset();
}

void SceneFixture::load(int buildIndex) {
    engine::SceneManager::loadScene(buildIndex);
    engine.tick(kFrame);
}

void SceneFixture::run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine.tick(kFrame);
}

content::TestTrackRider* SceneFixture::rider() const { return engine.findObjectOfType<content::TestTrackRider>(); }

} // namespace content_test
