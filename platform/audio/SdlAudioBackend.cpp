#include "platform/audio/SdlAudioBackend.h"

#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
constexpr int kDeviceBufferFrames = 1024; // about 21 ms at 48 kHz: low latency without underruns

/// False when this machine plainly has nowhere to play: asking SDL anyway makes ALSA
/// print a page of errors of its own, and the player should see one line, ours.
bool outputMayExist() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ignored;
    if (std::filesystem::exists("/dev/snd", ignored)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        return std::filesystem::exists(dir / "pulse" / "native", ignored) ||
               std::filesystem::exists(dir / "pipewire-0", ignored);
    }
    return false;
#else
    return true;
#endif
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(AudioMixer& mixer, std::string& error) {
    if (!outputMayExist()) {
        error = "no audio output device (no sound card or sound server found)";
        return nullptr;
    }
    // The window may not exist (or never will): the audio subsystem is ours to start.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer, 0));
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("no audio output device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(AudioMixer& mixer, unsigned device) : mixer_(mixer), device_(device) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::callback(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    backend->mixer_.render(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
