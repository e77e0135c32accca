/*
 * Ties audio to one engine: construction registers the loop and its dump section, destruction
 * takes both back, and the end of each frame advances the audio system if one is running. The dump
 * works without an audio system too, taking the listener's stored values and naming the backend
 * "none".
 */
#include "platform/audio/AudioLoop.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
/// The "audio" section of the state dump: the device, the listener and every live source.
nlohmann::json audioSection() {
    // Made an array up front, so with no engine or no sources the dump shows [] and not null.
    nlohmann::json sources = nlohmann::json::array();
    if (Engine::exists()) {
        for (AudioSource* source : Engine::current().findObjectsOfType<AudioSource>()) {
            sources.push_back({{"path", source->gameObject()->path()},
                               {"clip", source->clip() ? source->clip()->name() : std::string()},
                               {"playing", source->isPlaying()},
                               {"time", source->time()},
                               {"volume", source->volume()},
                               {"pitch", source->pitch()},
                               {"loop", source->loop()}});
        }
    }
    const AudioSystem* system = AudioSystem::running();
    return {{"backend", system ? system->backendName() : "none"},
            {"paused", AudioListener::pause()},
            {"volume", AudioListener::volume()},
            {"sources", sources}};
}
} // namespace

AudioLoop::AudioLoop(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    StateDump::addSection("audio", &audioSection);
}

AudioLoop::~AudioLoop() {
    StateDump::removeSection("audio");
    // The engine may be gone or replaced by now, so it is called only while it is still the
    // current one; comparing addresses does not touch the object.
    if (Engine::exists() && &Engine::current() == &engine_) engine_.removeSystem(this);
}

void AudioLoop::endOfFrame() {
    // Unscaled: sound keeps playing while the game is paused by time scale 0.
    if (AudioSystem* system = AudioSystem::running()) system->advance(Time::unscaledDeltaTime());
}

} // namespace engine
