// The engine host: which systems each set-up makes and in what order, a
// teardown that leaves every system in place while objects go, and physics
// components refused by name when no host made the physics system.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "tests/render/XvfbSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Names = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60.0f; // seconds

// The host's list is the engine's: same systems, same order, physics the host's own.
void expectOrder(EngineHost& host, const Names& expected) {
    EXPECT_EQ(host.systemNames(), expected);
    EXPECT_EQ(host.engine().systems(), host.systems()) << "the engine calls the systems in the host's order";
    EXPECT_EQ(PhysicsSystem::existing(), &host.physics());
}

// Writes, from its onDestroy, which systems it could still reach.
class SystemsWitness : public Component {
public:
    explicit SystemsWitness(Names* seen) : seen_(seen) {}
    void onDestroy() override {
        std::string reach;
        if (PhysicsSystem::existing()) reach += "physics ";
        if (Physics::raycast({0, 5, 0}, {0, -1, 0}, 10)) reach += "ray-hit ";
        if (UiSystem::current()) reach += "ui ";
        if (AudioSystem::running()) reach += "audio";
        seen_->push_back(reach);
    }

private:
    Names* seen_;
};

// A bit of everything the systems serve: a floor and a falling ball, a canvas with an
// image, a sounding source, a drawn box, and a witness in both the scene and the kept one.
// The scene's witness comes first, so it goes while the floor is still there to hit; the
// kept one goes after the whole scene.
void populate(Names* seen) {
    GameObject::create("Witness")->addComponent<SystemsWitness>(seen);
    GameObject* floor = GameObject::create("Floor");
    floor->addComponent<BoxCollider>()->setSize({10, 1, 10});
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition({0, 2, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    ball->addComponent<Rigidbody>();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* panel = GameObject::create("Panel", &canvas->transform());
    panel->addComponent<RectLayout>()->sizeDelta = {100, 100};
    panel->addComponent<UiImage>();
    GameObject::create("Music")->addComponent<AudioSource>();
    GameObject::create("Box")->addComponent<MeshRenderer>(Mesh::create("box", MeshBuilder::box()),
                                                          Material::create("grey", Color::gray()));
    GameObject* kept = GameObject::create("KeptWitness");
    kept->addComponent<SystemsWitness>(seen);
    dontDestroyOnLoad(kept);
}

// What the two witnesses saw: the scene's one hit the floor, the kept one found the world empty.
const Names kWitnessed = {"physics ray-hit ui audio", "physics ui audio"};

void expectGoneAfterTeardown() {
    EXPECT_FALSE(Engine::exists());
    EXPECT_EQ(PhysicsSystem::existing(), nullptr);
    EXPECT_EQ(UiSystem::current(), nullptr);
    EXPECT_EQ(AudioSystem::running(), nullptr);
}

TEST(EngineHostTest, HeadlessSetUpsMakeTheirSystemsInTheWrittenOrder) {
    Log::setEcho(false);
    struct Case {
        EngineHostOptions options;
        Names expected;
        const char* renderer; // nullptr: no render system
        const char* name;
    };
    const Case cases[] = {
        {{}, {"physics", "input", "ui", "audio", "render"}, "null", "a headless run"},
        {{.services = true}, {"physics", "input", "ui", "audio", "render", "services"}, "null", "the game's headless run"},
        {EngineHostOptions::bare(), {"physics"}, nullptr, "physics alone"},
        {{.ui = false, .audio = false}, {"physics", "input", "render"}, "null", "input and drawing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHost host(c.options);
        expectOrder(host, c.expected);
        EXPECT_FALSE(host.isWindowed());
        EXPECT_EQ(host.window(), nullptr);
        ASSERT_EQ(host.render() != nullptr, c.renderer != nullptr);
        if (c.renderer) {
            EXPECT_STREQ(host.render()->backend().name(), c.renderer);
        }
        EXPECT_EQ(host.ui() != nullptr, c.options.ui);
        if (c.options.audio) {
            EXPECT_STREQ(AudioSystem::running()->backendName(), "null") << "headless never opens a device";
        }
        host.engine().tick(kFrame);
    }
    expectGoneAfterTeardown();
}

TEST(EngineHostTest, TeardownDestroysObjectsWhileEverySystemStillRuns) {
    Log::setEcho(false);
    Names seen;
    {
        EngineHost host;
        populate(&seen);
        for (int i = 0; i < 30; ++i) host.engine().tick(kFrame);
        ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10)) << "the world holds the floor and the ball";
    }
    EXPECT_EQ(seen, kWitnessed) << "both witnesses, in the scene and the kept one, saw every system while they went";
    expectGoneAfterTeardown();
}

TEST(EngineHostTest, WindowedSetUpAddsTheWindowGlAndSdlInputInTheSameOrder) {
    Log::setEcho(false);
    test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    unsetenv("SDL_VIDEODRIVER");
    Names seen;
    {
        EngineHostOptions options;
        options.window.hidden = true;
        options.allowOffscreen = false; // Xvfb is a display: the x11 driver must be the one picked
        options.audioDevice = false;    // the machine may have no sound card; the mixer runs silent
        std::string error;
        std::unique_ptr<EngineHost> host = EngineHost::windowed(options, error);
        ASSERT_TRUE(host) << error;
        expectOrder(*host, {"physics", "input", "ui", "audio", "render"});
        EXPECT_TRUE(host->isWindowed());
        EXPECT_FALSE(host->isOffscreen());
        EXPECT_STREQ(host->render()->backend().name(), "gl");
        EXPECT_EQ(UiSystem::screenSize().x, float(host->window()->drawableWidth()));
        populate(&seen);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(host->pumpEvents());
            host->engine().tick(kFrame);
        }
        EXPECT_EQ(host->render()->backend().stats().frames, 3);
    }
    EXPECT_EQ(seen, kWitnessed);
    expectGoneAfterTeardown();
}

TEST(EngineHostTest, PhysicsComponentsWithoutAHostAreRefusedByName) {
    Log::setEcho(false);
    Engine engine; // on purpose without its host: nothing here makes the physics system
    struct Case {
        std::function<void()> act;
        std::string message;
        const char* name;
    };
    const Case cases[] = {
        {[] { GameObject::create("Ground")->addComponent<BoxCollider>(); },
         "collider on 'Ground': no physics system runs", "a collider"},
        {[] { GameObject::create("Crate")->addComponent<Rigidbody>(); },
         "rigidbody on 'Crate': no physics system runs", "a body"},
        {[] { GameObject::create("Door")->addComponent<HingeJoint>(); }, "joint on 'Door': no physics system runs",
         "a joint"},
        {[] { Physics::raycast({0, 5, 0}, {0, -1, 0}, 10); }, "Physics::raycast: no physics system runs", "a ray"},
        {[] { Physics::ignoreLayerCollision(8, 9); }, "Physics::ignoreLayerCollision: no physics system runs",
         "a layer switch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        c.act();
        EXPECT_TRUE(Log::contains(c.message)) << "the log should say: " << c.message;
    }
    GameObject* crate = GameObject::find("Crate");
    ASSERT_NE(crate, nullptr);
    for (int i = 0; i < 10; ++i) engine.tick(kFrame);
    EXPECT_EQ(PhysicsSystem::existing(), nullptr) << "nothing made a physics system on the quiet";
    EXPECT_EQ(crate->transform().position().y, 0.0f) << "the refused body never falls";
}

} // namespace
} // namespace engine
