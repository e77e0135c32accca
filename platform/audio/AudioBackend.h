#pragma once
// Where the mixer's output goes: a sound device, or nowhere.
#include <functional>

namespace engine {

/// Receives interleaved stereo frames as a silent backend mixes them (tests measure what a player would hear).
using AudioCapture = std::function<void(const float* stereo, int frames)>;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A short name for logs ("sdl", "null").
    virtual const char* name() const = 0;
    /// Main thread, once a frame: lets a backend without a device pull the mixer along.
    virtual void advance(float /*unscaledSeconds*/) {}
    /// Hands every mixed block to `capture` (empty: stop); only a backend without a device can.
    virtual bool setCapture(AudioCapture /*capture*/) { return false; }
};

} // namespace engine
