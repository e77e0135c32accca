#pragma once
// The SDL sound device. SDL calls the mixer from its own audio thread.
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the default output device for `mixer`; nullptr and the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(AudioMixer& mixer, std::string& error);
    ~SdlAudioBackend() override;
    const char* name() const override { return "sdl"; }

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

private:
    SdlAudioBackend(AudioMixer& mixer, unsigned device);
    static void callback(void* self, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    unsigned device_ = 0;
};

} // namespace engine
