#pragma once
// A voice whose samples are computed while they play (engine sound), rather
// than read from a clip.

namespace engine {

class VoiceGenerator {
public:
    virtual ~VoiceGenerator() = default;
    /// Audio thread: writes `frames` stereo frames (interleaved left, right) at `rate` Hz into out.
    /// Must not block or allocate; read main-thread inputs through atomics.
    virtual void render(float* out, int frames, int rate) = 0;
};

} // namespace engine
