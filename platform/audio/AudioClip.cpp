/*
 * Holds decoded sound as interleaved floats in a block that clips can share with voices still
 * playing it. create() and fromSamples() check the layout before a clip exists and return nullptr,
 * with a logged error, when it is bad. getData() and setData() address the block as a ring, and
 * setData() replaces a shared block with a private copy before writing. makeSubclip() cuts out a
 * time range and passes it through fromSamples(), so it obeys the same checks.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Here a sample means one frame, a value for every channel, except in the last check, which limits
// the total number of floats. That check comes last because the earlier ones have already bounded
// both factors of the product.
bool layoutIsValid(const std::string& name, long long frames, int channels, int frequency) {
    if (channels < 1 || channels > AudioClip::kMaxChannels) {
        Log::error("audio clip '", name, "': channel count ", channels, " is not in 1..", AudioClip::kMaxChannels);
        return false;
    }
    if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency) {
        Log::error("audio clip '", name, "': frequency ", frequency, " Hz is not in ", AudioClip::kMinFrequency, "..",
                   AudioClip::kMaxFrequency);
        return false;
    }
    if (frames < 1 || frames > AudioClip::kMaxFrames) {
        Log::error("audio clip '", name, "': length of ", frames, " samples is not in 1..", AudioClip::kMaxFrames);
        return false;
    }
    if (frames * channels > AudioClip::kMaxFloats) {
        Log::error("audio clip '", name, "': ", frames, " samples of ", channels, " channels exceed the ",
                   AudioClip::kMaxFloats, "-sample limit");
        return false;
    }
    return true;
}

/// Index of the first NaN or infinite value, or -1.
long long firstNonFinite(std::span<const float> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) return static_cast<long long>(i);
    }
    return -1;
}

} // namespace

// Checks nothing itself; both factories below validate their input before they get here.
AudioClip::AudioClip(Key, std::string name, std::shared_ptr<ClipSamples> data)
    : name_(std::move(name)), data_(std::move(data)) {}

AudioClipPtr AudioClip::create(std::string name, int lengthSamples, int channels, int frequency) {
    // Must come before the casts below: a negative length turned into size_t would ask for a huge
    // block.
    if (!layoutIsValid(name, lengthSamples, channels, frequency)) return nullptr;
    auto data = std::make_shared<ClipSamples>();
    data->data.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    data->channels = channels;
    data->frequency = frequency;
    return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(data));
}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    // The channel test guards the modulo against zero; a bad channel count goes on to
    // layoutIsValid(), which reports it. With 2 channels, 7 floats are refused and 8 make 4
    // frames. An empty vector passes here but is refused there as 0 frames.
    if (channels >= 1 && interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::error("audio clip '", name, "': ", interleaved.size(), " samples do not split into ", channels,
                   " channels");
        return nullptr;
    }
    const long long frames = channels >= 1 ? static_cast<long long>(interleaved.size()) / channels : 0;
    if (!layoutIsValid(name, frames, channels, frequency)) return nullptr;
    if (long long bad = firstNonFinite(interleaved); bad >= 0) {
        Log::error("audio clip '", name, "': sample ", bad, " is NaN or infinite");
        return nullptr;
    }
    auto data = std::make_shared<ClipSamples>();
    data->data = std::move(interleaved);
    data->channels = channels;
    data->frequency = frequency;
    return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(data));
}

// The offset counts frames while count is in floats over all channels. Limiting count to the size
// of the whole block means a copy wraps past the end at most once, which the two-part copies in
// getData() and setData() rely on.
bool AudioClip::checkRange(const char* operation, size_t count, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= samples()) {
        Log::error("audio clip '", name_, "': ", operation, " offset ", offsetSamples, " is outside 0..",
                   samples() - 1);
        return false;
    }
    if (count > data_->data.size()) {
        Log::error("audio clip '", name_, "': ", operation, " of ", count, " samples is longer than the clip's ",
                   data_->data.size());
        return false;
    }
    return true;
}

bool AudioClip::getData(std::span<float> out, int offsetSamples) const {
    if (!checkRange("read", out.size(), offsetSamples)) return false;
    const std::vector<float>& src = data_->data;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels());
    // Copies up to the end of the block, then continues from its start. In a stereo clip of 4
    // frames (8 floats), reading 4 floats at offset 3 gives from = 6 and first = 2: floats 6 and
    // 7, then 0 and 1.
    const size_t first = std::min(out.size(), src.size() - from);
    std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), first, out.begin());
    std::copy_n(src.begin(), out.size() - first, out.begin() + static_cast<std::ptrdiff_t>(first));
    return true;
}

bool AudioClip::setData(std::span<const float> in, int offsetSamples) {
    if (!checkRange("write", in.size(), offsetSamples)) return false;
    // Checked before anything is copied, so a refused write leaves the clip unchanged. The index
    // in the message counts floats from the start of the input, not frames.
    if (long long bad = firstNonFinite(in); bad >= 0) {
        Log::error("audio clip '", name_, "': write refused, sample ", bad, " is NaN or infinite");
        return false;
    }
    // A voice may still be playing the current samples on the audio thread:
    // give this clip its own copy rather than writing under it.
    if (data_.use_count() > 1) data_ = std::make_shared<ClipSamples>(*data_);
    std::vector<float>& dst = data_->data;
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels());
    const size_t first = std::min(in.size(), dst.size() - from);
    std::copy_n(in.begin(), first, dst.begin() + static_cast<std::ptrdiff_t>(from));
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(first), in.size() - first, dst.begin());
    return true;
}

AudioClipPtr AudioClip::makeSubclip(float startSeconds, float stopSeconds) const {
    const std::string subName = name_ + "-sub";
    // The comparisons are written negated so that a NaN time, for which every comparison is false,
    // is refused too.
    if (!(startSeconds >= 0.0f) || !(stopSeconds <= length()) || !(stopSeconds > startSeconds)) {
        Log::error("audio clip '", name_, "': sub-clip ", startSeconds, " s to ", stopSeconds,
                   " s does not lie inside its ", length(), " s");
        return nullptr;
    }
    // Times are cut down to whole frames and last is exclusive: at 44100 Hz, 0.5 s to 1 s gives
    // frames 22050 up to 44100. The min() keeps rounding of the stop time from running past the
    // end.
    const int first = static_cast<int>(startSeconds * static_cast<float>(frequency()));
    const int last = std::min(samples(), static_cast<int>(stopSeconds * static_cast<float>(frequency())));
    // A range shorter than one frame can pass the time check yet be empty: 0 s to 0.00002 s at
    // 44100 Hz gives 0 and 0.
    if (last <= first) {
        Log::error("audio clip '", name_, "': sub-clip ", startSeconds, " s to ", stopSeconds, " s holds no samples");
        return nullptr;
    }
    // Multiplying by the channel count keeps the cut on a frame boundary. The vector built from
    // this range is a copy, so later writes to either clip do not reach the other.
    const auto begin = data_->data.begin() + static_cast<std::ptrdiff_t>(first) * channels();
    const auto end = data_->data.begin() + static_cast<std::ptrdiff_t>(last) * channels();
    return fromSamples(subName, std::vector<float>(begin, end), channels(), frequency());
}

} // namespace engine
