#include "content/scenes/SplashScene.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/CommonService.h"
#include "game/state/BarFill.h"
#include "game/state/PauseAppControler.h"
#include "game/state/SplashScript.h"
#include "platform/core/GameObject.h"

namespace content {

namespace {
// The splash scene is loaded again after every return from the background;
// the start-up object it made the first time is still alive then, and a
// second one would start the services and count the trip twice.
void addStartupServicesOnce() {
    if (engine::GameObject::find(kStartupServicesName)) return;
    engine::GameObject* services = engine::GameObject::create(kStartupServicesName);
    services->addComponent<CommonService>();
    services->addComponent<PauseAppControler>();
    services->addComponent<AnalyticsManager>();
}
} // namespace

void buildSplashScene(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::create("Splash");
    engine::GameObject* logo = engine::GameObject::create("LogoPanel", &root->transform());
    engine::GameObject* loading = engine::GameObject::create("Loading", &root->transform());
    engine::GameObject* bar = engine::GameObject::create("Bar", &loading->transform());
    loading->setActive(false);

    auto* splash = root->addComponent<SplashScript>();
    splash->logoPanel = logo;
    splash->loadingObj = loading;
    splash->bar = bar->addComponent<BarFill>();

    addStartupServicesOnce();
}

} // namespace content
