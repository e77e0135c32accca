// The scene side of rendering, headless: what the RenderSystem gathers from
// components, with the null backend standing in for the GPU.
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sky.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

// Ticks a headless engine and compares what the render system gathered with the scene that the
// test built. Objects go in through GameObject::create, engine.tick runs a frame, and lastFrame()
// or the backend's counters tell what reached the renderer, so a scene change shows there only
// after another tick. The box mesh and the grey material are shared by the renderers that addBox
// makes. Camera lookup, material copies and screen projection are asked of the components
// directly. ImageTest at the end needs no engine and checks how a failed PNG write is reported.
class RenderSystemTest : public ::testing::Test {
protected:
    // gtest calls this after the members are built, so the host already exists when the mesh and
    // material are created. Log and RenderSettings are static and outlive a fixture: without the
    // reset, a sky or fog set by one test would reach the next.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        RenderSettings::reset();
        box = Mesh::create("box", MeshBuilder::box());
        grey = Material::create("grey", Color::gray());
    }

    GameObject* addCamera(const char* name, float depth) {
        GameObject* go = GameObject::create(name);
        go->addComponent<Camera>()->depth = depth;
        return go;
    }
    MeshRenderer* addBox(const char* name, const Vector3& at) {
        GameObject* go = GameObject::create(name);
        go->transform().setPosition(at);
        return go->addComponent<MeshRenderer>(box, grey);
    }

    // Members are built in declaration order, so the host has to come before the two references
    // taken from it, and it is destroyed after the mesh and material handles are released. Tests
    // below rely on the 640x360 size.
    EngineHost host{{.input = false, .ui = false, .audio = false, .width = 640, .height = 360, .drawHeadless = true}};
    Engine& engine = host.engine();
    RenderSystem& system = *host.render();
    std::shared_ptr<Mesh> box;
    std::shared_ptr<Material> grey;
};

TEST_F(RenderSystemTest, GathersActiveRenderersOnTheCameraLayersOnly) {
    // The mask has every bit set except bit 5, so a box on layer 5 is the one this camera leaves
    // out.
    addCamera("Camera", 0)->getComponent<Camera>()->cullingMask = ~(1u << 5);
    addBox("shown", {0, 0, 5});
    addBox("disabled", {0, 0, 5})->setEnabled(false);
    addBox("inactive", {0, 0, 5})->gameObject()->setActive(false);
    addBox("hidden layer", {0, 0, 5})->gameObject()->setLayer(5);
    MeshRenderer* destroyed = addBox("destroyed", {0, 0, 5});
    engine::destroy(destroyed->gameObject());
    engine.tick(1.0f / 60);  // the destroy lands at the end of this frame
    // lastFrame() has to come from a frame begun after the destroy landed, hence a second tick.
    engine.tick(1.0f / 60);

    const RenderFrame& frame = system.lastFrame();
    ASSERT_TRUE(frame.hasCamera);
    // All five boxes stand at the same point, so this count, not the position below, shows that
    // the other four were left out.
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].model.getPosition(), (Vector3{0, 0, 5}));
    EXPECT_EQ(frame.width, 640);
    // Two frames have run by now, so a value of 1 also shows that the counter covers one frame and
    // is not a running total.
    EXPECT_EQ(system.backend().stats().itemsSubmitted, 1);
}

TEST_F(RenderSystemTest, MainCameraIsTheTaggedOneElseTheDeepest) {
    GameObject* low = addCamera("low", 1);
    GameObject* high = addCamera("high", 5);
    EXPECT_EQ(Camera::main(), high->getComponent<Camera>());
    // The tag outranks depth: the camera at depth 1 now wins over the one at depth 5, and no tick
    // is needed for it.
    low->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), low->getComponent<Camera>());
    // Both cameras must go inactive for a null result, since the untagged one would otherwise be
    // found by its depth.
    low->setActive(false);
    high->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    engine.tick(1.0f / 60);
    EXPECT_FALSE(system.lastFrame().hasCamera) << "no camera: clear and overlay only";
}

TEST_F(RenderSystemTest, OwnMaterialCopiesAreIndependentAlsoInClones) {
    MeshRenderer* a = addBox("decal", {0, 0, 0});
    MeshRenderer* b = addBox("other", {0, 0, 0});
    // material() gives this renderer a copy of its own, while sharedMaterial() returns the common
    // one. That is why the check on b uses sharedMaterial().
    Material* own = a->material();
    own->color.a = 0.5f;
    EXPECT_EQ(grey->color.a, 1.0f) << "the shared material keeps its colour";
    EXPECT_EQ(b->sharedMaterial(), grey);
    EXPECT_EQ(a->material(), own) << "asking again gives the same copy";

    GameObject* copy = instantiate(*a->gameObject());
    MeshRenderer* c = copy->getComponent<MeshRenderer>();
    // The template's copy already stands at 0.5, so if the clone still pointed at it, this write
    // would turn that value into 0.2.
    c->material()->color.a = 0.2f;
    EXPECT_EQ(own->color.a, 0.5f) << "a clone fades its own copy, not the template's";
}

TEST_F(RenderSystemTest, SunAndSettingsReachTheFrame) {
    addCamera("Camera", 0);
    engine.tick(1.0f / 60);
    EXPECT_EQ(system.lastFrame().lighting.lightIntensity, 0) << "no sun: ambient light only";

    GameObject* sun = GameObject::create("Sun");
    // A pitch of 90 degrees turns the forward axis from +z to -y, which gives the light direction
    // {0, -1, 0} expected below.
    sun->transform().setEulerAngles({90, 0, 0});  // pointing straight down
    sun->addComponent<Light>()->intensity = 1.5f;
    RenderSettings::setSky(RenderSettings::nightSky());
    RenderSettings::setFog({FogMode::Linear, Color::white(), 10, 50});
    engine.tick(1.0f / 60);
    const LightingSettings& l = system.lastFrame().lighting;
    EXPECT_EQ(l.lightDirection, (Vector3{0, -1, 0}));
    EXPECT_EQ(l.lightIntensity, 1.5f);
    EXPECT_EQ(l.sky.kind, SkyKind::Night);
    EXPECT_EQ(l.fog.mode, FogMode::Linear);
}

TEST_F(RenderSystemTest, TheLatestEnabledSkyComponentIsDrawnAndHandsBackWhenDisabled) {
    addCamera("Camera", 0);
    // Ticks before it reads, so each call reflects the changes made since the previous call.
    auto drawnSky = [&] {
        engine.tick(1.0f / 60);
        return system.lastFrame().lighting.sky.kind;
    };
    // The sunset preset has the kind Sunny, unlike the Gradient and Night skies added below, so
    // the kind alone tells which source was drawn.
    RenderSettings::setSky(RenderSettings::sunsetSky());
    EXPECT_EQ(drawnSky(), SkyKind::Sunny) << "no Sky component: RenderSettings' sky";
    GameObject* day = GameObject::create("day");
    day->addComponent<Sky>(SkySettings{SkyKind::Gradient});
    GameObject* night = GameObject::create("night");
    night->addComponent<Sky>(RenderSettings::nightSky());
    EXPECT_EQ(drawnSky(), SkyKind::Night) << "the latest enabled wins";
    night->setActive(false);
    EXPECT_EQ(drawnSky(), SkyKind::Gradient) << "back to the one before";
    night->setActive(true);
    EXPECT_EQ(drawnSky(), SkyKind::Night) << "switching is enabling again";
    engine::destroy(night);
    engine::destroy(day);
    // Lets both destroys land first; the tick inside drawnSky then gathers a scene without a Sky
    // component.
    engine.tick(1.0f / 60);
    EXPECT_EQ(drawnSky(), SkyKind::Sunny);
}

TEST_F(RenderSystemTest, OverlaysDrawInOrderAtTheFrameSize) {
    std::vector<std::string> calls;
    system.addOverlay([&](Batch2D& b, int w, int h) {
        calls.push_back("hud " + std::to_string(w) + "x" + std::to_string(h));
        b.fillRect({0, 0, 10, 10}, Color::red());
    });
    // The returned id is what removeOverlay takes. The first frame runs both overlays in the order
    // they were added and the second only the hud, which makes three entries in calls.
    const int popup = system.addOverlay([&](Batch2D&, int, int) { calls.push_back("popup"); });
    engine.tick(1.0f / 60);
    system.removeOverlay(popup);
    engine.tick(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"hud 640x360", "popup", "hud 640x360"}));
    // Each of the two frames fills one rectangle, so a batch that carried over would report 2.
    EXPECT_EQ(system.backend().stats().quads2D, 1) << "the batch is cleared every frame";
}

TEST_F(RenderSystemTest, ScreenshotWithoutPixelsFailsLoudly) {
    system.requestScreenshot("/tmp/flipline_never_written.png");
    engine.tick(1.0f / 60);
    // The request is served during the tick, and done becomes true on failure as well, so only the
    // error text tells the two outcomes apart.
    EXPECT_TRUE(system.screenshotDone());
    EXPECT_NE(system.lastScreenshotError().find("null renderer draws no pixels"), std::string::npos);
    EXPECT_TRUE(Log::contains("screenshot '/tmp/flipline_never_written.png' not written"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/flipline_never_written.png"));
}

TEST_F(RenderSystemTest, WorldPointsLandOnTheScreenWhereTheCameraSeesThem) {
    GameObject* go = addCamera("Camera", 0);
    go->transform().setPosition({0, 0, -10});
    Camera* camera = go->getComponent<Camera>();
    camera->fieldOfView = 90;  // the view edge is at 45 degrees: easy numbers
    struct Case {
        Vector3 world;
        Vector3 expected;  // pixels from the bottom-left, and metres ahead
        const char* name;
    };
    // The field of view is vertical, so at 10 metres the half height is 10 * tan(45) = 10 and the
    // half width 10 * 640 / 360 = 17.8. In the last case the point is 20 metres ahead, where the
    // half height is 20: -5 / 20 of 180 pixels is -45, and 180 - 45 = 135.
    const Case cases[] = {
        {{0, 0, 0}, {320, 180, 10}, "straight ahead is the centre"},
        {{0, 10, 0}, {320, 360, 10}, "45 degrees up is the top edge"},
        {{10 * 640.0f / 360.0f, 0, 0}, {640, 180, 10}, "the right edge, wider by the aspect"},
        {{0, -5, 10}, {320, 135, 20}, "a quarter down at twice the distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 p = camera->worldToScreenPoint(c.world, 640, 360);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f);
        EXPECT_NEAR(p.y, c.expected.y, 0.01f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST(ImageTest, UnwritablePngPathIsNamedInTheError) {
    std::string error;
    EXPECT_FALSE(Image(2, 2).writePng("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("cannot write PNG '/nonexistent-dir/shot.png'"), std::string::npos) << error;
    // A default image has no pixels, so here the image is the reason for the refusal and not the
    // path.
    EXPECT_FALSE(Image().writePng("/tmp/empty.png", error));
    EXPECT_NE(error.find("empty"), std::string::npos);
}

} // namespace
} // namespace engine
