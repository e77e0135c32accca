#include "platform/audio/AudioLoop.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

AudioLoop::AudioLoop(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
}

AudioLoop::~AudioLoop() {
    if (Engine::exists() && &Engine::current() == &engine_) engine_.removeSystem(this);
}

void AudioLoop::endOfFrame() {
    // Unscaled: sound keeps playing while the game is paused by time scale 0.
    AudioSystem::instance().advance(Time::unscaledDeltaTime());
}

} // namespace engine
