/*
 * Draws sound into float samples by adding: each tone or noise burst is shaped by its own
 * envelope, and the sum may exceed 1 until normalise() sets the level. Drawing, levelling and
 * fading come before toClip(), which gives the samples away. A per-thread counter turns drawing
 * off while leaving buffer lengths as they are.
 */
#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Envelope gain at `t` seconds into a sound of `duration`.
float envelope(float t, float duration, float attack, float decay) {
    float gain = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    if (decay > 0.0f) gain *= std::exp(-t / decay);
    // A 10 ms sound gets a release of 2.5 ms, a quarter of its length, so the ramp cannot take up
    // the whole of a short sound.
    const float tail = std::min(0.004f, duration * 0.25f); // 4 ms release keeps the end click-free
    if (t > duration - tail) gain *= std::max(0.0f, (duration - t) / tail);
    return gain;
}

/// Coefficient of a one-pole low-pass at `hz` for `rate`.
float onePole(float hz, int rate) {
    // Used as y += k · (x - y). At 1400 Hz and a rate of 44100, k is 1 - e^-0.2, about 0.18.
    return 1.0f - static_cast<float>(std::exp(-kTwoPi * hz / rate));
}
/// sin(2π·phase) by a folded odd polynomial (error below 4e-6): drawing music calls it per sample.
double sineOfTurns(double phase) {
    const double p = phase - std::floor(phase);
    double x = kTwoPi * (p < 0.5 ? p : p - 1.0); // -π..π
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    // The series is accurate only near 0, so the outer quarters are mirrored inwards: phase 0.4 is
    // 0.8π, whose sine equals that of 0.2π.
    if (x > kHalfPi) x = std::numbers::pi - x;
    if (x < -kHalfPi) x = -std::numbers::pi - x;
    const double x2 = x * x;
    return x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0))));
}

thread_local int silentScopes = 0; // SilentSynthesis objects alive on this thread
} // namespace

// A count and not a flag, so the end of an inner scope does not switch drawing back on.
SilentSynthesis::SilentSynthesis() { ++silentScopes; }
SilentSynthesis::~SilentSynthesis() { --silentScopes; }
bool SilentSynthesis::active() { return silentScopes > 0; }

float waveSample(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return static_cast<float>(sineOfTurns(p));
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

// Seed 0 becomes 1 because xorshift never leaves 0. The buffer has at least one sample.
SynthBuffer::SynthBuffer(float seconds, int rate, uint32_t seed)
    : rate_(rate), noiseState_(seed ? seed : 1),
      samples_(static_cast<size_t>(std::max(1.0f, seconds * static_cast<float>(rate))), 0.0f) {}

float SynthBuffer::nextNoise() {
    // xorshift32: cheap, and the same seed always gives the same sound
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    // Maps 1..2^32-1 onto -1..1; 2^31 lands on 0.
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void SynthBuffer::addTone(const ToneSpec& tone) {
    if (SilentSynthesis::active()) return;
    const long long first = std::max(0LL, std::llround(tone.start * static_cast<float>(rate_)));
    const long long count = std::llround(tone.duration * static_cast<float>(rate_));
    // The start pitch must be above 0, as the sweep divides by it. From 95 to 45 Hz the pitch
    // halfway is √(95 · 45), about 65 Hz.
    const double endHz = tone.endHz > 0.0f ? tone.endHz : tone.hz;
    // Exponential sweep and decay by running products: no pow or exp per sample.
    const double sweep = count > 0 ? std::pow(endHz / tone.hz, 1.0 / static_cast<double>(count)) : 1.0;
    const double fade = tone.decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(tone.decay) * rate_)) : 1.0;
    double hz = tone.hz;
    double decay = 1.0;
    double phase = 0.0;
    for (long long i = 0; i < count && first + i < static_cast<long long>(samples_.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate_);
        double now = hz;
        // Vibrato bends only this sample's step; hz keeps the plain sweep, so the wobble does not
        // pile up.
        if (tone.vibratoDepth > 0.0f) now *= 1.0 + tone.vibratoDepth * sineOfTurns(tone.vibratoHz * t);
        // The envelope is given no decay because the running product already holds it; passing
        // both would fade twice.
        const float gain = envelope(t, tone.duration, tone.attack, 0.0f) * static_cast<float>(decay);
        samples_[static_cast<size_t>(first + i)] += tone.amplitude * gain * waveSample(tone.wave, phase);
        // Summing the steps keeps the wave continuous while the pitch changes; a phase taken from
        // hz · t would jump.
        phase += now / rate_;
        if (phase >= 1.0) phase -= 1.0;
        hz *= sweep;
        decay *= fade;
    }
}

void SynthBuffer::addNoise(const NoiseSpec& noise) {
    if (SilentSynthesis::active()) return;
    const long long first = std::max(0LL, std::llround(noise.start * static_cast<float>(rate_)));
    const long long count = std::llround(noise.duration * static_cast<float>(rate_));
    // At half the rate or above, the factor 1 makes low equal the raw noise.
    const bool filtered = noise.cutoffHz < static_cast<float>(rate_) * 0.5f;
    const float lowK = filtered ? onePole(noise.cutoffHz, rate_) : 1.0f;
    const float highK = noise.highpassHz > 0.0f ? onePole(noise.highpassHz, rate_) : 0.0f;
    const double fade = noise.decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(noise.decay) * rate_)) : 1.0;
    double decay = 1.0;
    float low = 0.0f, lowOfLow = 0.0f;
    for (long long i = 0; i < count && first + i < static_cast<long long>(samples_.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate_);
        low += lowK * (nextNoise() - low);
        // A second low-pass follows the first; subtracting it weakens what lies below highpassHz.
        lowOfLow += highK * (low - lowOfLow);
        const float value = noise.highpassHz > 0.0f ? low - lowOfLow : low;
        samples_[static_cast<size_t>(first + i)] +=
            noise.amplitude * envelope(t, noise.duration, noise.attack, 0.0f) * static_cast<float>(decay) * value;
        decay *= fade;
    }
}

void SynthBuffer::normalise(float level) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float gain = level / loudest;
    for (float& s : samples_) s *= gain;
}

void SynthBuffer::fadeEdges(float seconds) {
    // Half the buffer at most, so the two fades cannot overlap; the outermost samples become
    // exactly 0.
    const size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * static_cast<float>(rate_)));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

AudioClipPtr SynthBuffer::toClip(const std::string& name) {
    return AudioClip::fromSamples(name, std::move(samples_), 1, rate_);
}

} // namespace engine
