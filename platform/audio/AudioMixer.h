#pragma once
// Mixes up to kVoices voices into the device's stereo float buffer.
//
// Two threads meet here. The main thread starts, changes and stops voices; it
// only queues commands (a short lock around a vector push). The audio thread,
// in render(), takes the queue with try_lock (it never waits on the game),
// applies it, mixes, and publishes each voice's position the same way. The
// main thread reads those positions after collect(). Between a command and the
// audio thread applying it, the main thread answers from what it asked for, so
// play() is seen as playing and a seek as its new time at once.
#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceGenerator.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// A voice playing in a mixer; generation 0 means none. A stale handle, or one from
/// another (or an earlier) mixer, reads as stopped.
struct VoiceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t mixer = 0; // id of the mixer that started it
    /// False for the empty handle.
    bool valid() const { return generation != 0; }
};

/// How a voice sounds; changeable while it plays.
struct VoiceSettings {
    float gain = 1.0f;  // linear, 0..1 (source volume times one-shot scale, 0 when muted)
    float pitch = 1.0f; // playback-rate factor, 0..3; 0 holds the voice silent in place
    bool loop = false;
    bool paused = false;
    bool ignoreListenerPause = false; // sounds on through the listener pause (the music when sound is switched off)
};

/// What to play: clip samples or a generator, from which frame.
struct VoiceStart {
    std::shared_ptr<const ClipSamples> samples;
    std::shared_ptr<VoiceGenerator> generator; // used when samples is empty
    double startFrame = 0;                     // clip frames
    VoiceSettings settings;
};

/// A voice as the main thread sees it.
struct VoiceState {
    bool active = false; // started and not yet ended or stopped (paused counts as active)
    double frame = 0;    // clip frames played so far
};

class AudioMixer {
public:
    static constexpr int kVoices = 128;
    static constexpr int kChannels = 2; // the mixer always writes stereo

    /// A mixer producing `outputRate` frames per second.
    explicit AudioMixer(int outputRate = 48000);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Frames per second written by render().
    int outputRate() const { return outputRate_; }

    // Main thread.
    /// Starts a voice; an invalid handle (and one warning) when every voice is busy.
    VoiceHandle start(VoiceStart start);
    /// Changes gain, pitch, loop and pause of a playing voice.
    void set(VoiceHandle voice, const VoiceSettings& settings);
    /// Moves a playing voice to a clip frame.
    void seek(VoiceHandle voice, double frame);
    /// Ends a voice now; its handle reads as stopped from here on.
    void stop(VoiceHandle voice);
    /// Where a voice is, from the latest published position or the last command.
    VoiceState state(VoiceHandle voice) const;
    /// Takes the audio thread's latest positions and frees the voices that ended. Once a frame.
    void collect();
    /// Voices started and not yet seen to end (tests, diagnostics).
    int busyVoices() const;

    /// Master volume 0..1 (the listener's volume).
    void setMasterVolume(float volume) { masterVolume_.store(volume, std::memory_order_relaxed); }
    /// The master volume.
    float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
    /// The listener pause: every voice holds its place and is silent, but those that ignore it.
    void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    /// True while the listener pause holds every voice.
    bool paused() const { return paused_.load(std::memory_order_relaxed); }

    // Audio thread (or the main thread with the null backend).
    /// Writes `frames` interleaved stereo frames into out.
    void render(float* out, int frames);
    /// Moves every voice on by `frames` as render() would, without making a sample (sound switched
    /// off): clips start, loop and end on the same frames and report the same positions.
    void advanceSilently(int frames);

private:
    struct Command {
        enum class Kind { Start, Set, Seek, Stop } kind = Kind::Start;
        uint32_t slot = 0;
        uint32_t generation = 0;
        uint64_t serial = 0;
        VoiceStart start;
        VoiceSettings settings;
        double frame = 0;
    };
    struct Voice { // audio-thread side
        uint32_t generation = 0;
        bool active = false;
        std::shared_ptr<const ClipSamples> samples;
        std::shared_ptr<VoiceGenerator> generator;
        double frame = 0;
        VoiceSettings settings;
        float currentGain = 0; // ramps toward settings.gain so volume changes do not click
    };
    struct Published { // one voice as last reported by the audio thread
        uint32_t generation = 0;
        bool active = false;
        double frame = 0;
    };
    struct Slot { // main-thread bookkeeping
        uint32_t generation = 0;
        bool busy = false;
        uint64_t lastSerial = 0; // serial of the last start or seek
        double askedFrame = 0;   // the frame that start or seek asked for
    };

    bool current(VoiceHandle voice) const;
    void push(Command command);
    void applyCommands();
    void apply(Command& command);
    void mixVoice(Voice& voice, float* out, int frames);
    template <class Sample> void stepClip(Voice& voice, int frames, Sample&& sample);
    void mixClip(Voice& voice, float* out, int frames);
    void skipClip(Voice& voice, int frames);
    void mixGenerator(Voice& voice, float* out, int frames);
    void publish();

    const int outputRate_;
    const uint32_t id_; // tells this mixer's handles from those of one made before it
    std::atomic<float> masterVolume_{1.0f};
    std::atomic<bool> paused_{false};

    // Main thread only.
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSerial_ = 1;
    std::vector<Published> seen_;
    uint64_t seenSerial_ = 0;
    bool warnedFull_ = false;

    // Handed over under the locks.
    std::mutex commandLock_;
    std::vector<Command> pending_;
    std::mutex publishLock_;
    std::vector<Published> published_;
    uint64_t publishedSerial_ = 0;

    // Audio thread only.
    std::vector<Command> applying_;
    std::vector<Voice> voices_;
    uint64_t appliedSerial_ = 0;
    std::vector<float> scratch_;
};

} // namespace engine
