// The UI drawn by the real GL backend under Xvfb (Mesa llvmpipe): a text, a
// half-filled bar, a radial quarter and a slider, read back and checked pixel
// by pixel. Skipped with the reason when Xvfb is not installed.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "tests/render/XvfbSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A widget by its bottom-left corner and size, in canvas units (here pixels).
RectLayout* place(GameObject* o, float x, float y, float w, float h) {
    auto* r = o->addComponent<RectLayout>();
    r->setAnchors({0, 0});
    r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {w, h};
    return r;
}

UiImage* image(const char* name, Transform* parent, float x, float y, float w, float h, const Color& colour) {
    GameObject* o = GameObject::create(name, parent);
    place(o, x, y, w, h);
    auto* img = o->addComponent<UiImage>();
    img->color = colour;
    return img;
}

bool near(const Rgba8& p, const Rgba8& want, int tolerance = 8) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// Screenshot rows run down from the top; the UI's y runs up from the bottom.
Rgba8 at(const Image& shot, int x, int yUp) { return shot.pixel(x, kHeight - 1 - yUp); }

class UiGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.skipReason();
        unsetenv("SDL_VIDEODRIVER");
        std::string error;
        window_ = Window::open({"ui test", kWidth, kHeight, false, false, false, true}, error);
        ASSERT_TRUE(window_) << error;
    }

    test::XvfbSession xvfb_;
    std::unique_ptr<Window> window_;
};

std::unique_ptr<RenderBackend> glBackend(std::string& error) { return GlRenderBackend::create(error); }

TEST_F(UiGlTest, TextFilledImageAndSliderLandWhereTheyMust) {
    // Headless host, drawing with GL into the fixture's window at its size.
    EngineHost host{{.audio = false, .width = kWidth, .height = kHeight, .renderBackend = glBackend}};
    Engine& engine = host.engine();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    Transform* root = &canvas->transform();

    UiImage* bar = image("LoadingBar", root, 20, 200, 200, 20, Color::red());
    bar->type = ImageType::Filled;
    bar->setFillAmount(0.5f);

    UiImage* timer = image("Timer", root, 240, 160, 60, 60, Color::blue());
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->fillOrigin = FillOrigin::Top;
    timer->setFillAmount(0.25f);

    UiImage* track = image("Progress", root, 20, 120, 200, 20, {0.5f, 0.5f, 0.5f, 1});
    auto* slider = track->gameObject()->addComponent<Slider>();
    UiImage* fill = image("Fill", &track->transform(), 0, 0, 0, 0, Color::green());
    fill->gameObject()->getComponent<RectLayout>()->stretchToParent();
    slider->fillRect = fill->gameObject()->getComponent<RectLayout>();
    slider->setRange(0, 400);
    slider->setValue(100);

    GameObject* label = GameObject::create("Coins", root);
    place(label, 20, 20, 280, 60);
    auto* text = label->addComponent<Text>("MMMM");
    text->fontSize = 40;
    text->color = Color::white();

    // The game's path: the render step asks its overlays to draw, the UI appends its batch.
    UiImage* backdrop = image("Backdrop", root, 0, 0, kWidth, kHeight, Color::black());
    backdrop->transform().setSiblingIndex(0);
    engine.tick(1.0f / 60.0f);
    Image shot;
    std::string error;
    ASSERT_TRUE(host.render()->backend().readPixels(shot, error)) << error;
    if (const char* keep = std::getenv("FLIPLINE_KEEP_SHOT")) shot.writePng(keep, error);
    ASSERT_EQ(shot.width(), kWidth);

    EXPECT_TRUE(near(at(shot, 60, 210), {255, 0, 0, 255})) << "the filled half of the bar is red";
    EXPECT_TRUE(near(at(shot, 180, 210), {0, 0, 0, 255})) << "the unfilled half shows the background";
    EXPECT_TRUE(near(at(shot, 285, 205), {0, 0, 255, 255})) << "a clockwise quarter from the top: top-right";
    EXPECT_TRUE(near(at(shot, 255, 205), {0, 0, 0, 255})) << "...and not the top-left";
    EXPECT_TRUE(near(at(shot, 255, 175), {0, 0, 0, 255})) << "...nor the bottom-left";
    EXPECT_TRUE(near(at(shot, 40, 130), {0, 255, 0, 255})) << "the slider's fill covers its first quarter";
    EXPECT_TRUE(near(at(shot, 120, 130), {128, 128, 128, 255})) << "the track shows beyond the value";

    int white = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 300; ++x) {
            const Rgba8 p = at(shot, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(white, 300) << "the text leaves white pixels in its rect";
    EXPECT_LT(white, 280 * 60 / 2) << "but does not fill it";
}

} // namespace
} // namespace engine
