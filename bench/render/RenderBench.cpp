// A level-sized scene (500 meshes in 10 looks, 200 particles, 30 HUD widgets, a trail, water,
// shadows, fog, sky) at 1280x720: whole frames on Mesa llvmpipe under Xvfb,
// and the CPU cost of gathering and submitting one frame.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Water.h"
#include "platform/render/Window.h"
#include "tests/render/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMeshes = 500;
constexpr float kTrackLength = 600;  // metres of level along x

struct Level {
    GameObject* camera = nullptr;
    std::vector<GameObject*> riderEffects;  // sparks, smoke and the skid trail, following the bike
};

// Builds the level into the running engine.
Level buildLevel() {
    RenderSettings::setSky(RenderSettings::sunsetSky());
    RenderSettings::setFog({FogMode::Linear, {0.9f, 0.7f, 0.55f, 1}, 40, 250});
    auto asphalt = Texture::create("asphalt", ProceduralTexture::noise(128, {0.3f, 0.3f, 0.32f, 1}, 0.3f, 7));
    auto hazard = Texture::create("hazard", ProceduralTexture::stripes(64, 4, Color::yellow(), Color::black(), true));
    std::shared_ptr<Material> looks[10];
    for (int i = 0; i < 10; ++i) {
        looks[i] = Material::create("look" + std::to_string(i), {0.3f + 0.07f * i, 0.5f, 0.9f - 0.08f * i, 1});
    }
    looks[0]->texture = asphalt;
    looks[0]->textureScale = {8, 1};
    looks[1]->texture = hazard;
    looks[2]->emission = {0.4f, 0.3f, 0, 1};
    looks[9] = Material::transparent("tube glass", {0.7f, 0.9f, 1, 0.35f});
    looks[9]->doubleSided = true;
    std::shared_ptr<Mesh> shapes[] = {
        Mesh::create("track", MeshBuilder::box({2, 1, 6})),
        Mesh::create("ramp", MeshBuilder::extrude({{0, 0}, {4, 0}, {4, 1.2f}, {3.5f, 1.2f}}, 4)),
        Mesh::create("barrel", MeshBuilder::cylinder(0.5f, 1.2f, 20)),
        Mesh::create("ball", MeshBuilder::sphere(0.8f, 20, 14)),
        Mesh::create("ring", MeshBuilder::torus(2, 0.3f, 32, 10)),
        Mesh::create("tube", MeshBuilder::cylinder(2, 8, 32, false)),
    };
    // The ride runs along +x: 300 track slabs end to end, props on them, tubes over some stretches.
    for (int i = 0; i < kMeshes; ++i) {
        const int kind = i < 300 ? 0 : i < 360 ? 1 : i < 420 ? 2 : i < 460 ? 3 : i < 480 ? 4 : 5;
        const int slot = kind == 0 ? i : (i * 37) % 300;  // props spread along the whole track
        const float x = kTrackLength * static_cast<float>(slot) / 300.0f;
        const float heights[] = {-0.5f, 0.0f, 0.6f, 0.8f, 2.5f, 2.0f};
        GameObject* go = GameObject::create("piece");
        go->transform().setPosition({x, heights[kind], kind == 0 ? 0.0f : static_cast<float>(slot % 3) - 1});
        if (kind == 5) go->transform().setEulerAngles({0, 0, 90});  // tube axis along the track
        const int look = kind == 5 ? 9 : kind == 0 ? slot % 2 : 2 + i % 7;
        go->addComponent<MeshRenderer>(shapes[kind], looks[look]);
    }
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({40, 30, 0});
    sun->addComponent<Light>();
    GameObject* sparks = GameObject::create("sparks");
    ParticleSettings sparkSettings = ParticleSettings::preset(ParticlePreset::Sparks);
    sparkSettings.rate = 300;
    sparkSettings.maxParticles = 120;
    sparks->addComponent<ParticleSystem>(sparkSettings);
    ParticleSettings smoke = ParticleSettings::preset(ParticlePreset::Smoke);
    smoke.rate = 60;
    smoke.maxParticles = 80;
    GameObject::create("smoke")->addComponent<ParticleSystem>(smoke);
    GameObject* lake = GameObject::create("lake");
    lake->transform().setPosition({300, -3, 25});
    Water* water = lake->addComponent<Water>();
    water->width = 600;
    water->depth = 60;
    GameObject* wheel = GameObject::create("wheel");
    TrailRenderer* trail = wheel->addComponent<TrailRenderer>();
    trail->material = Material::create("skid", {0.1f, 0.1f, 0.1f, 0.8f});
    trail->alignment = TrailAlignment::Ground;
    GameObject* camera = GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    Camera* view = camera->addComponent<Camera>();
    view->fieldOfView = 60;
    view->farClipPlane = 300;  // metres: past the fog's end nothing but fog colour would show
    return {camera, {sparks, GameObject::find("smoke"), wheel}};
}

// Rides the camera (and the bike's sparks, smoke and skid trail) along the level, side-on, so
// culling, the shadow box and the effects move as in play.
void followTrack(const Level& level, int frame) {
    const float x = static_cast<float>(frame % 1000) * 0.5f;
    level.camera->transform().setPosition({x - 4, 3, -11});
    level.camera->transform().lookAt({x + 4, 1, 0});
    for (GameObject* effect : level.riderEffects) effect->transform().setPosition({x, 0.1f, 0});
}

// One engine and one level for every benchmark (the engine is one per process). The GL
// renderer draws it when Xvfb is there; a null renderer gathers it for the CPU-only cases.
struct SharedLevel {
    test::XvfbSession xvfb;
    std::unique_ptr<EngineHost> host;        // in a window with GL when Xvfb is there
    Engine* engine = nullptr;
    RenderSystem* system = nullptr;          // the host's GL one, or nullptr
    std::unique_ptr<RenderSystem> gatherer;  // null backend outside the engine, only asked to build frames
    Level scene;
    std::unique_ptr<FontAtlas> font;
    std::string glError;

    // 30 widgets of a riding screen drawn straight into the 2D batch: ride buttons, a pause
    // button, coin and timer texts with outlines, a progress slider, a radial nitro gauge.
    void drawHud(Batch2D& b, int w, int h) const {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        b.setSolidTexture(font.get());  // shapes and text in one draw call
        for (int i = 0; i < 6; ++i) {  // ride buttons: rounded plate, label (12 widgets)
            const Rect2D r{i < 3 ? 30.0f + i * 130 : fw - 160 - (i - 3) * 130.0f, fh - 140, 110, 110};
            b.fillRoundedRect(r, 24, {0, 0, 0, 0.45f});
            b.drawTextInRect(*font, i % 2 ? "GO" : "<<", r, 36, Color::white(), TextAlign::Center);
        }
        for (int i = 0; i < 8; ++i) {  // star and coin icons (8)
            b.fillCircle({fw - 40 - i * 36.0f, 40}, 14, {1, 0.85f, 0.1f, 1});
        }
        b.drawTextOutlined(*font, "Coins 1250", {20, 16}, 30, Color::white(), Color::black(), 2);  // (1)
        b.drawTextOutlined(*font, "01:23.45", {fw / 2 - 70, 16}, 34, Color::white(), Color::black(), 2);  // (1)
        const Rect2D track{fw / 2 - 200, 70, 400, 14};  // progress slider: track, fill, handle (3)
        b.fillRoundedRect(track, 7, {1, 1, 1, 0.3f});
        b.fillRoundedRect({track.x, track.y, track.width * 0.4f, track.height}, 7, {0.2f, 0.9f, 0.3f, 1});
        b.fillCircle({track.x + track.width * 0.4f, track.y + 7}, 11, Color::white());
        b.fillPie({fw - 80, fh - 220}, 40, 0.65f, {0.2f, 0.6f, 1, 0.9f});  // nitro gauge (1)
        b.fillRoundedRect({fw - 70, 80, 50, 50}, 10, {0, 0, 0, 0.45f});  // pause button (2)
        b.drawTextInRect(*font, "II", {fw - 70, 80, 50, 50}, 28, Color::white(), TextAlign::Center);
        b.fillRectGradient({0, 0, fw, 8}, {0, 0, 0, 0.5f}, {0, 0, 0, 0});  // top shade (1)
        b.drawText(*font, "Flips x2", {20, 60}, 24, {1, 1, 0.6f, 1});  // (1)
    }

    SharedLevel() {
        Log::setEcho(false);
        EngineHostOptions options{.input = false, .ui = false, .audio = false};
        if (xvfb.running()) {
            options.window = {"bench", kWidth, kHeight, false, false, false, false};
            host = EngineHost::windowed(options, glError);
        } else {
            glError = xvfb.skipReason();
        }
        if (!host) {
            options.render = false;
            host = std::make_unique<EngineHost>(options);
        }
        engine = &host->engine();
        gatherer = std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(), kWidth, kHeight);
        if (host->isWindowed()) {
            system = host->render();
            if (std::string(system->backend().name()) != "gl") glError = "no GL backend";
        }
        scene = buildLevel();
        font = FontAtlas::loadOrBuiltIn(FontAtlas::kDefaultFontPath, 32);
        for (RenderSystem* r : {system, gatherer.get()}) {
            if (r) r->addOverlay([this](Batch2D& b, int w, int h) { drawHud(b, w, h); });
        }
        for (int i = 0; i < 30; ++i) {  // uploads and particles settle first
            followTrack(scene, 40 + i);
            // BENCH_SHOT=file.png saves the scene as measured, to see what the numbers are about.
            if (system && i == 29 && std::getenv("BENCH_SHOT")) system->requestScreenshot(std::getenv("BENCH_SHOT"));
            engine->tick(1.0f / 60);
        }
    }
    ~SharedLevel() {
        gatherer.reset();
        host.reset();  // the scene, then the GL objects, then the window and its context
    }
};

SharedLevel& level() {
    static SharedLevel shared;
    return shared;
}

// CPU seconds of every thread of the process so far (llvmpipe renders on worker threads).
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// One whole frame, finished on the GPU and swapped: 1 / this time is the frame rate.
void BM_LevelFrameLlvmpipe(benchmark::State& state) {
    SharedLevel& level = engine::level();
    if (!level.system || !level.glError.empty()) {
        state.SkipWithError(level.glError.c_str());
        return;
    }
    int frame = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        followTrack(level.scene, frame++);
        level.engine->tick(1.0f / 60);
        level.system->backend().finish();
    }
    // All threads' CPU per frame: steadier than wall time on a shared machine.
    state.counters["allThreadsCpuMs"] = (processCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(frame);
    const RenderStats& s = level.system->backend().stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["culled"] = s.itemsCulled;
    state.counters["particles"] = s.particles;
}
BENCHMARK(BM_LevelFrameLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// CPU time of the main thread to gather the scene and issue every GL call of one frame.
// With Mesa's driver thread (on by default, WindowDesc::driverThread) the driver's own work
// runs beside it; mesa_glthread=false in the environment puts that back on this thread.
void BM_LevelSubmitCpu(benchmark::State& state) {
    SharedLevel& level = engine::level();
    if (!level.system || !level.glError.empty()) {
        state.SkipWithError(level.glError.c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        followTrack(level.scene, frame++);
        const RenderFrame& f = level.system->buildFrame();
        level.system->backend().drawFrame(f);
        state.PauseTiming();
        level.system->backend().finish();  // the GPU's share is the other benchmark's
        state.ResumeTiming();
    }
}
// A fixed count: with the driver on its own thread the main thread's share is so small that
// a CPU-time minimum would take minutes of frames to reach.
BENCHMARK(BM_LevelSubmitCpu)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The engine-side share alone: gathering the frame from the components (no GL).
void BM_LevelGatherOnly(benchmark::State& state) {
    SharedLevel& level = engine::level();
    int frame = 0;
    for (auto _ : state) {
        followTrack(level.scene, frame++);
        benchmark::DoNotOptimize(level.gatherer->buildFrame().items.size());
    }
}
BENCHMARK(BM_LevelGatherOnly)->Unit(benchmark::kMicrosecond);

// Our whole CPU share of a frame before the driver: gathering plus culling, grouping and
// instance data for the camera and the shadow box (what the GL backend then uploads in one go).
void BM_LevelGatherAndBatch(benchmark::State& state) {
    SharedLevel& level = engine::level();
    DrawBatcher batcher;
    int frame = 0;
    for (auto _ : state) {
        followTrack(level.scene, frame++);
        const RenderFrame& f = level.gatherer->buildFrame();
        const Matrix4x4 viewProj = f.camera.projection * f.camera.view;
        // A 60 m shadow box around the camera, as the GL backend makes it.
        const Matrix4x4 light = Matrix4x4::ortho(-30, 30, -30, 30, 0.1f, 120) *
                                Matrix4x4::lookAt(f.camera.position + Vector3{0, 60, 0}, f.camera.position, Vector3::forward());
        // 720 lines on screen and a 1024-texel shadow map, as the frame benchmarks draw.
        const DetailScale detail{std::fabs(f.camera.projection(1, 1)) * 360.0f, 1024 / 60.0f};
        batcher.build(f, viewProj, &light, detail);
        benchmark::DoNotOptimize(batcher.instances().size());
    }
    state.counters["groups"] = static_cast<double>(batcher.opaque().size() + batcher.transparent().size());
    state.counters["casters"] = static_cast<double>(batcher.shadowCasters().size());
}
BENCHMARK(BM_LevelGatherAndBatch)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine
