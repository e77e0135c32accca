#pragma once
// A motorbike engine made of sound: a harmonic tone at the firing frequency
// with a burst of exhaust noise on each firing. The pitch is set by RPM
// alone (firings per second), the brightness and loudness by the load
// (throttle). Inputs are atomics, set by the game thread at any time; the
// audio thread glides to them so a new value each frame never zips.
#include "platform/audio/VoiceGenerator.h"

#include <atomic>
#include <cstdint>

namespace engine {

/// The character of one bike's engine.
enum class EngineTimbre { Single, Twin, Four, TwoStroke };
inline constexpr int kEngineTimbreCount = 4;

class EngineToneGenerator : public VoiceGenerator {
public:
    static constexpr int kHarmonics = 8;
    static constexpr float kStallRpm = 250.0f; // below this the engine is silent (switched off)

    /// An engine of that character; `seed` fixes its exhaust noise.
    explicit EngineToneGenerator(EngineTimbre timbre, uint32_t seed = 7);

    /// Firing pulses per second at `rpm`: the fundamental of the sound (4-stroke: cylinders / 2 per turn).
    static float firingHz(EngineTimbre timbre, float rpm);
    /// A short name of the timbre ("single", "twin", "four", "twostroke").
    static const char* name(EngineTimbre timbre);

    /// The character it was made with.
    EngineTimbre timbre() const { return timbre_; }
    /// Main thread: crankshaft speed in revolutions per minute.
    void setRpm(float rpm);
    /// The RPM last asked for.
    float rpm() const { return rpm_.load(std::memory_order_relaxed); }
    /// Main thread: throttle load 0..1.
    void setLoad(float load);
    /// The load last asked for.
    float load() const { return load_.load(std::memory_order_relaxed); }
    /// Starts the glide from the current inputs (no slide up from silence). Call before the voice starts.
    void settle();
    /// Repeat the same noise in every cycle, so a rendered stretch of whole cycles loops seamlessly.
    void setPeriodicNoise(bool periodic) { periodicNoise_ = periodic; }

    void render(float* out, int frames, int rate) override;

private:
    float noise();

    const EngineTimbre timbre_;
    const uint32_t seed_;
    std::atomic<float> rpm_{0.0f};
    std::atomic<float> load_{0.0f};
    // Audio thread state.
    float smoothRpm_ = 0.0f;
    float smoothLoad_ = 0.0f;
    double phase_ = 0.0; // cycles of the firing frequency, 0..1
    uint32_t noiseState_;
    float noiseLow_ = 0.0f;
    float pulse_ = 0.0f;                 // exhaust pulse envelope, 1 at each firing
    double ringC_ = 1.0, ringS_ = 0.0;   // pipe ring phasor
    static constexpr int kSubBlock = 32; // samples with one firing rate
    bool periodicNoise_ = false;
};

} // namespace engine
