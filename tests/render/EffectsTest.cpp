// Particles, trails and frustum culling: the CPU halves of the effects.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/render/FramePacer.h"
#include "platform/render/FrustumCuller.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Water.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Steps particles, trails, water tiles, the frustum culler and the frame pacer by hand and checks
// the numbers they hand on for drawing; nothing is rendered. Time comes in as an argument (a step
// length, a sample time, the moment the loop asks), so results do not depend on the machine's
// clock. Tests that build GameObjects use the fixture, which keeps an engine host alive around
// them, while the culler and the pacer need no engine and use plain tests.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    // Must stay declared before engine, which is initialised from it.
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(EffectsTest, PresetBurstsRespectTheCapAndDieAfterTheirLifetime) {
    struct Case {
        ParticlePreset preset;
        int maxParticles;
        int expectedAtStart;
        const char* name;
    };
    // The cap cuts the confetti burst to 50, while the 120 fireworks fit under their cap of 200.
    const Case cases[] = {
        {ParticlePreset::Fireworks, 200, 120, "fireworks burst"},
        {ParticlePreset::Confetti, 50, 50, "confetti capped"},
        {ParticlePreset::Sparks, 200, 0, "sparks stream, no burst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = ParticleSettings::preset(c.preset);
        s.maxParticles = c.maxParticles;
        ParticleSystem* p = GameObject::create(c.name)->addComponent<ParticleSystem>(s);
        EXPECT_EQ(p->particleCount(), c.expectedAtStart);
        // A looping system would go on emitting during the step below, and the final count would
        // not be zero.
        if (s.looping) p->stop();
        p->simulate(s.lifetimeMax + 0.01f);
        EXPECT_EQ(p->particleCount(), 0) << "every particle dies within lifetimeMax";
        // A one-shot system must have stopped by itself by now; looping ones are exempt from this
        // check.
        EXPECT_FALSE(p->isPlaying() && !s.looping);
    }
}

TEST_F(EffectsTest, RateEmitsEvenlyAcrossShortFramesAndGravityPullsDown) {
    ParticleSettings s;
    s.rate = 30;
    // Ten seconds outlast the one second simulated, so no particle dies and the count equals the
    // number emitted.
    s.lifetimeMin = s.lifetimeMax = 10;
    s.speedMin = s.speedMax = 0;
    s.gravity = 10;
    s.shape = EmitShape::Point;
    ParticleSystem* p = GameObject::create("emitter")->addComponent<ParticleSystem>(s);
    // Each step is worth 30 / 60 = 0.5 particle: dropping the fraction would emit none, rounding
    // it up would emit 60.
    for (int i = 0; i < 60; ++i) p->simulate(1.0f / 60);  // fractions of a particle carry over between frames
    EXPECT_EQ(p->particleCount(), 30);
    std::vector<ParticleBatch> batches;
    p->appendTo(batches);
    ASSERT_EQ(batches.size(), 1u);
    // Free fall at 10 for a second is about 5 units, so -1 leaves ample room for the integration
    // method.
    EXPECT_LT(batches[0].particles.front().position.y, -1.0f) << "the oldest has fallen for about a second";
    EXPECT_EQ(batches[0].blend, BlendMode::Additive);
}

TEST_F(EffectsTest, TrailDropsOldPointsAndTapersFromStartToEnd) {
    TrailRenderer* t = GameObject::create("wheel")->addComponent<TrailRenderer>();
    // Points are kept at 0, 0.2 ... 2.0 s. At 2.0 s the limit lies at 0.95 s, which leaves 1.0,
    // 1.2, 1.4, 1.6, 1.8 and 2.0: six points, none of them right on the limit.
    t->time = 1.05f;
    t->startWidth = 0.4f;
    t->endWidth = 0;
    t->minVertexDistance = 0.5f;
    t->alignment = TrailAlignment::Ground;
    for (int i = 0; i <= 20; ++i) t->sample({i * 0.25f, 0, 0}, i * 0.1f);  // 2.5 m/s for 2 s
    // A point every 0.5 m (every other sample); those older than 1.05 s are gone.
    EXPECT_EQ(t->pointCount(), 6u);
    const MeshData& m = t->buildMesh({0, 10, 0}, 2.0f);
    // Two vertices per point, oldest pair first: 0 and 1 are the tail, 10 and 11 the newest end.
    ASSERT_EQ(m.vertexCount(), 12u);
    EXPECT_STREQ(m.validate(), "");
    const float newest = Vector3::distance(m.positions[10], m.positions[11]);
    const float oldest = Vector3::distance(m.positions[0], m.positions[1]);
    EXPECT_NEAR(newest, 0.4f, 1e-4f);
    EXPECT_LT(oldest, 0.1f);
    EXPECT_NEAR(m.positions[10].y, 0, 1e-5f) << "a ground trail lies flat";
    EXPECT_GT(m.colors[10].a, m.colors[0].a);
    t->emitting = false;
    // By 5.0 s even the newest point (2.0 s) has expired, and with emitting off this sample adds
    // none.
    t->sample({6, 0, 0}, 5.0f);
    EXPECT_EQ(t->pointCount(), 0u);
}

TEST_F(EffectsTest, WaterTilesCoverTheSurfaceExactlyAndTheSimpleLookIsOneQuad) {
    GameObject* lake = GameObject::create("lake");
    lake->transform().setPosition({50, -2, 10});
    Water* water = lake->addComponent<Water>();
    water->width = 100;
    water->depth = 30;
    struct Case {
        WaterLook look;
        size_t tiles;
        const char* name;
    };
    const Case cases[] = {{WaterLook::Detailed, 3, "detailed: tiles culled one by one"},
                          {WaterLook::Simple, 1, "simple: one flat quad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        water->setLook(c.look);
        std::vector<WaterItem> items;
        water->appendTo(items);
        ASSERT_EQ(items.size(), c.tiles);
        // Starts inside out, so the first tile sets both corners.
        Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        float area = 0;
        for (const WaterItem& w : items) {
            // A tile's model matrix stretches a unit square centred on the origin over its part of
            // the lake.
            const Vector3 a = w.model.multiplyPoint3x4({-0.5f, 0, -0.5f}), b = w.model.multiplyPoint3x4({0.5f, 0, 0.5f});
            low = Vector3::min(low, a);
            high = Vector3::max(high, b);
            // With the outer corners fixed, a gap makes this sum too small and an overlap makes it
            // too large.
            area += (b.x - a.x) * (b.z - a.z);
            EXPECT_EQ(w.look, c.look);
        }
        EXPECT_EQ(low, (Vector3{0, -2, -5}));
        EXPECT_EQ(high, (Vector3{100, -2, 25}));
        EXPECT_NEAR(area, 100 * 30, 1e-2f) << "no gaps, no overlaps";
    }
}

TEST(FrustumCullerTest, BoxesOutsideTheViewAreCulledOthersKept) {
    const Matrix4x4 viewProj = Matrix4x4::perspective(60, 16.0f / 9, 0.3f, 100) * Matrix4x4::lookAt({0, 0, 0}, {0, 0, 1});
    const FrustumCuller culler(viewProj);
    const Bounds unit = MeshBuilder::box().bounds();
    struct Case {
        Matrix4x4 model;
        bool visible;
        const char* name;
    };
    // At 10 m the view reaches about 10.3 m to each side (10 * tan 30° * 16 / 9), so a unit box at
    // x = 30 is out, while one stretched to 50 m starts at x = 5 and is in.
    const Case cases[] = {
        {Matrix4x4::translate({0, 0, 10}), true, "straight ahead"},
        {Matrix4x4::translate({0, 0, -10}), false, "behind"},
        {Matrix4x4::translate({0, 0, 150}), false, "past the far plane"},
        {Matrix4x4::translate({30, 0, 10}), false, "far to the right"},
        {Matrix4x4::translate({0, 0, 100.4f}), true, "straddling the far plane"},
        {Matrix4x4::trs({30, 0, 10}, Quaternion::identity(), {50, 1, 1}), true, "long track piece reaching in"},
        {Matrix4x4::translate({0, 0, 0}), true, "around the camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(culler.isVisible(unit, c.model), c.visible);
    }
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(FramePacerTest, WaitsKeepTheCapWithoutDriftAndRestartAfterStalls) {
    struct Step {
        double now;   // seconds when the loop asks
        double wait;  // seconds it should wait
        const char* name;
    };
    FramePacer pacer(50);  // 20 ms frames
    // Each call moves the schedule on, so the rows depend on their order. Deadlines run 1.020,
    // 1.040, 1.060: asking at 1.030 waits 0.010. At 1.061 the frame is 1 ms late and the next
    // deadline stays 1.080. At 1.200 that one is long past, so the next becomes 1.220, and asking
    // at 1.210 waits 0.010.
    const Step steps[] = {
        {1.000, 0.000, "first frame starts at once"},
        {1.005, 0.015, "a 5 ms frame waits out the rest of its 20 ms"},
        {1.030, 0.010, "deadlines follow each other, not the last wake-up"},
        {1.061, 0.000, "a frame 1 ms late goes at once and keeps the schedule"},
        {1.200, 0.000, "a long stall restarts pacing from now"},
        {1.210, 0.010, "and the next frame is paced from the restart"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(pacer.secondsToWait(s.now), s.wait, 1e-9);
    }
    // A cap of 0 means no pacing, even for calls 0.1 ms apart.
    FramePacer uncapped(0);
    EXPECT_EQ(uncapped.secondsToWait(5), 0);
    EXPECT_EQ(uncapped.secondsToWait(5.0001), 0);
}

} // namespace
} // namespace engine
