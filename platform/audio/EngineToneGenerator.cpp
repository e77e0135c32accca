#include "platform/audio/EngineToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

struct TimbreSpec {
    const char* name;
    float firingsPerTurn;                             // 4-stroke: cylinders / 2; 2-stroke: cylinders
    float harmonics[EngineToneGenerator::kHarmonics]; // level of each harmonic at no load
    float brightness;                                 // how much load lifts the upper harmonics
    float noise;                                      // exhaust noise level per firing
    float pulseDecay;                                 // how fast a firing's noise dies within a cycle
    float drive;                                      // soft-clip drive: grit
    float resonanceHz;                                // exhaust pipe ring struck by each firing
};

constexpr TimbreSpec kTimbres[kEngineTimbreCount] = {
    {"single", 0.5f, {1.0f, 0.7f, 0.5f, 0.35f, 0.22f, 0.14f, 0.09f, 0.05f}, 1.2f, 0.35f, 9.0f, 1.8f, 170.0f},
    {"twin", 1.0f, {1.0f, 0.85f, 0.4f, 0.45f, 0.2f, 0.18f, 0.08f, 0.06f}, 1.0f, 0.25f, 7.0f, 1.6f, 230.0f},
    {"four", 2.0f, {1.0f, 0.45f, 0.3f, 0.22f, 0.16f, 0.12f, 0.09f, 0.07f}, 1.6f, 0.12f, 5.0f, 1.3f, 420.0f},
    {"twostroke", 1.0f, {1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.17f, 0.14f, 0.12f}, 0.8f, 0.3f, 4.0f, 2.4f, 850.0f},
};

constexpr float kMaxRpm = 20000.0f;
constexpr float kGlideSeconds = 0.04f;  // time constant of the RPM and load glide
constexpr float kOutputLevel = 0.45f;   // peak level of the engine at full load
constexpr float kStallFade = 300.0f;    // RPM over which the sound fades in above stall

/// tanh-like saturation (a Pade form that reaches ±1 at ±3), cheap enough for every sample.
float softClip(float x) {
    const float c = std::clamp(x, -3.0f, 3.0f);
    return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

const TimbreSpec& timbreOf(EngineTimbre timbre) {
    return kTimbres[std::clamp(static_cast<int>(timbre), 0, kEngineTimbreCount - 1)];
}

} // namespace

EngineToneGenerator::EngineToneGenerator(EngineTimbre timbre, uint32_t seed)
    : timbre_(timbre), seed_(seed ? seed : 1), noiseState_(seed_) {}

float EngineToneGenerator::firingHz(EngineTimbre timbre, float rpm) {
    return std::clamp(rpm, 0.0f, kMaxRpm) / 60.0f * timbreOf(timbre).firingsPerTurn;
}

const char* EngineToneGenerator::name(EngineTimbre timbre) {
    return timbreOf(timbre).name;
}

void EngineToneGenerator::setRpm(float rpm) {
    if (std::isfinite(rpm)) rpm_.store(std::clamp(rpm, 0.0f, kMaxRpm), std::memory_order_relaxed);
}

void EngineToneGenerator::setLoad(float load) {
    if (std::isfinite(load)) load_.store(std::clamp(load, 0.0f, 1.0f), std::memory_order_relaxed);
}

void EngineToneGenerator::settle() {
    smoothRpm_ = rpm();
    smoothLoad_ = load();
}

float EngineToneGenerator::noise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void EngineToneGenerator::render(float* out, int frames, int rate) {
    const TimbreSpec& t = timbreOf(timbre_);
    const float glide = 1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(rate)));
    const float targetRpm = rpm();
    const float targetLoad = load();
    const float driveNorm = 1.0f / softClip(t.drive);
    const float noiseK = 0.35f; // one-pole smoothing of the exhaust noise: a dull roar, not hiss
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // The pipe ring turns by a fixed angle per sample and restarts at each firing.
    const double ringTurn = kTwoPi * t.resonanceHz / rate;
    const double ringCos = std::cos(ringTurn), ringSin = std::sin(ringTurn);
    for (int blockStart = 0; blockStart < frames; blockStart += kSubBlock) {
        const int n = std::min(kSubBlock, frames - blockStart);
        // Within a short sub-block the firing rate is held, so the tone's phase turns by a
        // fixed rotation instead of a sine and cosine per sample; each sub-block resyncs it.
        const double hz = firingHz(timbre_, smoothRpm_);
        const double step = hz / rate;
        const double turnCos = std::cos(kTwoPi * step), turnSin = std::sin(kTwoPi * step);
        double c = std::cos(kTwoPi * phase_), sn = std::sin(kTwoPi * phase_);
        const float pulseFall = std::exp(-t.pulseDecay * static_cast<float>(step));
        const float ringOn = hz > 1.0 ? 1.0f : 0.0f;
        double weight[kHarmonics]; // the load brightens the upper harmonics
        for (int k = 0; k < kHarmonics; ++k) {
            weight[k] = t.harmonics[k] * (1.0 + t.brightness * smoothLoad_ * k / (kHarmonics - 1));
        }
        for (int i = blockStart; i < blockStart + n; ++i) {
            smoothRpm_ += glide * (targetRpm - smoothRpm_);
            smoothLoad_ += glide * (targetLoad - smoothLoad_);
            phase_ += step;
            const double nc = c * turnCos - sn * turnSin;
            sn = sn * turnCos + c * turnSin;
            c = nc;
            pulse_ *= pulseFall;
            const double nr = ringC_ * ringCos - ringS_ * ringSin;
            ringS_ = ringS_ * ringCos + ringC_ * ringSin;
            ringC_ = nr;
            if (phase_ >= 1.0) { // a firing
                phase_ -= std::floor(phase_);
                pulse_ = 1.0f;
                ringC_ = 1.0;
                ringS_ = 0.0;
                if (periodicNoise_) noiseState_ = seed_;
            }
            // Harmonics by the sine recurrence: sin((k+1)x) = 2 cos x sin(kx) - sin((k-1)x).
            const double c2 = 2.0 * c;
            double prev = 0.0, cur = sn, tone = 0.0;
            for (int k = 0; k < kHarmonics; ++k) {
                tone += weight[k] * cur;
                const double next = c2 * cur - prev;
                prev = cur;
                cur = next;
            }
            noiseLow_ += noiseK * (noise() - noiseLow_);
            const float exhaust = t.noise * (0.5f + smoothLoad_) * pulse_ * noiseLow_ * 3.0f;
            const float ring = static_cast<float>(ringS_) * pulse_ * ringOn * 0.5f * (0.4f + smoothLoad_);
            const float raw = static_cast<float>(tone) * 0.35f + exhaust + ring;
            const float shaped = softClip(t.drive * raw) * driveNorm;
            const float running = std::clamp((smoothRpm_ - kStallRpm) / kStallFade, 0.0f, 1.0f);
            const float level = kOutputLevel * running * (0.6f + 0.4f * smoothLoad_);
            out[2 * i] = out[2 * i + 1] = shaped * level;
        }
    }
}

} // namespace engine
