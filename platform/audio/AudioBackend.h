#pragma once
// Where the mixer's output goes: a sound device, or nowhere.

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A short name for logs ("sdl", "null").
    virtual const char* name() const = 0;
    /// Main thread, once a frame: lets a backend without a device pull the mixer along.
    virtual void advance(float /*unscaledSeconds*/) {}
};

} // namespace engine
