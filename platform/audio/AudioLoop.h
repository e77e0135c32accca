#pragma once
// Hooks audio into the engine loop: at the end of each frame it runs a
// silent backend for the frame's unscaled time and collects where every voice
// is. Register one with Engine::current().addSystem(&audioLoop).
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioLoop final : public EngineSystem {
public:
    /// Advances the audio system by Time::unscaledDeltaTime().
    void endOfFrame() override;
};

} // namespace engine
