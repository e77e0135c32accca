/*
 * Keeps the pause and volume in globals and passes each change on to the running mixer, whose own
 * values the getters prefer.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// What the listener holds while no mixer runs.
float gVolume = 1.0f;
bool gPaused = false;
} // namespace

void AudioListener::setPause(bool paused) {
    gPaused = paused;
    if (AudioSystem* system = AudioSystem::running()) system->mixer().setPaused(paused);
}

bool AudioListener::pause() {
    AudioSystem* system = AudioSystem::running();
    return system ? system->mixer().paused() : gPaused;
}

void AudioListener::setVolume(float volume) {
    // NaN and both infinities become full volume, since clamp would let NaN through; 1.7 is stored
    // as 1 and -0.2 as 0.
    gVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (AudioSystem* system = AudioSystem::running()) system->mixer().setMasterVolume(gVolume);
}

float AudioListener::volume() {
    AudioSystem* system = AudioSystem::running();
    return system ? system->mixer().masterVolume() : gVolume;
}

} // namespace engine
