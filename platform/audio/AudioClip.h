#pragma once
// A sound held in memory as float samples. Game code reads and writes it on
// the main thread; the mixer plays an immutable snapshot of the samples, so a
// write never races the audio thread (a voice already playing keeps the
// samples it started with).
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Interleaved float samples with their layout; what a voice plays.
struct ClipSamples {
    std::vector<float> data; // interleaved, channels floats per frame
    int channels = 1;
    int frequency = 44100;   // frames per second

    /// Frames (samples per channel).
    int frames() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
};

class AudioClip;
/// Clips are shared assets: sources, sound banks and game code may all hold one.
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;   // Hz
    static constexpr int kMaxFrequency = 192000; // Hz
    static constexpr int kMaxFrames = 192000 * 600;       // ten minutes at the highest rate
    static constexpr long long kMaxFloats = 64LL << 20;    // 256 MB of samples across all channels

    /// A silent clip; logs what was wrong and returns nullptr for a zero length, a bad channel count or rate.
    static AudioClipPtr create(std::string name, int lengthSamples, int channels, int frequency);
    /// A clip holding the given interleaved samples; same checks, and NaN or infinite samples are refused.
    static AudioClipPtr fromSamples(std::string name, std::vector<float> interleaved, int channels, int frequency);

    /// The name the clip was made with (logs, sub-clip names).
    const std::string& name() const { return name_; }
    /// Length in frames (samples per channel).
    int samples() const { return data_->frames(); }
    /// Interleaved channels per frame.
    int channels() const { return data_->channels; }
    /// Frames per second.
    int frequency() const { return data_->frequency; }
    /// Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency()); }

    /// Copies out.size() interleaved floats starting at frame offsetSamples, wrapping past the end to the start.
    /// A bad offset or a read longer than the clip logs and returns false, leaving out untouched.
    bool getData(std::span<float> out, int offsetSamples) const;
    /// Writes interleaved floats starting at frame offsetSamples, wrapping like getData.
    /// A bad offset, an over-long write or a NaN/infinite sample logs and returns false; nothing is written.
    bool setData(std::span<const float> in, int offsetSamples);

    /// A new clip with the frames between two times in seconds (same channels and rate), named name + "-sub".
    /// Times outside the clip or an empty span log and return nullptr.
    AudioClipPtr makeSubclip(float startSeconds, float stopSeconds) const;

    /// The samples as they are now, for a voice to play (the mixer's side of copy-on-write).
    std::shared_ptr<const ClipSamples> snapshot() const { return data_; }

private:
    struct Key {};

public:
    /// Use create() or fromSamples(); the key keeps this constructor theirs.
    AudioClip(Key, std::string name, std::shared_ptr<ClipSamples> data);

private:
    /// Checks an offset and a float count against this clip; logs naming the operation when wrong.
    bool checkRange(const char* operation, size_t count, int offsetSamples) const;

    std::string name_;
    std::shared_ptr<ClipSamples> data_;
};

} // namespace engine
