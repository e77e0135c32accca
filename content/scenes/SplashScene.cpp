/*
 * Builds the splash canvas in code: a full-screen logo, a hidden loading panel with a fill bar,
 * and the SplashScript that is given handles to all three. The widgets come first because the
 * script's fields point at them. The start-up services go on a separate object outside the canvas,
 * and are added only if no object of that name is found.
 */
#include "content/scenes/SplashScene.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/CommonService.h"
#include "game/state/PauseAppControler.h"
#include "game/state/SplashScript.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdOverlayView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace content {

namespace {
constexpr engine::Color kBackground{0.07f, 0.09f, 0.14f, 1};
constexpr engine::Color kAccent{1.0f, 0.55f, 0.1f, 1};
constexpr engine::Color kBarFrame{0.2f, 0.22f, 0.28f, 1};
constexpr float kBarWidth = 640;   // canvas units
constexpr float kBarHeight = 28;   // canvas units
constexpr float kBarLift = 120;    // canvas units above the bottom edge
constexpr float kBarInset = 4;     // canvas units of frame around the fill

// Every widget gets its RectLayout here, which is why the builders can use
// getComponent<RectLayout>() without a null check.
engine::GameObject* widget(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::create(name, &parent->transform());
    object->addComponent<engine::RectLayout>();
    return object;
}

engine::GameObject* buildLogo(engine::GameObject* canvas) {
    engine::GameObject* logo = widget("LogoPanel", canvas);
    logo->getComponent<engine::RectLayout>()->stretchToParent();
    logo->addComponent<engine::UiImage>()->color = kBackground;
    engine::GameObject* title = widget("Title", logo);
    title->getComponent<engine::RectLayout>()->stretchToParent();
    auto* text = title->addComponent<engine::Text>("FLIPLINE");
    text->fontSize = 96;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = kAccent;
    return logo;
}

// The caller needs two objects from this: the fill image is returned, and the panel that holds it
// comes back through loadingObj, whose earlier value is overwritten.
engine::UiImage* buildLoading(engine::GameObject* canvas, engine::GameObject*& loadingObj) {
    loadingObj = widget("Loading", canvas);
    loadingObj->getComponent<engine::RectLayout>()->stretchToParent();
    loadingObj->addComponent<engine::UiImage>()->color = kBackground;

    engine::GameObject* frame = widget("Frame", loadingObj);
    auto* frameLayout = frame->getComponent<engine::RectLayout>();
    frameLayout->setAnchors({0.5f, 0});
    // Anchor and pivot are both at the bottom centre, so anchoredPosition lifts the frame's lower
    // edge: the bar covers 120 to 148 units above the bottom of the canvas.
    frameLayout->pivot = {0.5f, 0};
    frameLayout->anchoredPosition = {0, kBarLift};
    frameLayout->sizeDelta = {kBarWidth, kBarHeight};
    auto* frameImage = frame->addComponent<engine::UiImage>();
    frameImage->shape = engine::ImageShape::RoundedRectangle;
    frameImage->color = kBarFrame;

    engine::GameObject* bar = widget("Bar", frame);
    auto* barLayout = bar->getComponent<engine::RectLayout>();
    barLayout->stretchToParent();
    // On a stretched layout sizeDelta is added to the parent's size, so the negative value shrinks
    // the fill: 640 x 28 less 8 each way gives 632 x 20, leaving 4 units of frame on every side.
    barLayout->sizeDelta = {-2 * kBarInset, -2 * kBarInset};
    auto* fill = bar->addComponent<engine::UiImage>();
    // A filled image shows progress by how much of it is drawn, so the layout set above can stay
    // fixed while the bar advances.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->color = kAccent;
    return fill;
}

// The splash scene is loaded again after every return from the background;
// the start-up object it made the first time is still alive then, and a
// second one would start the services and count the trip twice.
void addStartupServicesOnce() {
    // The name is the only sign of an earlier start-up, so the lookup and the create below must
    // use the same constant.
    if (engine::GameObject::find(kStartupServicesName)) return;
    engine::GameObject* services = engine::GameObject::create(kStartupServicesName);
    services->addComponent<CommonService>();
    services->addComponent<PauseAppControler>();
    services->addComponent<AnalyticsManager>();
    services->addComponent<engine::AdOverlayView>();
}
} // namespace

void buildSplashScene(engine::Scene&) {
    engine::GameObject* canvas = engine::GameObject::create("Splash");
    canvas->addComponent<engine::Canvas>()->referenceResolution = {1280, 720};
    engine::GameObject* logo = buildLogo(canvas);
    engine::GameObject* loading = nullptr;
    engine::UiImage* bar = buildLoading(canvas, loading);
    // Hidden only once it is complete; the script holds direct handles to the panel and its bar,
    // so it needs no lookup to reach them while they are inactive.
    loading->setActive(false);

    auto* splash = canvas->addComponent<SplashScript>();
    splash->logoPanel = logo;
    splash->loadingObj = loading;
    splash->bar = bar;

    addStartupServicesOnce();
}

} // namespace content
