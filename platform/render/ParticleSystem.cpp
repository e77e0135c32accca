/*
 * Simulates a particle effect and hands it to the renderer as one batch. update() moves the live
 * particles, drops the expired ones and then emits new ones by rate and burst; appendTo() turns
 * what is left into draw data without changing it. stop() ends emission only, so particles already
 * in the air finish their lives. A particle is placed through the object's transform once, at
 * birth, and later moves of the object leave it behind.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderFieldCodecs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 0.01745329252f;
uint32_t nextSeed() {
    static uint32_t seed = 12345;
    seed = seed * 1664525u + 1013904223u;
    // The low bit is set because the xorshift in random01() would stay at zero forever from a zero
    // seed. The fixed start gives the same sequence of seeds on every run.
    return seed | 1u;
}
} // namespace

ParticleSettings ParticleSettings::preset(ParticlePreset preset) {
    // Settings a case does not touch keep their defaults. Fireworks and Confetti have rate 0 and
    // do not loop, so their particles come from the one burst in play(); negative gravity makes
    // Smoke rise.
    ParticleSettings s;
    switch (preset) {
    case ParticlePreset::Sparks:
        s.rate = 60; s.lifetimeMin = 0.2f; s.lifetimeMax = 0.5f; s.speedMin = 3; s.speedMax = 7;
        s.sizeMin = 0.03f; s.sizeMax = 0.07f; s.endSize = 0.3f; s.gravity = 9.81f; s.coneAngle = 35;
        s.colors = {{1, 0.85f, 0.4f, 1}, {1, 0.55f, 0.1f, 1}};
        break;
    case ParticlePreset::Smoke:
        s.rate = 15; s.lifetimeMin = 1.5f; s.lifetimeMax = 2.5f; s.speedMin = 0.3f; s.speedMax = 0.8f;
        s.sizeMin = 0.3f; s.sizeMax = 0.5f; s.endSize = 3; s.gravity = -0.4f; s.drag = 0.5f; s.coneAngle = 20;
        s.spinMin = -30; s.spinMax = 30; s.colors = {{0.55f, 0.55f, 0.55f, 0.5f}}; s.blend = BlendMode::Transparent;
        break;
    case ParticlePreset::Fireworks:
        s.looping = false; s.rate = 0; s.burst = 120; s.maxParticles = 200; s.lifetimeMin = 1; s.lifetimeMax = 1.8f;
        s.speedMin = 5; s.speedMax = 9; s.sizeMin = 0.08f; s.sizeMax = 0.14f; s.endSize = 0.4f; s.gravity = 3;
        s.drag = 1.2f; s.shape = EmitShape::Sphere;
        s.colors = {{1, 0.2f, 0.2f, 1}, {0.3f, 1, 0.3f, 1}, {0.3f, 0.5f, 1, 1}, {1, 0.9f, 0.2f, 1}, {1, 0.3f, 1, 1}};
        break;
    case ParticlePreset::Confetti:
        s.looping = false; s.rate = 0; s.burst = 150; s.lifetimeMin = 2.5f; s.lifetimeMax = 4; s.speedMin = 4;
        s.speedMax = 8; s.sizeMin = 0.06f; s.sizeMax = 0.1f; s.endSize = 1; s.endAlpha = 1; s.gravity = 2.5f;
        s.drag = 1.5f; s.spinMin = -360; s.spinMax = 360; s.coneAngle = 40; s.blend = BlendMode::Transparent;
        s.look = ParticleShape::Square;
        s.colors = {{1, 0.25f, 0.3f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.85f, 0.1f, 1}, {0.4f, 1, 0.4f, 1}, {0.8f, 0.4f, 1, 1}};
        break;
    }
    return s;
}

void ParticleSystem::awake() {
    // Seeding comes first, since play() may emit a burst that draws on it.
    rng_ = nextSeed();
    if (settings.playOnAwake) play();
}

void ParticleSystem::onEnable() { RenderRegistry::particleSystems.add(this); }
void ParticleSystem::onDisable() { RenderRegistry::particleSystems.remove(this); }
void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    if (settings.burst > 0) emit(settings.burst);
}

void ParticleSystem::stop() { playing_ = false; }
void ParticleSystem::clear() { particles_.clear(); }

float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(rng_ & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

Vector3 ParticleSystem::emitDirection() {
    if (settings.shape == EmitShape::Cone) {
        // coneAngle is the half-angle around local +z. The square root spreads directions evenly
        // over the disc at z = 1 instead of crowding the axis. At 35 degrees spread is about 0.70,
        // so a draw of 0.25 gives r = 0.35, about 19 degrees off the axis.
        const float spread = std::tan(settings.coneAngle * kDegToRad);
        const float a = range(0, 6.2831853f), r = std::sqrt(random01()) * spread;
        return Vector3{std::cos(a) * r, std::sin(a) * r, 1}.normalized();
    }
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    const float z = range(-1, 1), a = range(0, 6.2831853f), r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {std::cos(a) * r, std::sin(a) * r, z};
}

void ParticleSystem::emit(int count) {
    if (!gameObject()) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
        const Vector3 local = emitDirection();
        const Vector3 dir = settings.shape == EmitShape::Sphere ? local : t.transformDirection(local);
        const Vector3 offset = settings.shape == EmitShape::Point ? Vector3::zero() : dir * (settings.shapeRadius * random01());
        const Color& c = settings.colors.empty() ? Color::white()
                                                 : settings.colors[static_cast<size_t>(random01() * static_cast<float>(settings.colors.size())) % settings.colors.size()];
        // The lifetime floor of 0.01 keeps appendTo() from dividing by zero.
        particles_.push_back({origin + offset, dir * range(settings.speedMin, settings.speedMax), 0,
                              std::max(0.01f, range(settings.lifetimeMin, settings.lifetimeMax)),
                              range(settings.sizeMin, settings.sizeMax), range(settings.spinMin, settings.spinMax),
                              range(0, 360), c});
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (Live& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        // Dividing means a long step slows the particle but cannot reverse it: drag 1.2 over 0.1 s
        // divides the velocity by 1.12.
        if (settings.drag > 0) p.velocity = p.velocity / (1 + settings.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, which frees their room under maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Live& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    cycleTime_ += dt;
    if (cycleTime_ > settings.duration) {
        if (!settings.looping) {
            playing_ = false;
            return;
        }
        // Subtracting, not zeroing, carries the overshoot into the next cycle.
        cycleTime_ -= settings.duration;
        if (settings.burst > 0) emit(settings.burst);
    }
    // The fraction of a particle left over is carried to the next step, so low rates still emit at
    // short steps. At rate 60 and 0.016 s the sum is 0.96, none due; the next step makes 1.92, one
    // due and 0.92 kept.
    emitCarry_ += settings.rate * dt;
    const int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    emit(due);
}

void ParticleSystem::appendTo(std::vector<ParticleBatch>& batches) const {
    if (particles_.empty()) return;
    ParticleBatch batch;
    batch.blend = settings.blend;
    batch.shape = settings.look;
    batch.particles.reserve(particles_.size());
    for (const Live& p : particles_) {
        // simulate() has removed whatever reached its lifetime, so t stays below 1. endSize is a
        // multiple of the starting size: with 3, half-way through life gives 1 + 2 * 0.5 = 2 times
        // the size.
        const float t = p.age / p.lifetime;
        const float size = p.size * (1 + (settings.endSize - 1) * t);
        Color c = p.color;
        c.a *= 1 + (settings.endAlpha - 1) * t;
        batch.particles.push_back({p.position, size, c, p.rotation});
    }
    batches.push_back(std::move(batch));
}

const FieldTable& ParticleSystem::fields() const {
    static const auto table = FieldTable::of<ParticleSystem>(
        {
            field("settings", &ParticleSystem::settings),
        },
        &Component::fields());
    return table;
}

} // namespace engine
