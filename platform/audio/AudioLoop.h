#pragma once
// Hooks audio into the engine loop: at the end of each frame it runs a
// silent backend for the frame's unscaled time and collects where every voice
// is; it also adds the "audio" section (backend, listener, every live source
// with its clip, time and settings) to the state dump. The EngineHost
// (platform/host) makes one after AudioSystem::start() and keeps it for the run.
#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

class AudioLoop final : public EngineSystem {
public:
    /// Registers with `engine`; the destructor takes it out again.
    explicit AudioLoop(Engine& engine);
    ~AudioLoop() override;
    AudioLoop(const AudioLoop&) = delete;
    AudioLoop& operator=(const AudioLoop&) = delete;

    /// Advances the audio system by Time::unscaledDeltaTime().
    void endOfFrame() override;

private:
    Engine& engine_;
};

} // namespace engine
