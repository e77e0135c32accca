#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioListener::setPause(bool paused) {
    AudioSystem::instance().mixer().setPaused(paused);
}

bool AudioListener::pause() {
    return AudioSystem::instance().mixer().paused();
}

void AudioListener::setVolume(float volume) {
    AudioSystem::instance().mixer().setMasterVolume(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

float AudioListener::volume() {
    return AudioSystem::instance().mixer().masterVolume();
}

} // namespace engine
