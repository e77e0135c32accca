#pragma once
// The one mixer of the running game and the backend it plays through.
// Main thread only (the mixer's render runs wherever the backend calls it).
// Only start() makes one: the engine host calls it (platform/host), and so do
// the audio tests that drive a mixer without an engine. Nothing makes one on
// first use; a sound asked for with no system running is refused with a message.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

#include <memory>

namespace engine {

class AudioSystem {
public:
    static constexpr int kOutputRate = 48000; // Hz

    /// Opens the sound device, or with `headless` (or no device) runs silent; logs one line saying which.
    /// `mix` false switches sound off: no device, no samples, yet every source keeps its clock.
    static void start(bool headless, bool mix = true);
    /// Closes the device; sources keep their settings but stop sounding.
    static void shutdown();
    /// The running system, or nullptr before start() and after shutdown().
    static AudioSystem* running();

    /// The mixer every source plays through.
    AudioMixer& mixer() { return *mixer_; }
    /// False when sound is switched off: nothing is mixed, so no clip's samples are ever read.
    bool mixes() const { return mixes_; }
    /// "sdl" with a device, "null" when silent (sound switched off too).
    const char* backendName() const { return backend_->name(); }
    /// Once a frame, on the main thread: runs a silent backend and collects voice positions.
    void advance(float unscaledSeconds);
    /// Hands the silent backend's mixed blocks to `capture`; false (nothing captured) with a sound device.
    bool setCapture(AudioCapture capture) { return backend_->setCapture(std::move(capture)); }

private:
    AudioSystem();
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioBackend> backend_; // declared after the mixer: closed before it is gone
    bool mixes_ = true;
};

} // namespace engine
