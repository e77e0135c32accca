#pragma once
// CPU-simulated particles drawn as camera-facing sprites: sparks, smoke,
// fireworks, confetti. It keeps its own random stream, so effects never
// shift the game's seeded streams.
#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

#include <vector>

namespace engine {

enum class ParticlePreset { Sparks, Smoke, Fireworks, Confetti };
enum class EmitShape { Point, Sphere, Cone };

struct ParticleSettings {
    float duration = 1;             // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float rate = 20;                // particles per second while playing
    int burst = 0;                  // particles emitted at once when a cycle starts
    int maxParticles = 200;
    float lifetimeMin = 1, lifetimeMax = 1;  // seconds
    float speedMin = 1, speedMax = 2;        // metres per second
    float sizeMin = 0.1f, sizeMax = 0.1f;    // metres
    float endSize = 1;              // size multiplier reached at the end of life
    float spinMin = 0, spinMax = 0; // degrees per second
    std::vector<Color> colors{Color::white()};  // each particle picks one
    float endAlpha = 0;             // alpha multiplier reached at the end of life
    float gravity = 0;              // metres per second squared, pulling along world -y
    float drag = 0;                 // 1/seconds, v <- v / (1 + drag * dt)
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.05f;      // metres
    float coneAngle = 25;           // degrees around the object's forward
    BlendMode blend = BlendMode::Additive;
    ParticleShape look = ParticleShape::SoftDot;

    /// Ready-made looks.
    static ParticleSettings preset(ParticlePreset preset);
};

class ParticleSystem : public Component {
public:
    /// The settings a template file can give, copied by Instantiate (see FieldTable.h).
    const FieldTable& fields() const override;

    ParticleSettings settings;

    ParticleSystem() = default;
    /// A system with these settings (see ParticleSettings::preset).
    explicit ParticleSystem(const ParticleSettings& s) : settings(s) {}

    /// Seeds its random stream; starts playing when playOnAwake.
    void awake() override;
    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;
    /// Advances the particles by the frame's scaled time.
    void update() override;

    /// Starts (or restarts) emitting.
    void play();
    /// Stops emitting; live particles finish their lives.
    void stop();
    /// Emits `count` particles now, playing or not.
    void emit(int count);
    /// Removes every live particle.
    void clear();
    /// True while emitting.
    bool isPlaying() const { return playing_; }
    /// Live particles now.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the simulation by `dt` seconds (update() does this with the frame's scaled time).
    void simulate(float dt);
    /// The live particles as the renderer draws them.
    void appendTo(std::vector<ParticleBatch>& batches) const;

private:
    struct Live {
        Vector3 position, velocity;
        float age, lifetime, size, spin, rotation;
        Color color;
    };
    float random01();
    float range(float lo, float hi) { return lo + (hi - lo) * random01(); }
    Vector3 emitDirection();

    std::vector<Live> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;  // fraction of a particle owed from last frame
    uint32_t rng_ = 0x9E3779B9u;
};

} // namespace engine
