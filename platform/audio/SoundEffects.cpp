/*
 * Draws each effect into a SynthBuffer of fixed length: tones and noise bursts add up in the same
 * samples, the sum is scaled to a peak, and toClip() moves the samples out, so it has to come
 * last. Engine sound is rendered by an EngineToneGenerator and copied in. One seeded generator per
 * buffer feeds all its noise, so reordering or inserting an addNoise() call changes the noise
 * after it. With SilentSynthesis active the same steps run on zeros and the clip keeps its length.
 */
#include "platform/audio/SoundEffects.h"

#include "platform/audio/SynthBuffer.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine::sfx {

namespace {

constexpr float kEffectPeak = 0.8f; // every effect is levelled to this peak, so none drowns another

/// Hz of a MIDI note number (69 = A4 = 440 Hz).
float note(int midi) {
    // Twelve steps double the pitch: note 88 is 19 above A4 and gives 440 · 2^(19/12), about 1319
    // Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

/// A bell-like strike: a sine with two inharmonic partials that die faster.
void bell(SynthBuffer& b, float start, float hz, float amplitude, float decay) {
    // The lengths are multiples of each partial's own fade time, 5, 6 and 8 of them from the
    // bottom up, so even the slowest is down to e^-5, under 1% of its strike, when it is cut off.
    b.addTone({start, decay * 5.0f, hz, 0, Wave::Sine, amplitude, 0.002f, decay});
    b.addTone({start, decay * 3.0f, hz * 2.76f, 0, Wave::Sine, amplitude * 0.4f, 0.002f, decay * 0.5f});
    b.addTone({start, decay * 2.0f, hz * 5.4f, 0, Wave::Sine, amplitude * 0.2f, 0.001f, decay * 0.25f});
}

/// Renders an engine generator into a mono buffer while `rpmAt(seconds)` drives it.
template <class RpmAt> std::vector<float> renderEngine(EngineTimbre timbre, int frames, float load, RpmAt rpmAt) {
    EngineToneGenerator engine(timbre);
    engine.setRpm(rpmAt(0.0f));
    engine.setLoad(load);
    engine.settle();
    constexpr int kStep = 256;
    std::vector<float> stereo(2 * kStep), mono;
    mono.reserve(static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += kStep) {
        const int n = std::min(kStep, frames - done);
        engine.setRpm(rpmAt(static_cast<float>(done) / kEffectRate));
        // When this is skipped the block stays at its initial zeros, and the loop still pushes the
        // full number of silent frames.
        if (!SilentSynthesis::active()) engine.render(stereo.data(), n, kEffectRate);
        for (int i = 0; i < n; ++i) mono.push_back(stereo[2 * static_cast<size_t>(i)]);
    }
    return mono;
}

} // namespace

AudioClipPtr engineStart(EngineTimbre timbre) {
    constexpr float kSeconds = 1.6f;
    SynthBuffer b(kSeconds, kEffectRate, 11);
    // The starter motor: a whine climbing as it spins the crank.
    b.addTone({0.0f, 0.45f, 90.0f, 260.0f, Wave::Saw, 0.12f, 0.02f, 0.0f, 18.0f, 0.05f});
    b.addNoise({0.0f, 0.45f, 0.05f, 0.02f, 0.0f, 2500.0f});
    // The engine catches, revs once and drops to idle.
    const std::vector<float> engine =
        renderEngine(timbre, static_cast<int>((kSeconds - 0.35f) * kEffectRate), 0.6f, [](float t) {
            // Rises from 400 to 4000 rpm, where the fall below takes over at 1800 + 2200 = 4000,
            // so the speed does not jump. At the end, 1 s later, 2200 · e^-5 leaves it about 15
            // rpm above 1800.
            if (t < 0.25f) return 400.0f + t / 0.25f * 3600.0f;
            return 1800.0f + 2200.0f * std::exp(-(t - 0.25f) / 0.2f);
        });
    // The engine comes in while the starter still runs, until 0.45 s. 15435 frames of offset and
    // 55125 of engine fill the 70560 of the buffer; the second bound in the loop guards against a
    // frame of rounding.
    const size_t offset = static_cast<size_t>(0.35f * kEffectRate);
    for (size_t i = 0; i < engine.size() && offset + i < b.samples().size(); ++i) b.samples()[offset + i] += engine[i];
    // The engine samples have no envelope and would stop dead at the end of the clip. Levelling
    // follows the fade so that the final peak is exact.
    b.fadeEdges(0.01f);
    b.normalise(kEffectPeak);
    return b.toClip(std::string("EngineStart"));
}

AudioClipPtr engineLoop(EngineTimbre timbre) {
    // Whole firing cycles in exactly one second: the loop point falls on a cycle boundary.
    const float targetHz = EngineToneGenerator::firingHz(timbre, 1500.0f);
    // If the firing rate came out as 12.5 Hz, it would be rounded to 13 and the speed scaled by 13
    // / 12.5 to 1560 rpm. The floor of 1 keeps at least one cycle in the loop.
    const float cycles = std::max(1.0f, std::round(targetHz));
    const float rpm = 1500.0f * cycles / targetHz;
    EngineToneGenerator engine(timbre);
    engine.setRpm(rpm);
    engine.setLoad(0.35f);
    // Noise has to repeat with the loop too, or the seam would be heard in spite of the whole
    // cycles.
    engine.setPeriodicNoise(true);
    engine.settle();
    // The first second settles the filters; the second repeats exactly, so it is the loop.
    std::vector<float> stereo(2 * static_cast<size_t>(kEffectRate));
    if (!SilentSynthesis::active()) {
        engine.render(stereo.data(), kEffectRate, kEffectRate);
        engine.render(stereo.data(), kEffectRate, kEffectRate);
    }
    std::vector<float> mono(static_cast<size_t>(kEffectRate));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i];
    SynthBuffer b(1.0f, kEffectRate);
    // Swaps in a second of the same length, 44100 samples. There is no fadeEdges() here, as it
    // would dip the level to zero at each pass of the loop.
    b.samples() = std::move(mono);
    b.normalise(kEffectPeak);
    return b.toClip(std::string("EngineLoop") + std::to_string(static_cast<int>(timbre)));
}

AudioClipPtr nitro() {
    constexpr float kSeconds = 5.0f;
    SynthBuffer b(kSeconds, kEffectRate, 23);
    // A steady jet roar at one level from end to end, so the whole clip loops.
    b.addNoise({0.0f, kSeconds, 0.5f, 0.004f, 0.0f, 1400.0f, 60.0f});
    // Five seconds hold 350 cycles of 70 Hz and 35 of the 7 Hz wobble, both whole numbers, so the
    // drone is back at its start when the clip loops.
    b.addTone({0.0f, kSeconds, 70.0f, 0, Wave::Saw, 0.08f, 0.0f, 0.0f, 7.0f, 0.04f});
    // The kick of the bottle opening: a swell sweeping up, then fading into the roar.
    b.addNoise({0.0f, 1.2f, 0.6f, 0.15f, 0.5f, 5000.0f, 400.0f});
    b.addTone({0.0f, 1.0f, 180.0f, 900.0f, Wave::Saw, 0.15f, 0.1f, 0.35f});
    b.normalise(kEffectPeak);
    return b.toClip("Nitro");
}

AudioClipPtr coinTick() {
    SynthBuffer b(0.12f, kEffectRate);
    b.addTone({0.0f, 0.05f, note(88), 0, Wave::Square, 0.25f, 0.001f, 0.03f});
    b.addTone({0.04f, 0.08f, note(93), 0, Wave::Square, 0.25f, 0.001f, 0.04f});
    b.addTone({0.0f, 0.12f, note(100), 0, Wave::Sine, 0.2f, 0.001f, 0.03f});
    b.normalise(kEffectPeak);
    return b.toClip("CoinTick");
}

AudioClipPtr buttonClick() {
    SynthBuffer b(0.03f, kEffectRate, 5);
    b.addNoise({0.0f, 0.02f, 0.6f, 0.0005f, 0.004f, 9000.0f, 1500.0f});
    b.addTone({0.0f, 0.03f, 1900.0f, 1400.0f, Wave::Sine, 0.5f, 0.0005f, 0.006f});
    b.normalise(kEffectPeak);
    return b.toClip("ButtonClick");
}

AudioClipPtr skid() {
    constexpr float kSeconds = 1.0f;
    SynthBuffer b(kSeconds, kEffectRate, 41);
    // Held at one level from end to end, so the loop point does not pulse.
    b.addNoise({0.0f, kSeconds, 0.5f, 0.0f, 0.0f, 5200.0f, 900.0f});
    b.addTone({0.0f, kSeconds, 1150.0f, 0, Wave::Triangle, 0.12f, 0.0f, 0.0f, 9.0f, 0.02f});
    b.normalise(kEffectPeak * 0.7f);
    return b.toClip("Skid");
}

AudioClipPtr landing() {
    SynthBuffer b(0.5f, kEffectRate, 43);
    b.addTone({0.0f, 0.3f, 95.0f, 45.0f, Wave::Sine, 0.9f, 0.002f, 0.09f});
    b.addNoise({0.0f, 0.35f, 0.5f, 0.001f, 0.06f, 1800.0f});
    b.addNoise({0.05f, 0.3f, 0.2f, 0.001f, 0.05f, 7000.0f, 2500.0f}); // the chain and fork rattle
    b.normalise(kEffectPeak);
    b.fadeEdges(0.01f);
    return b.toClip("Landing");
}

AudioClipPtr crash() {
    SynthBuffer b(1.2f, kEffectRate, 31);
    b.addTone({0.0f, 0.5f, 120.0f, 38.0f, Wave::Sine, 0.9f, 0.002f, 0.15f});
    b.addNoise({0.0f, 0.9f, 0.8f, 0.001f, 0.18f, 3000.0f});
    b.addNoise({0.08f, 0.5f, 0.4f, 0.001f, 0.1f, 6000.0f, 800.0f}); // second bounce
    for (float ratio : {1.0f, 1.41f, 2.23f, 2.87f}) {
        // The ratios are not whole multiples, which makes the ring metallic. Dividing the fade
        // time by the ratio lets the high parts die first: 0.25 s at 520 Hz, about 0.09 s at 1492
        // Hz.
        b.addTone({0.01f, 1.1f, 520.0f * ratio, 0, Wave::Triangle, 0.12f, 0.001f, 0.25f / ratio});
    }
    b.normalise(kEffectPeak);
    return b.toClip("Crash");
}

AudioClipPtr checkpoint() {
    SynthBuffer b(1.0f, kEffectRate);
    bell(b, 0.0f, note(88), 0.5f, 0.15f);
    bell(b, 0.12f, note(95), 0.5f, 0.18f);
    b.normalise(kEffectPeak);
    return b.toClip("Checkpoint");
}

AudioClipPtr fireworks() {
    SynthBuffer b(3.0f, kEffectRate, 47);
    const float launches[] = {0.0f, 0.45f, 1.1f};
    for (size_t i = 0; i < std::size(launches); ++i) {
        const float t = launches[i];
        const float burst = t + 0.6f;
        b.addTone({t, 0.6f, 800.0f + 150.0f * static_cast<float>(i), 2600.0f, Wave::Sine, 0.12f, 0.05f, 0.0f});
        b.addNoise({burst, 0.9f, 0.9f, 0.001f, 0.12f, 2500.0f});
        b.addTone({burst, 0.4f, 90.0f, 45.0f, Wave::Sine, 0.6f, 0.001f, 0.1f});
        // Crackle: many tiny sparks after each burst.
        for (int s = 0; s < 24; ++s) {
            // The last term shifts the even 50 ms grid by 0, 26, 52, 13 and 39 ms in turn, so the
            // sparks sound irregular yet fall the same way on each build.
            const float at = burst + 0.15f + 0.05f * static_cast<float>(s) + 0.013f * static_cast<float>((s * 7) % 5);
            b.addNoise({at, 0.02f, 0.25f, 0.0005f, 0.004f, 12000.0f, 2000.0f});
        }
    }
    b.normalise(kEffectPeak);
    return b.toClip("Fireworks");
}

AudioClipPtr explosion() {
    SynthBuffer b(1.5f, kEffectRate, 59);
    b.addTone({0.0f, 1.0f, 80.0f, 30.0f, Wave::Sine, 1.0f, 0.002f, 0.3f});
    b.addNoise({0.0f, 1.5f, 1.0f, 0.002f, 0.35f, 800.0f});
    b.addNoise({0.0f, 0.4f, 0.5f, 0.001f, 0.06f, 8000.0f, 1000.0f});
    b.normalise(kEffectPeak);
    return b.toClip("Explosion");
}

AudioClipPtr complete() {
    SynthBuffer b(1.5f, kEffectRate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.12f * static_cast<float>(i);
        // Notes start 0.12 s apart but last 0.25 s, so each rings into the next; the last is held
        // until 1.36 s.
        const float length = i == 3 ? 1.0f : 0.25f;
        b.addTone({at, length, note(notes[i]), 0, Wave::Square, 0.18f, 0.005f, i == 3 ? 0.4f : 0.12f, 5.5f, 0.004f});
        b.addTone({at, length, note(notes[i] - 12), 0, Wave::Triangle, 0.25f, 0.005f, i == 3 ? 0.45f : 0.15f});
    }
    b.normalise(kEffectPeak);
    return b.toClip("Complete");
}

AudioClipPtr failed() {
    SynthBuffer b(1.6f, kEffectRate);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.3f * static_cast<float>(i);
        // The first three notes leave a 20 ms gap before the next; the last runs from 0.9 s to the
        // end of the buffer at 1.6 s.
        const float length = i == 3 ? 0.7f : 0.28f;
        const float endHz = i == 3 ? note(63) : 0.0f;
        b.addTone({at, length, note(notes[i] - 12), endHz, Wave::Saw, 0.25f, 0.02f, 0.0f, 5.0f, i == 3 ? 0.015f : 0.0f});
    }
    b.normalise(kEffectPeak);
    return b.toClip("Failed");
}

AudioClipPtr goodJob() {
    SynthBuffer b(1.0f, kEffectRate);
    for (int n : {79, 83, 86}) b.addTone({0.0f, 0.14f, note(n), 0, Wave::Triangle, 0.3f, 0.004f, 0.08f});
    for (int n : {84, 88, 91}) b.addTone({0.16f, 0.84f, note(n), 0, Wave::Triangle, 0.3f, 0.004f, 0.3f, 6.0f, 0.005f});
    bell(b, 0.16f, note(96), 0.2f, 0.2f);
    b.normalise(kEffectPeak);
    return b.toClip("GoodJob");
}

AudioClipPtr whoosh() {
    SynthBuffer b(0.6f, kEffectRate, 67);
    // The fade runs from the start along with the 0.25 s attack, so t / 0.25 · e^(-t / 0.12) peaks
    // at 0.12 s, at only about 0.18; normalise() makes up the level.
    b.addNoise({0.0f, 0.6f, 0.8f, 0.25f, 0.12f, 2500.0f, 200.0f});
    b.addTone({0.0f, 0.6f, 300.0f, 120.0f, Wave::Saw, 0.05f, 0.25f, 0.12f});
    b.normalise(kEffectPeak);
    return b.toClip("Whoosh");
}

} // namespace engine::sfx
