// CPU cost of the UI per frame with a riding HUD of 30 widgets: building the
// draw list, converting it to the renderer's batch, and one hit test.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// Makes one object under the parent with its layout filled in. With a single anchor point, the
// position is an offset from that point of the parent and sizeDelta is the widget's own size, so
// callers chain on just the graphic or control they need.
GameObject* widget(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::create(name, parent);
    auto* r = o->addComponent<RectLayout>();
    r->setAnchors(anchor);
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

// 30 graphics: six ride buttons with labels (12), pause button with an icon (2),
// four texts (timer, coins, level, speed), a slider (track and fill), a radial
// nitro gauge, a gradient-free rounded backdrop, and eight small star/coin icons.
struct HudScene {
    // The body runs after host, engine and ui below have been initialised, so the objects it
    // creates already have a running engine to live in.
    HudScene() {
        Log::setEcho(false);
        UiSystem::setScreenSize({1280, 720});
        GameObject* canvas = GameObject::create("Canvas");
        // The reference resolution equals the screen size set above, so layout numbers can be read
        // as pixels of a 1280 by 720 screen.
        canvas->addComponent<Canvas>()->referenceResolution = {1280, 720};
        Transform* root = &canvas->transform();
        const char* ride[] = {"Throttle", "Brake", "LeanLeft", "LeanRight", "Nitro", "Jump"};
        for (int i = 0; i < 6; ++i) {
            GameObject* b = widget(ride[i], root, {i < 3 ? 0.0f : 1.0f, 0}, {(i % 3) * 150.0f + 100, 100}, {130, 130});
            auto* img = b->addComponent<UiImage>();
            img->shape = ImageShape::RoundedRectangle;
            b->addComponent<Button>();
            GameObject* l = widget("Label", &b->transform(), {0.5f, 0.5f}, {0, 0}, {120, 40});
            l->addComponent<Text>(ride[i])->alignment = TextAnchor::MiddleCenter;
        }
        GameObject* pause = widget("Pause", root, {1, 1}, {-60, -60}, {80, 80});
        pause->addComponent<UiImage>()->shape = ImageShape::Ellipse;
        pause->addComponent<Button>();
        widget("Icon", &pause->transform(), {0.5f, 0.5f}, {0, 0}, {40, 40})->addComponent<UiImage>();
        const char* texts[] = {"01 : 15", "1250", "LEVEL 7", "84.5 km/h"};
        for (int i = 0; i < 4; ++i) {
            // Anchored to the top left: the four texts sit at x = 200, 420, 640 and 860, 40 units
            // below the top edge.
            auto* t = widget(std::string("Text") + std::to_string(i), root, {0, 1}, {200.0f + i * 220, -40}, {200, 50})
                          ->addComponent<Text>(texts[i]);
            t->fontSize = 32;
            t->outline = i == 0;
        }
        GameObject* track = widget("Progress", root, {0.5f, 1}, {0, -100}, {600, 24});
        track->addComponent<UiImage>();
        auto* slider = track->addComponent<Slider>();
        // The zero anchor, position and size are placeholders, since stretchToParent on the next
        // line fits the fill to the track.
        GameObject* fill = widget("Fill", &track->transform(), {0, 0}, {0, 0}, {0, 0});
        fill->getComponent<RectLayout>()->stretchToParent();
        fill->addComponent<UiImage>();
        // Assigned before setValue, so the slider already has its fill rectangle when the value
        // arrives.
        slider->fillRect = fill->getComponent<RectLayout>();
        slider->setValue(0.4f);
        auto* gauge = widget("Nitro", root, {1, 0.5f}, {-100, 0}, {120, 120})->addComponent<UiImage>();
        gauge->type = ImageType::Filled;
        gauge->fillMethod = FillMethod::Radial360;
        // On a full-circle radial fill, 0.6 covers 216 of 360 degrees, so the gauge is drawn as a
        // partial shape rather than a plain quad.
        gauge->setFillAmount(0.6f);
        widget("Backdrop", root, {0.5f, 0.5f}, {0, 200}, {500, 80})->addComponent<UiImage>()->shape =
            ImageShape::RoundedRectangle;
        for (int i = 0; i < 8; ++i) {
            // A step of 40 with 32-wide icons leaves gaps of 8; the row runs from x = 100 to x =
            // 380.
            widget(std::string("Icon") + std::to_string(i), root, {0, 1}, {100.0f + i * 40, -140}, {32, 32})
                ->addComponent<UiImage>();
        }
        // One frame passes before any timing, which keeps the new components' first-frame work out
        // of the measured loops.
        engine.tick(1.0f / 60.0f);
    }
    // Declaration order matters: engine and ui are references obtained from host, so host must be
    // constructed first and destroyed last. Audio and rendering are off, leaving only processor
    // work to measure.
    EngineHost host{{.audio = false, .render = false}};
    Engine& engine = host.engine();
    UiSystem& ui = *host.ui();
};

void BM_BuildDrawList30Widgets(benchmark::State& state) {
    HudScene scene;
    // Declared outside the loop, so every iteration builds into the same list object.
    UiDrawList list;
    for (auto _ : state) {
        scene.ui.buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // Both counters are filled after the loop, so collecting the widgets is not timed, and the
    // triangle count describes the list as the last build left it.
    state.counters["widgets"] = static_cast<double>(scene.ui.collectWidgets().size());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_BuildDrawList30Widgets)->Unit(benchmark::kMicrosecond);

void BM_RenderStep30Widgets(benchmark::State& state) {
    HudScene scene;
    for (auto _ : state) {
        scene.ui.render();  // draw list and the renderer's batch
        benchmark::DoNotOptimize(scene.ui.batch().vertices().data());
    }
}
BENCHMARK(BM_RenderStep30Widgets)->Unit(benchmark::kMicrosecond);

// The point and the scene stay the same throughout, with no tick between calls, so each iteration
// repeats one identical query.
void BM_HitTest30Widgets(benchmark::State& state) {
    HudScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.raycast({175, 165}).handler);
}
BENCHMARK(BM_HitTest30Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
