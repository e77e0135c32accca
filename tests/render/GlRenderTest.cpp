// Real GL frames under Xvfb (Mesa llvmpipe) and on SDL's offscreen driver:
// draw a small scene, read it back through a PNG file, check the pixels.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Water.h"
#include "platform/render/Batch2D.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlShader.h"
#include "tests/render/XvfbSession.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <chrono>
#include <cstdlib>
#include <thread>
#include <functional>
#include <filesystem>
#include <cstdio>
#include <unistd.h>

namespace engine {
namespace {

// Renders small frames through the real GL backend and compares pixels read back with what the
// scene must show. Most tests fill a RenderFrame by hand, call drawFrame and then readPixels, and
// probe the image at spots found by projecting world points with that frame's own camera. The
// fixture opens a window before the backend, because GL objects need its context, and lets them go
// in the opposite order. Tests of the whole engine swap that pair for an engine host with a window
// of its own, and the last two suites manage their own environment and windows.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

Rgba8 at(const Image& image, int x, int y) { return image.pixel(x, y); }

// The screenshot pixel (top-left origin) where a world point lands.
Rgba8 seen(const Image& image, const RenderFrame& frame, const Vector3& world) {
    // Projects with the matrices the frame was drawn with, so probes follow any change to the
    // camera. Depth is not looked at: a point hidden behind something yields the pixel of whatever
    // covers it, so probes must be chosen on visible surfaces.
    const Vector3 ndc = (frame.camera.projection * frame.camera.view).multiplyPoint(world);
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(image.width()));
    // Normalised y points up and image rows count down, hence the flip: in a 240 pixel high image,
    // y = 1 gives row 0 and y = 0 gives row 120.
    const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(image.height()));
    // An off-screen probe is a mistake in the test's scene: it fails with the point's coordinates
    // instead of reading outside the image.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        ADD_FAILURE() << "probe (" << world.x << ", " << world.y << ", " << world.z << ") is off screen";
        return {};
    }
    return image.pixel(x, y);
}

// Writes the frame to PNG and loads it back: the pixels checked are the file's.
Image throughPng(const Image& frame) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::string path = (std::filesystem::temp_directory_path() / ("flipline_render_" + std::to_string(getpid()) + ".png")).string();
    std::string error;
    EXPECT_TRUE(frame.writePng(path, error)) << error;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for four channels whatever the file stores, which is what the copy of w
    // * h * 4 bytes below counts on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    std::filesystem::remove(path);
    // An unreadable file gives an empty image, which the caller's size checks then report.
    if (!data) return {};
    Image loaded(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, loaded.data());
    stbi_image_free(data);
    return loaded;
}

// The frame keeps pointers to the meshes and materials passed in, so the caller must keep them
// alive until it has drawn.
RenderFrame testScene(const Mesh& box, const Mesh& ground, const Material& red, const Material& grey) {
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    const Vector3 eye{0, 2, -6};
    frame.camera.view = Matrix4x4::lookAt(eye, {0, 0, 0});
    frame.camera.projection = Matrix4x4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
    frame.camera.position = eye;
    frame.camera.forward = (Vector3{0, 0, 0} - eye).normalized();
    frame.lighting.lightDirection = {0.0f, -1.0f, -0.6f};  // down and toward the camera: the shadow falls in front
    frame.lighting.shadowStrength = 1;
    frame.lighting.ambient = {0.2f, 0.2f, 0.2f, 1};
    frame.lighting.sky.kind = SkyKind::Gradient;
    // Top and horizon share one colour, so a sky probe need not care how high it lies.
    frame.lighting.sky.top = frame.lighting.sky.horizon = {0.1f, 0.2f, 0.9f, 1};
    // The unit box is raised by half its height to stand on the ground: its top is at y = 1 and
    // its near face at z = -0.5, where the probes expect them.
    frame.items.push_back({&box, &red, Matrix4x4::translate({0, 0.5f, 0})});
    frame.items.push_back({&ground, &grey, Matrix4x4::identity()});
    return frame;
}

// Gives each test a fresh window and backend on an Xvfb screen. Without Xvfb the tests are
// skipped, not failed.
class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Log::setEcho(false); }

    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.skipReason();
        // TearDown searches the whole log, so messages left by an earlier test must go first.
        Log::clear();
        // A driver forced by the environment would keep SDL from choosing x11 on the Xvfb screen.
        unsetenv("SDL_VIDEODRIVER");
        std::string error;
        window_ = Window::open({"test", kWidth, kHeight, false, false, false, true}, error);
        ASSERT_TRUE(window_) << error;
        backend_ = GlRenderBackend::create(error);
        ASSERT_TRUE(backend_) << error;
    }

    // Applies to each test of the fixture, so one that causes a GL error on purpose has to clear
    // the log before it ends.
    void TearDown() override { EXPECT_FALSE(Log::contains("GL error")) << "every frame should be free of GL errors"; }

    /// The engine in a window of the test size, as the game makes it (the fixture's own window closed first).
    std::unique_ptr<EngineHost> windowedHost(RenderSystem::BackendFactory factory = nullptr) {
        // The backend goes first, while the context its GL objects live in still exists.
        backend_.reset();
        window_.reset();
        EngineHostOptions options{.input = false, .ui = false, .audio = false};
        options.window = {"test", kWidth, kHeight, false, false, false, true};
        options.renderBackend = factory;
        std::string error;
        std::unique_ptr<EngineHost> host = EngineHost::windowed(options, error);
        EXPECT_TRUE(host) << error;
        return host;
    }

    // Members are destroyed in reverse order: backend, then window, then the X server they depend
    // on. Keep this order.
    test::XvfbSession xvfb_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderBackend> backend_;
};

TEST_F(GlRenderTest, LitBoxShadowQuadAndTextLandWhereTheyMust) {
    ASSERT_FALSE(window_->isOffscreenDriver()) << "Xvfb should give the x11 driver";
    auto box = Mesh::create("box", MeshBuilder::box());
    auto ground = Mesh::create("ground", MeshBuilder::plane(20, 20));
    auto red = Material::create("red", Color::red());
    auto grey = Material::create("grey", {0.8f, 0.8f, 0.8f, 1});
    RenderFrame frame = testScene(*box, *ground, *red, *grey);

    auto font = FontAtlas::loadOrBuiltIn(FontAtlas::kDefaultFontPath, 32);
    Batch2D overlay;
    overlay.fillRect({10, 10, 60, 30}, Color::green());
    overlay.drawText(*font, "MMMM", {200, 190}, 32, Color::white());
    // The frame holds only a pointer, so the overlay has to outlive drawFrame.
    frame.overlay = &overlay;

    backend_->drawFrame(frame);
    Image shot;
    std::string error;
    ASSERT_TRUE(backend_->readPixels(shot, error)) << error;
    shot = throughPng(shot);
    // Set this variable to a path to keep the picture for a look by eye; a failed write does not
    // fail the test.
    if (const char* keep = std::getenv("FLIPLINE_KEEP_SHOT")) {
        std::string ignored;
        shot.writePng(keep, ignored);
    }
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    // Sunlight comes from above and behind the box: its top is lit, the face toward the camera gets ambient only.
    const Rgba8 boxTop = seen(shot, frame, {0, 1, 0});
    EXPECT_GT(boxTop.r, 200) << "the sunlit top should be bright red";
    EXPECT_LT(boxTop.g, 30);
    // The light travels toward -z, the way this face points, so no sunlight reaches it and its red
    // is ambient alone: 0.2 * 255 = 51, give or take 12.
    const Rgba8 boxFront = seen(shot, frame, {0, 0.5f, -0.5f});
    EXPECT_NEAR(boxFront.r, 0.2 * 255, 12) << "the face away from the sun shows the ambient light alone";
    const Rgba8 sky = at(shot, kWidth / 2, 5);
    EXPECT_GT(sky.b, 150) << "the sky gradient should fill the top";
    EXPECT_LT(sky.r, 80);
    // The centre of the rectangle: 10 + 60 / 2 across and 10 + 30 / 2 down.
    const Rgba8 quad = at(shot, 40, 25);
    EXPECT_EQ(quad.g, 255) << "the 2D quad should cover its rectangle";
    EXPECT_EQ(quad.r, 0);

    // The shadow: ground right in front of the box is darker than ground off to the side.
    const Rgba8 shadowed = seen(shot, frame, {0, 0, -0.8f});
    const Rgba8 sunlit = seen(shot, frame, {2.5f, 0, -0.8f});
    EXPECT_LT(shadowed.r + 40, sunlit.r) << "ground under the box should be in its shadow";

    // Counts near-white pixels in the area the four letters should cover, rather than comparing
    // shapes, so the test holds for the built-in font as well as the loaded one.
    int textPixels = 0;
    for (int y = 190; y < 230; ++y)
        for (int x = 200; x < 310; ++x)
            if (at(shot, x, y).r > 200 && at(shot, x, y).g > 200 && at(shot, x, y).b > 200) ++textPixels;
    EXPECT_GT(textPixels, 150) << "the text should leave white pixels in its box";
    EXPECT_GT(backend_->stats().drawCalls, 3);
}

// Looks without a picture are drawn by a program that reads none: a white picture on the same
// looks must give the very same pixels, in sunlight, in the box's shadow and in the fog.
TEST_F(GlRenderTest, ALookWithoutAPictureDrawsAsTheSameLookWithAWhiteOne) {
    auto box = Mesh::create("box", MeshBuilder::box());
    auto ground = Mesh::create("ground", MeshBuilder::plane(20, 20));
    // Makes new materials on each call, so the picture set in the second run cannot affect the
    // first.
    auto shot = [&](bool pictures) {
        auto red = Material::create("red", Color::red());
        auto grey = Material::create("grey", {0.8f, 0.8f, 0.8f, 1});
        // Highlights and glow are switched on so that both programs have to agree on those terms
        // too.
        grey->specular = 0.6f;
        red->emission = {0.1f, 0, 0, 1};
        if (pictures) {
            auto white = Texture::create("white", Image(2, 2, {255, 255, 255, 255}));
            red->texture = white;
            grey->texture = white;
        }
        RenderFrame frame = testScene(*box, *ground, *red, *grey);
        // The box is about 6.3 m from the eye, inside the 4 to 14 m fog range, so fog is mixed
        // into the pixels compared.
        frame.lighting.fog = {FogMode::Linear, {0.7f, 0.7f, 0.8f, 1}, 4, 14};
        backend_->drawFrame(frame);
        Image image;
        std::string error;
        EXPECT_TRUE(backend_->readPixels(image, error)) << error;
        return image;
    };
    const Image plain = shot(false);
    const Image white = shot(true);
    ASSERT_EQ(plain.width(), white.width());
    ASSERT_EQ(plain.height(), white.height());
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const Rgba8 a = plain.pixel(x, y), b = white.pixel(x, y);
            // Exact equality, with no tolerance: multiplying by a white texel of 1.0 must change
            // nothing.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0) << "of " << plain.width() * plain.height() << " pixels";
}

TEST_F(GlRenderTest, BrokenShaderIsRefusedWithItsNameAndTheDriverMessage) {
    std::string error;
    // The vertex stage is valid, so the message has to blame the fragment stage. The undeclared
    // name can reach the error text only through the driver's own message.
    auto shader = GlShader::compile("skid decal", "#version 330 core\nvoid main() { gl_Position = vec4(1); }\n",
                                    "#version 330 core\nout vec4 c; void main() { c = undefinedThing; }\n", error);
    EXPECT_FALSE(shader);
    EXPECT_NE(error.find("shader 'skid decal' (fragment) does not compile"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

// The driver is asked for errors now and then, not every frame (each ask waits for its
// thread): an error made mid-frame must still reach the log once the renderer waits.
TEST_F(GlRenderTest, GlErrorsAreReportedWhenTheRendererNextWaitsForTheDriver) {
    auto box = Mesh::create("box", MeshBuilder::box());
    auto ground = Mesh::create("ground", MeshBuilder::plane(20, 20));
    auto red = Material::create("red", Color::red());
    auto grey = Material::create("grey", {0.8f, 0.8f, 0.8f, 1});
    const RenderFrame frame = testScene(*box, *ground, *red, *grey);
    // A clean first frame makes the faulty one number 2, the number the log line must carry.
    backend_->drawFrame(frame);
    glEnable(0xFFFF);  // no such capability: GL_INVALID_ENUM
    backend_->drawFrame(frame);
    // This is the wait at which the pending error is collected; the expectation below relies on
    // it.
    backend_->finish();
    EXPECT_TRUE(Log::contains("renderer: GL error 0x500 by frame 2")) << "the error was lost";
    // Removes the error provoked here, which TearDown would otherwise count as a failure.
    Log::clear();
}

TEST_F(GlRenderTest, SceneComponentsDrawnByTheRenderSystemReachThePngFile) {
    std::unique_ptr<EngineHost> host = windowedHost();
    ASSERT_TRUE(host);
    Engine& engine = host->engine();
    // These settings are static and outlive an engine host, so values left by other tests are
    // cleared before this scene sets its own.
    RenderSettings::reset();
    RenderSettings::setSky({SkyKind::SolidColor});
    RenderSystem& system = *host->render();
    GameObject* camera = GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<Camera>()->backgroundColor = Color::black();
    camera->getComponent<Camera>()->clearFlags = CameraClear::SolidColor;
    camera->transform().setPosition({0, 1, -5});
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({50, 0, 0});  // down and away from the camera
    sun->addComponent<Light>()->shadows = false;

    auto box = Mesh::create("box", MeshBuilder::box({1, 1, 1}));
    GameObject* target = GameObject::create("target");
    target->transform().setPosition({-1, 1, 0});
    // Unlit, so the box shows its plain material colour and can be compared exactly with 255, 0,
    // 0.
    target->addComponent<MeshRenderer>(box, Material::create("red", Color::red()))->material()->unlit = true;
    // A see-through tube half over the box's right edge.
    GameObject* tube = GameObject::create("tube");
    tube->transform().setPosition({-0.5f, 1, -1});
    auto glass = Material::transparent("glass", {1, 1, 1, 0.5f});
    glass->unlit = true;
    // The tube has no caps and both sides of its wall are drawn. Half-transparent white over pure
    // red lifts green from 0 to about 128 for one wall and about 191 for two, so the limit of 100
    // below holds either way.
    glass->doubleSided = true;
    tube->addComponent<MeshRenderer>(Mesh::create("tube", MeshBuilder::cylinder(0.3f, 3, 24, false)), glass);
    GameObject* lake = GameObject::create("lake");
    lake->transform().setPosition({0, 0, 0});
    Water* water = lake->addComponent<Water>();
    water->setLook(WaterLook::Simple);
    water->shallow = {0, 0.4f, 1, 1};

    const std::string path = (std::filesystem::temp_directory_path() / ("flipline_scene_" + std::to_string(getpid()) + ".png")).string();
    // Asked for before the tick, because the picture is taken while that frame is drawn.
    system.requestScreenshot(path);
    engine.tick(1.0f / 60);
    ASSERT_TRUE(system.screenshotDone());
    ASSERT_EQ(system.lastScreenshotError(), "");
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(data) << "the screenshot file should be a PNG";
    Image shot(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, shot.data());
    stbi_image_free(data);
    // Has to come before the file is removed. Overwriting lets repeated runs use the same path.
    if (const char* keep = std::getenv("FLIPLINE_KEEP_SHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
    ASSERT_EQ(w, host->window()->drawableWidth());

    // The frame the render system itself built, so the probes use the camera as the components set
    // it up.
    RenderFrame view = system.lastFrame();
    const Rgba8 solid = seen(shot, view, {-1.3f, 1, -0.5f});     // box face, outside the tube
    const Rgba8 throughTube = seen(shot, view, {-0.5f, 1.3f, -1.3f});  // box seen through the glass
    const Rgba8 lakeFar = seen(shot, view, {3, 0, 8});
    EXPECT_EQ(solid, (Rgba8{255, 0, 0, 255}));
    EXPECT_GT(throughTube.r, 200) << "the box still shows through the tube";
    EXPECT_GT(throughTube.g, 100) << "and the white glass lightens it";
    EXPECT_GT(lakeFar.b, 100) << "the simple water's blue, lit";
    EXPECT_LT(lakeFar.r, 40);
}

TEST_F(GlRenderTest, SkiesSwitchAndParticlesAndTrailsShow) {
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    const Vector3 eye{0, 0, 0};
    // The eye sits at the origin, so a world point also gives the direction from the eye, which is
    // all that matters for a sky.
    frame.camera.view = Matrix4x4::lookAt(eye, {0, 0, 10});
    frame.camera.projection = Matrix4x4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
    frame.camera.forward = {0, 0, 1};
    frame.lighting.shadows = false;
    frame.lighting.lightDirection = {0, -0.2f, -1};  // the sun straight ahead, a little up

    struct Case {
        SkySettings sky;
        Vector3 probe;  // a world point in the direction looked at
        std::function<bool(Rgba8)> expected;
        const char* name;
    };
    SkySettings sunny;
    sunny.kind = SkyKind::Sunny;
    sunny.sunSize = 0.1f;
    // The sunny probe (0, 2, 10) is the light direction (0, -0.2, -1) reversed and scaled by 10,
    // so it looks straight at the sun. The gradient probes look about 22 degrees up and down,
    // inside the 30 degrees the view reaches.
    const Case cases[] = {
        {{SkyKind::Gradient, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}, {0, 4, 10},
         [](Rgba8 p) { return p.b > 120 && p.g > 60 && p.r < 40; }, "gradient: between horizon and top above"},
        {{SkyKind::Gradient, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}, {0, -4, 10},
         [](Rgba8 p) { return p.r > 120 && p.b < 40; }, "gradient: the bottom colour below"},
        {sunny, {0, 2, 10}, [](Rgba8 p) { return p.r > 240 && p.g > 240; }, "sunny: the sun disc where the light comes from"},
        {RenderSettings::nightSky(), {3, 4, 10}, [](Rgba8 p) { return p.r < 50 && p.b < 80; }, "night: dark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.lighting.sky = c.sky;
        backend_->drawFrame(frame);
        Image shot;
        std::string error;
        ASSERT_TRUE(backend_->readPixels(shot, error)) << error;
        const Rgba8 p = seen(shot, frame, c.probe);
        EXPECT_TRUE(c.expected(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }

    // A confetti square and a glowing trail in front of a black background.
    frame.lighting.sky.kind = SkyKind::SolidColor;
    frame.camera.clearColor = Color::black();
    ParticleBatch confetti;
    confetti.blend = BlendMode::Transparent;
    confetti.shape = ParticleShape::Square;
    // A square of side 1.5 reaches 0.75 from its centre to a side and about 1.06 to a corner.
    // Turned by 45 degrees it covers the point 0.9 above the centre, but no longer the one 0.65
    // across and 0.65 up, which an unturned square would cover.
    confetti.particles.push_back({{-2, 0, 10}, 1.5f, Color::green(), 45});
    frame.particles.push_back(confetti);
    MeshData ribbon;
    for (float x : {1.0f, 3.0f}) {
        for (float y : {-0.5f, 0.5f}) {
            ribbon.positions.push_back({x, y, 10});
            ribbon.normals.push_back({0, 0, -1});
            ribbon.uvs.push_back({0, 0});
            ribbon.colors.push_back({1, 0.5f, 0, 1});
        }
    }
    // Vertices come in pairs, bottom then top, for x = 1 and then x = 3; the two triangles share
    // the diagonal from 0 to 3.
    ribbon.indices = {0, 1, 3, 0, 3, 2};
    const auto skid = Material::create("streak", Color::white());
    // Only the address of the ribbon is stored, so it must stay unchanged and alive until the
    // frame is drawn.
    frame.dynamics.push_back({&ribbon, skid.get()});
    backend_->drawFrame(frame);
    Image shot;
    std::string error;
    ASSERT_TRUE(backend_->readPixels(shot, error)) << error;
    EXPECT_EQ(seen(shot, frame, {-2, 0, 10}), (Rgba8{0, 255, 0, 255})) << "the confetti square";
    EXPECT_EQ(seen(shot, frame, {-2, 0.9f, 10}), (Rgba8{0, 255, 0, 255})) << "turned 45 degrees, a corner points up";
    EXPECT_EQ(seen(shot, frame, {-1.35f, 0.65f, 10}), (Rgba8{0, 0, 0, 255})) << "and its unturned corner is gone";
    EXPECT_EQ(seen(shot, frame, {2, 0, 10}), (Rgba8{255, 128, 0, 255})) << "the trail's vertex colour";
    EXPECT_EQ(seen(shot, frame, {0, 2, 10}), (Rgba8{0, 0, 0, 255})) << "nothing elsewhere";
}

TEST_F(GlRenderTest, DetailedWaterMovesWithTimeSimpleWaterStaysStill) {
    // Split into 40 by 40 cells so that there are vertices inside the surface for waves to move.
    auto grid = Mesh::create("lake", MeshBuilder::plane(40, 40, 40, 40));
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    const Vector3 eye{0, 3, -10};
    frame.camera.view = Matrix4x4::lookAt(eye, {0, 0, 5});
    frame.camera.projection = Matrix4x4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
    frame.camera.position = eye;
    frame.lighting.shadows = false;
    frame.lighting.lightDirection = {0, -0.5f, 1};  // the sun ahead: glints on the waves
    // Draws one scene twice with nothing but the time changed, so any differing pixel comes from
    // the water's movement.
    auto changedPixels = [&](WaterLook look) {
        WaterItem water;
        water.mesh = grid.get();
        water.look = look;
        water.waveHeight = 0.4f;
        frame.water = {water};
        Image before, after;
        std::string error;
        frame.time = 0;
        backend_->drawFrame(frame);
        EXPECT_TRUE(backend_->readPixels(before, error)) << error;
        frame.time = 0.7f;  // seconds
        backend_->drawFrame(frame);
        EXPECT_TRUE(backend_->readPixels(after, error)) << error;
        int changed = 0;
        // Rows from the middle down look at the lake at or before z = 5, well within its 20 m
        // reach; the upper rows contain sky, which would not change.
        for (int y = kHeight / 2; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) changed += !(before.pixel(x, y) == after.pixel(x, y));
        return changed;
    };
    // The limit is 320 * 240 / 20 = 3840 pixels, a tenth of the half compared.
    EXPECT_GT(changedPixels(WaterLook::Detailed), kWidth * kHeight / 20) << "waves roll on between frames";
    EXPECT_EQ(changedPixels(WaterLook::Simple), 0) << "the simple look is flat and still";
}

TEST_F(GlRenderTest, FullscreenToggleFillsTheScreen) {
    std::string error;
    backend_.reset();  // GL objects go while their context still exists
    window_.reset();
    window_ = Window::open({"shown", kWidth, kHeight, true, false, false, false}, error);  // X applies fullscreen to mapped windows only
    ASSERT_TRUE(window_) << error;
    ASSERT_FALSE(window_->isOffscreenDriver()) << "the reopened window lost the X server";
    // The X server answers asynchronously: let its events arrive.
    auto settle = [&](int width) {
        for (int i = 0; i < 500 && window_->drawableWidth() != width; ++i) {  // up to 5 s on a busy machine
            window_->pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    ASSERT_FALSE(window_->isFullscreen());
    window_->toggleFullscreen();
    settle(1280);
    EXPECT_TRUE(window_->isFullscreen());
    EXPECT_EQ(window_->drawableWidth(), 1280) << "Xvfb's screen is 1280x720";
    EXPECT_EQ(window_->drawableHeight(), 720);
    EXPECT_EQ(window_->windowedWidth(), kWidth) << "the size a later run opens at is the window's, not the screen's";
    EXPECT_EQ(window_->windowedHeight(), kHeight);
    window_->toggleFullscreen();
    EXPECT_FALSE(window_->isFullscreen());
    // Back to the old size is the window manager's job, and Xvfb runs none: not checked here.
}

TEST_F(GlRenderTest, TexturesShowTheirTopRowAtTheTopOfAMesh) {
    // Four texels over a quad 4 units high make each row one unit: the red one spans y = 1 to 2
    // and holds the probe at 1.8. Nearest filtering keeps blue from mixing in.
    Image picture(4, 4, Image::toRgba8(Color::blue()));
    for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, Image::toRgba8(Color::red()));  // the top row
    auto sign = Material::create("sign", Color::white());
    sign->texture = Texture::create("sign", picture, TextureFilter::Nearest);
    sign->unlit = true;
    auto quad = Mesh::create("quad", MeshBuilder::quad(4, 4));
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.camera.view = Matrix4x4::lookAt({0, 0, -5}, {0, 0, 0});
    frame.camera.projection = Matrix4x4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
    frame.camera.position = {0, 0, -5};
    frame.lighting.shadows = false;
    frame.items.push_back({quad.get(), sign.get(), Matrix4x4::identity()});
    backend_->drawFrame(frame);
    Image shot;
    std::string error;
    ASSERT_TRUE(backend_->readPixels(shot, error)) << error;
    EXPECT_EQ(seen(shot, frame, {0, 1.8f, 0}), (Rgba8{255, 0, 0, 255})) << "the picture's top row at the top";
    EXPECT_EQ(seen(shot, frame, {0, -1.8f, 0}), (Rgba8{0, 0, 255, 255}));
}

TEST_F(GlRenderTest, OverlayClipKeepsDrawingInsideItsRectangle) {
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    // With no camera there is only the clear colour and the overlay, so the pixels below can be
    // exact.
    frame.hasCamera = false;
    frame.camera.clearColor = Color::black();
    Batch2D overlay;
    overlay.pushClip({0, 0, kWidth / 2.0f, 60});  // top-left strip (y down)
    // Asks for the whole screen, so whatever stays black was held back by the clip.
    overlay.fillRect({0, 0, kWidth, kHeight}, Color::red());
    overlay.popClip();
    overlay.fillRect({kWidth - 20.0f, kHeight - 20.0f, 20, 20}, Color::blue());  // after the clip: anywhere
    frame.overlay = &overlay;
    backend_->drawFrame(frame);
    Image shot;
    std::string error;
    ASSERT_TRUE(backend_->readPixels(shot, error)) << error;
    EXPECT_EQ(shot.pixel(10, 10), (Rgba8{255, 0, 0, 255})) << "inside the clip";
    EXPECT_EQ(shot.pixel(10, kHeight - 10), (Rgba8{0, 0, 0, 255})) << "below it: GL's scissor counts from the bottom";
    EXPECT_EQ(shot.pixel(kWidth - 10, 10), (Rgba8{0, 0, 0, 255})) << "right of it";
    EXPECT_EQ(shot.pixel(kWidth - 10, kHeight - 10), (Rgba8{0, 0, 255, 255})) << "popped: no clip";
}

TEST_F(GlRenderTest, ABackendThatCannotStartLeavesTheGameRunningOnTheNullRenderer) {
    // Plays a backend that fails to start: it gives the reason through error and returns nothing.
    auto refuse = [](std::string& error) -> std::unique_ptr<RenderBackend> {
        error = "shader 'lit' (fragment) does not compile: 0:12(3): error: syntax error";
        return nullptr;
    };
    std::unique_ptr<EngineHost> host = windowedHost(refuse);
    ASSERT_TRUE(host);
    RenderSystem& system = *host->render();
    EXPECT_STREQ(system.backend().name(), "null");
    EXPECT_TRUE(Log::contains("renderer: shader 'lit' (fragment) does not compile"));
    EXPECT_TRUE(Log::contains("the game runs on without drawing"));
    GameObject::create("Camera")->addComponent<Camera>();
    host->engine().tick(1.0f / 60);  // frames still run
    // The null renderer counts frames as well, which shows that the tick got as far as rendering.
    EXPECT_EQ(system.backend().stats().frames, 1);
}

TEST(NoGl33Test, TooOldADriverIsRefusedWithTheVersionItOffers) {
    Log::setEcho(false);
    // The test runs itself again as a child process, and this variable tells the two roles apart.
    // Returning here also keeps the child from starting another child.
    if (std::getenv("FLIPLINE_OLD_DRIVER_CHILD")) {
        // The child run: Mesa pretends to be an old driver, so the 3.3 core context cannot be made.
        std::string error;
        auto window = Window::open({"old driver", 64, 48, false, false, false, true}, error);
        // The brackets let the parent find this message among the test runner's own output.
        std::printf("[[%s]]\n", error.c_str());
        EXPECT_EQ(window, nullptr);
        return;
    }
    test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    // Mesa reads its version override once, when the driver loads: ask a fresh run of this binary.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child drops any forced video driver so that it uses the Xvfb screen, and the filter
    // limits it to this test. Its error stream is joined to the output for the failure message.
    const std::string command = "env -u SDL_VIDEODRIVER FLIPLINE_OLD_DRIVER_CHILD=1 MESA_GL_VERSION_OVERRIDE=3.0 '" +
                                self + "' --gtest_filter=NoGl33Test.* 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_TRUE(child);
    std::string output;
    char buffer[256];
    // Reads to the end before pclose, since a child facing a full pipe would block and never exit.
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), child)) > 0;) output.append(buffer, n);
    const int status = pclose(child);
    // A failed expectation in the child gives it a nonzero exit code, which arrives here.
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[[no OpenGL 3.3 core context"), std::string::npos) << output;
}

TEST(OffscreenDriverTest, DrawsAndReadsBackWithNoDisplay) {
    Log::setEcho(false);
    const char* oldDisplay = std::getenv("DISPLAY");
    // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
    const std::string saved = oldDisplay ? oldDisplay : "";
    // With either display variable left set, SDL could find a desktop and the fallback case would
    // prove nothing.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    struct Case {
        const char* driver;  // SDL_VIDEODRIVER, or nullptr for SDL's own choice
        const char* name;
    };
    const Case cases[] = {
        {"offscreen", "asked for"},
        {nullptr, "SDL falls back to it when there is no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        std::string error;
        auto window = Window::open({"offscreen", 64, 48, false, false, false, true}, error);
        ASSERT_TRUE(window) << error;
        EXPECT_TRUE(window->isOffscreenDriver()) << window->driverName();
        auto backend = GlRenderBackend::create(error);
        ASSERT_TRUE(backend) << error;
        RenderFrame frame;
        frame.width = window->drawableWidth();
        frame.height = window->drawableHeight();
        frame.hasCamera = false;
        frame.camera.clearColor = {1, 0.5f, 0, 1};
        backend->drawFrame(frame);
        Image shot;
        ASSERT_TRUE(backend->readPixels(shot, error)) << error;
        EXPECT_EQ(shot.pixel(10, 10), (Rgba8{255, 128, 0, 255}));
        // Freed explicitly while the window, and with it the GL context, is still open; the window
        // closes as the iteration ends.
        backend.reset();
    }
    unsetenv("SDL_VIDEODRIVER");
    // Put back only if it was set before, so later tests in this process find the display they
    // started with.
    if (oldDisplay) setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace
} // namespace engine
