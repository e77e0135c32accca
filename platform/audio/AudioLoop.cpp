#include "platform/audio/AudioLoop.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"

namespace engine {

void AudioLoop::endOfFrame() {
    // Unscaled: sound keeps playing while the game is paused by time scale 0.
    AudioSystem::instance().advance(Time::unscaledDeltaTime());
}

} // namespace engine
