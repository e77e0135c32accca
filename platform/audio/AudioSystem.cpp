#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<AudioSystem>& slot() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
// Listener values outlive a restart of the device.
float gMasterVolume = 1.0f;
bool gPaused = false;
} // namespace

AudioSystem::AudioSystem() : mixer_(std::make_unique<AudioMixer>(kOutputRate)) {
    mixer_->setMasterVolume(gMasterVolume);
    mixer_->setPaused(gPaused);
}

void AudioSystem::start(bool headless) {
    shutdown();
    std::unique_ptr<AudioSystem> system(new AudioSystem());
    std::string error;
    if (!headless) system->backend_ = SdlAudioBackend::open(*system->mixer_, error);
    if (system->backend_) {
        Log::info("audio: playing through the sound device at ", kOutputRate, " Hz");
    } else {
        system->backend_ = std::make_unique<NullAudioBackend>(*system->mixer_);
        if (headless) {
            Log::info("audio: headless run, sound is off");
        } else {
            Log::warn("audio: ", error, "; the game runs silent");
        }
    }
    slot() = std::move(system);
}

void AudioSystem::shutdown() {
    if (AudioSystem* system = slot().get()) {
        gMasterVolume = system->mixer_->masterVolume();
        gPaused = system->mixer_->paused();
    }
    slot().reset();
}

AudioSystem& AudioSystem::instance() {
    if (!slot()) {
        std::unique_ptr<AudioSystem> system(new AudioSystem());
        system->backend_ = std::make_unique<NullAudioBackend>(*system->mixer_);
        slot() = std::move(system);
    }
    return *slot();
}

AudioSystem* AudioSystem::running() {
    return slot().get();
}

void AudioSystem::advance(float unscaledSeconds) {
    backend_->advance(unscaledSeconds);
    mixer_->collect();
}

} // namespace engine
