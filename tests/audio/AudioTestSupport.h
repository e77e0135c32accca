#pragma once
// Small helpers shared by the audio tests: clips with known shapes, a device
// stand-in that renders the mixer block by block, and a pitch measurement.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine::test {

constexpr int kRate = 48000;        // the mixer's output rate in these tests
constexpr int kBlockFrames = 480;   // 10 ms device blocks

/// A mono sine clip of `seconds` at `hz`, amplitude `amplitude`, sampled at `rate`.
inline AudioClipPtr sineClip(float seconds, float hz, float amplitude = 0.5f, int rate = kRate) {
    std::vector<float> data(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return AudioClip::fromSamples("sine", std::move(data), 1, rate);
}

/// A mono clip holding one value throughout.
inline AudioClipPtr constantClip(float seconds, float value, int rate = kRate) {
    return AudioClip::fromSamples("dc", std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), value),
                                  1, rate);
}

/// Renders `seconds` of the mixer's output as the device would, collecting after each block.
/// Returns the left channel.
inline std::vector<float> renderLeft(AudioMixer& mixer, float seconds) {
    const int total = static_cast<int>(seconds * static_cast<float>(mixer.outputRate()));
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * 2);
    std::vector<float> left;
    left.reserve(static_cast<size_t>(total));
    for (int done = 0; done < total; done += kBlockFrames) {
        const int n = std::min(kBlockFrames, total - done);
        mixer.render(block.data(), n);
        mixer.collect();
        for (int i = 0; i < n; ++i) left.push_back(block[2 * static_cast<size_t>(i)]);
    }
    return left;
}

/// Index one past the last sample whose magnitude exceeds `floor`.
inline size_t soundingLength(const std::vector<float>& samples, float floor = 1e-6f) {
    for (size_t i = samples.size(); i > 0; --i) {
        if (std::fabs(samples[i - 1]) > floor) return i;
    }
    return 0;
}

/// Fundamental frequency in Hz from upward zero crossings over [begin, end).
inline double zeroCrossingHz(const std::vector<float>& s, size_t begin, size_t end, int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (last - first);
}

/// Largest magnitude in [begin, end).
inline float peak(const std::vector<float>& s, size_t begin, size_t end) {
    float p = 0;
    for (size_t i = begin; i < end && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

} // namespace engine::test
