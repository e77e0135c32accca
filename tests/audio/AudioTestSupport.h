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

namespace engine::test {

/// Fundamental frequency in Hz by autocorrelation over [minHz, maxHz]: the shortest lag
/// whose correlation comes within 10 % of the best, refined between samples.
inline double autocorrelationHz(const std::vector<float>& s, int rate, double minHz, double maxHz) {
    const int minLag = static_cast<int>(rate / maxHz);
    const int maxLag = static_cast<int>(rate / minHz) + 1;
    const int n = std::min(8192, static_cast<int>(s.size()) - maxLag - 1); // enough periods to lock on
    if (n <= 0) return 0;
    std::vector<double> r(static_cast<size_t>(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0, e0 = 0, e1 = 0;
        for (int i = 0; i < n; ++i) {
            sum += s[i] * s[i + lag];
            e0 += s[i] * s[i];
            e1 += s[i + lag] * s[i + lag];
        }
        r[static_cast<size_t>(lag)] = e0 > 0 && e1 > 0 ? sum / std::sqrt(e0 * e1) : 0;
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[static_cast<size_t>(lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[static_cast<size_t>(lag - 1)], b = r[static_cast<size_t>(lag)], c = r[static_cast<size_t>(lag + 1)];
        if (b >= 0.9 * best && b >= a && b >= c) {
            const double denom = a - 2 * b + c;
            const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

/// Root mean square of a stretch of samples.
inline double rms(const std::vector<float>& s, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

} // namespace engine::test
