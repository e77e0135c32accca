#include "SceneFixture.h"

#include "content/scenes/MenuPlaceholderScene.h"
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"

namespace content_test {

SceneFixture::SceneFixture() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Device::reset();
    engine::SceneManager::addScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::addScene("Menu", content::buildMenuPlaceholderScene);
    engine::SceneManager::addScene("Gameplay", content::buildTestTrackScene);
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
