#pragma once
// No device: the mixer is still run, on the main thread, by the frame's
// unscaled time, so sources start, end and report their time exactly as with
// a device; the samples are thrown away. With mixing switched off the voices
// are only moved on (AudioMixer::advanceSilently), which keeps the same times
// for a fraction of the work (benches, the ride bot).
#include "platform/audio/AudioBackend.h"

#include <vector>

namespace engine {

class AudioMixer;

class NullAudioBackend : public AudioBackend {
public:
    /// A backend that runs `mixer` (which must outlive it); `mix` false makes no samples at all.
    explicit NullAudioBackend(AudioMixer& mixer, bool mix = true);
    const char* name() const override { return "null"; }
    /// Mixes the frames that `unscaledSeconds` holds at the mixer's rate, carrying fractions over.
    void advance(float unscaledSeconds) override;
    /// Every mixed block goes to `capture` before it is thrown away.
    bool setCapture(AudioCapture capture) override {
        capture_ = std::move(capture);
        return true;
    }

private:
    AudioMixer& mixer_;
    bool mix_;
    double carried_ = 0; // frames owed from earlier calls, below one
    std::vector<float> block_;
    AudioCapture capture_;
};

} // namespace engine
