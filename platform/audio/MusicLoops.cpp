/*
 * Composes music loops from a TrackStyle by writing drums, bass, chords and lead into one synth
 * buffer as timed tones and noise bursts. The parts share the beat length and the progression,
 * with pitches worked out as scale degrees and turned into MIDI notes, then into Hz. render()
 * mixes them with spare room at the end, folds that tail onto the start and sets the level. The
 * lead's notes are drawn from the style's seed, so a style gives the same tune each time.
 */
#include "platform/audio/MusicLoops.h"

#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::music {

namespace {

constexpr float kTailSeconds = 2.0f; // room for note tails past the loop end before folding
constexpr float kMusicPeak = 0.6f;   // music sits under the effects
// Semitones above the tonic for the seven scale degrees; degreeNote() adds the octaves.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

constexpr TrackStyle kMenu = {"MenuMusic", 96.0f, 57, false, {0, 5, 3, 4}, 8, false, 3};
// With 4 beats to a bar, 8 bars at 128 bpm last 15 seconds, and the four-chord progression is
// heard twice.
constexpr TrackStyle kLevels[kLevelTrackCount] = {
    {"GameMusic0", 128.0f, 52, true, {0, 5, 2, 6}, 8, true, 17},
    {"GameMusic1", 140.0f, 50, true, {0, 3, 4, 0}, 8, true, 29},
    {"GameMusic2", 116.0f, 55, false, {0, 4, 5, 3}, 8, false, 41},
};

// Equal temperament around A4: note 69 gives 440 Hz and note 57, an octave lower, 220 Hz.
float hzOf(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

/// MIDI note of scale degree `degree` (may exceed 6: next octave) in the style's key.
int degreeNote(const TrackStyle& s, int degree) {
    // The octave is rounded down so that the scale index stays in 0..6 for negative degrees too:
    // -1 gives octave -1 and index 6. With root 52 in minor, degree 8 gives 52 + 12 + 2 = 66.
    const int* scale = s.minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return s.rootMidi + 12 * octave + scale[degree - 7 * octave];
}

struct Rng {
    uint32_t state;
    uint32_t next() {
        // The state wraps at 32 bits by design. The low 8 bits are dropped because they repeat
        // with short periods in a generator of this kind.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

void drums(SynthBuffer& b, const TrackStyle& s, float beat, int bars) {
    for (int i = 0; i < bars * 4; ++i) {
        const float at = beat * static_cast<float>(i);
        if (s.fourOnTheFloor || i % 2 == 0) b.addTone({at, 0.3f, 110.0f, 42.0f, Wave::Sine, 0.7f, 0.001f, 0.09f});
        // Noise hits on the second and fourth beat of the bar, against the kick; the shorter
        // bursts below fall on every half beat.
        if (i % 4 == 1 || i % 4 == 3) b.addNoise({at, 0.2f, 0.35f, 0.001f, 0.06f, 6000.0f, 300.0f});
        for (int half = 0; half < 2; ++half) {
            b.addNoise({at + beat * 0.5f * static_cast<float>(half), 0.05f, 0.12f, 0.0005f, 0.012f, 11000.0f, 5000.0f});
        }
    }
}

void bass(SynthBuffer& b, const TrackStyle& s, float beat, int bars) {
    static constexpr int kPattern[8] = {0, -1, 0, 7, 0, -1, 4, 7}; // eighths: chord-relative steps, -1 rests
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = s.progression[bar % 4];
        for (int e = 0; e < 8; ++e) {
            if (kPattern[e] < 0) continue;
            // Pattern values 4 and 7 stand for the chord's third and fifth, which lie 2 and 4
            // scale degrees up, so the notes stay in key. For root 52 in minor on chord 0, a 7
            // becomes degree 4: 52 + 7 - 12 = 47.
            const int midi = degreeNote(s, chord + (kPattern[e] == 7 ? 4 : kPattern[e] == 4 ? 2 : 0)) - 12;
            const float at = beat * (4.0f * static_cast<float>(bar) + 0.5f * static_cast<float>(e));
            b.addTone({at, beat * 0.45f, hzOf(midi), 0, Wave::Saw, 0.22f, 0.004f, beat * 0.6f});
            b.addTone({at, beat * 0.45f, hzOf(midi - 12), 0, Wave::Sine, 0.25f, 0.004f, 0.0f});
        }
    }
}

void chords(SynthBuffer& b, const TrackStyle& s, float beat, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = s.progression[bar % 4];
        for (int voice = 0; voice < 3; ++voice) {
            // Every other scale degree from the chord's own makes a triad. Chord 5 with root 52 in
            // minor gives 60, 64 and 67, raised an octave to 72, 76 and 79.
            const float hz = hzOf(degreeNote(s, chord + 2 * voice) + 12);
            b.addTone({beat * 4.0f * static_cast<float>(bar), beat * 4.0f, hz, 0, Wave::Triangle, 0.06f, 0.08f, 0.0f,
                       4.5f, 0.003f});
        }
    }
}

void lead(SynthBuffer& b, const TrackStyle& s, float beat, int bars) {
    Rng rng{s.seed};
    // One two-bar phrase is written, then played again with a new ending: repetition makes it a tune.
    int phrase[32];
    // About seven steps in ten get a note 0..4, the rest are rests (-1). The second draw happens
    // only for a note, so changing either call alters the tune of every seed.
    for (int& step : phrase) step = rng.below(10) < 7 ? rng.below(5) : -1;
    const Wave wave = s.minor ? Wave::Square : Wave::Triangle;
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = s.progression[bar % 4];
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            int step = phrase[(bar % 2) * 16 + sixteenth];
            // The second half of each fourth bar drops the phrase for two notes leading down: step
            // 2 at sixteenth 8 and step 1 at sixteenth 12.
            if (bar % 4 == 3 && sixteenth >= 8) step = sixteenth % 4 == 0 ? 4 - sixteenth / 4 : -1;
            if (step < 0) continue;
            // Steps 0..4 climb in thirds to degrees 0, 2, 4, 6 and 8 above the chord; the last is
            // 8 % 7 + 7.
            const float hz = hzOf(degreeNote(s, chord + step * 2 % 7 + (step >= 4 ? 7 : 0)) + 12);
            const float at = beat * (4.0f * static_cast<float>(bar) + 0.25f * static_cast<float>(sixteenth));
            b.addTone({at, beat * 0.3f, hz, 0, wave, 0.1f, 0.003f, beat * 0.25f, 5.0f, 0.004f});
        }
    }
}

} // namespace

AudioClipPtr render(const TrackStyle& s) {
    const float beat = 60.0f / s.bpm; // seconds
    const int bars = std::max(1, s.bars);
    const float loopSeconds = beat * 4.0f * static_cast<float>(bars);
    SynthBuffer b(loopSeconds + kTailSeconds, kMusicRate, s.seed);
    drums(b, s, beat, bars);
    bass(b, s, beat, bars);
    chords(b, s, beat, bars);
    lead(b, s, beat, bars);
    // Fold the tails that rang past the end onto the start, then cut to the loop.
    std::vector<float>& samples = b.samples();
    const size_t loopFrames = static_cast<size_t>(std::lround(loopSeconds * kMusicRate));
    for (size_t i = loopFrames; i < samples.size(); ++i) samples[i - loopFrames] += samples[i];
    samples.resize(loopFrames);
    // Levelled after the fold, because the folded tails add to the samples at the start and can
    // raise the peak.
    b.normalise(kMusicPeak);
    return b.toClip(s.name);
}

AudioClipPtr menuTrack() {
    return render(kMenu);
}

AudioClipPtr levelTrack(int index) {
    // C++ remainders keep the sign, so the count is added before the second one: -1 becomes 2, and
    // 3 becomes 0.
    const int wrapped = ((index % kLevelTrackCount) + kLevelTrackCount) % kLevelTrackCount;
    return render(kLevels[wrapped]);
}

} // namespace engine::music
