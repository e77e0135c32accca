#pragma once
// A mono buffer that sounds are drawn into: tones with pitch sweeps and
// envelopes, filtered noise bursts, and a final level. Every game sound is
// built this way in code; nothing is loaded from a file.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw };

/// A note or sweep: where it sits, its pitch path, its shape and envelope.
struct ToneSpec {
    float start = 0;        // seconds
    float duration = 0.1f;  // seconds
    float hz = 440;         // pitch at the start
    float endHz = 0;        // pitch at the end; 0 keeps hz (the sweep is exponential)
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    float attack = 0.005f;  // seconds to full level
    float decay = 0.0f;     // exponential fade time constant in seconds; 0 holds the level to the end
    float vibratoHz = 0;    // pitch wobble rate
    float vibratoDepth = 0; // fraction of the pitch, e.g. 0.01
};

/// A burst of noise, low-passed, with an envelope.
struct NoiseSpec {
    float start = 0;        // seconds
    float duration = 0.1f;  // seconds
    float amplitude = 0.3f;
    float attack = 0.002f;  // seconds
    float decay = 0.05f;    // exponential fade time constant, seconds
    float cutoffHz = 4000;  // one-pole low-pass; at or above half the rate: unfiltered
    float highpassHz = 0;   // one-pole high-pass taken off after the low-pass; 0 for none
};

class SynthBuffer {
public:
    /// A silent buffer of `seconds` at `rate` Hz; `seed` fixes its noise.
    SynthBuffer(float seconds, int rate, uint32_t seed = 1);

    /// Samples per second.
    int rate() const { return rate_; }
    /// Length in seconds.
    float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
    /// The samples, to draw into directly.
    std::vector<float>& samples() { return samples_; }

    /// Adds a tone; the parts outside the buffer are dropped.
    void addTone(const ToneSpec& tone);
    /// Adds a noise burst.
    void addNoise(const NoiseSpec& noise);
    /// Scales so the loudest sample is `level` (a silent buffer stays silent).
    void normalise(float level);
    /// Short fades at both ends so a one-shot starts and stops without a click.
    void fadeEdges(float seconds);
    /// Moves the samples into a mono clip.
    AudioClipPtr toClip(const std::string& name);

private:
    float nextNoise(); // white noise in -1..1 from the buffer's own generator

    int rate_;
    uint32_t noiseState_;
    std::vector<float> samples_;
};

/// While one lives on this thread, sounds are built silent: every buffer keeps its length and
/// draws nothing (tones, noise, engines). For runs that mix no sound, where a clip's length is all
/// that is ever read and drawing the game's sounds would cost more than starting the level.
class SilentSynthesis {
public:
    SilentSynthesis();
    ~SilentSynthesis();
    SilentSynthesis(const SilentSynthesis&) = delete;
    SilentSynthesis& operator=(const SilentSynthesis&) = delete;
    /// True while a SilentSynthesis lives on this thread.
    static bool active();
};

/// One sample of a unit-amplitude wave at phase 0..1.
float waveSample(Wave wave, double phase);

} // namespace engine
