/*
 * Owns the single running audio system in a static slot and decides how its mixer is driven: by
 * the sound device, or by a silent backend when the run is headless, sound is switched off or the
 * device fails to open. start() replaces a running system, and advance() is called once a frame
 * after that. Volume and pause pass from the listener to the new mixer and back again at shutdown.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<AudioSystem>& slot() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
} // namespace

// Made while no system runs, so the listener answers with the values it kept.
AudioSystem::AudioSystem() : mixer_(std::make_unique<AudioMixer>(kOutputRate)) {
    mixer_->setMasterVolume(AudioListener::volume());
    mixer_->setPaused(AudioListener::pause());
}

void AudioSystem::start(bool headless, bool mix) {
    shutdown();
    std::unique_ptr<AudioSystem> system(new AudioSystem());
    system->mixes_ = mix;
    std::string error;
    if (!headless && mix) system->backend_ = SdlAudioBackend::open(*system->mixer_, error);
    if (system->backend_) {
        Log::info("audio: playing through the sound device at ", kOutputRate, " Hz");
    } else {
        // Also the fallback when open() returned nullptr, so a system has a backend whichever way
        // it started.
        system->backend_ = std::make_unique<NullAudioBackend>(*system->mixer_, mix);
        if (!mix) {
            Log::info("audio: sound is switched off, sources keep their time");
        } else if (headless) {
            Log::info("audio: headless run, sound is off");
        } else {
            Log::warn("audio: ", error, "; the game runs silent");
        }
    }
    // Published last, with the backend in place, because advance() uses backend_ without a check.
    slot() = std::move(system);
}

void AudioSystem::shutdown() {
    AudioSystem* system = slot().get();
    if (!system) return;
    // The listener's values outlive a restart of the device: hand them back to it.
    const float volume = system->mixer_->masterVolume();
    const bool paused = system->mixer_->paused();
    // The mixer dies here, hence the two reads above. The setters below then run with no system in
    // the slot.
    slot().reset();
    AudioListener::setVolume(volume);
    AudioListener::setPause(paused);
}

AudioSystem* AudioSystem::running() {
    return slot().get();
}

void AudioSystem::advance(float unscaledSeconds) {
    backend_->advance(unscaledSeconds);
    mixer_->collect();
}

} // namespace engine
