#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kBlockFrames = 512;
constexpr float kMaxAdvance = 1.0f; // seconds; a stalled frame does not fast-forward every sound
} // namespace

NullAudioBackend::NullAudioBackend(AudioMixer& mixer, bool mix)
    : mixer_(mixer), mix_(mix), block_(mix ? static_cast<size_t>(kBlockFrames) * AudioMixer::kChannels : 0) {}

void NullAudioBackend::advance(float unscaledSeconds) {
    if (!(unscaledSeconds > 0.0f)) return;
    const double wanted = std::min(unscaledSeconds, kMaxAdvance) * mixer_.outputRate() + carried_;
    long long frames = static_cast<long long>(std::floor(wanted));
    carried_ = wanted - static_cast<double>(frames);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<long long>(frames, kBlockFrames));
        // The same blocks either way, so commands are taken at the same frames.
        if (mix_) {
            mixer_.render(block_.data(), n);
            if (capture_) capture_(block_.data(), n);
        } else {
            mixer_.advanceSilently(n);
        }
        frames -= n;
    }
}

} // namespace engine
