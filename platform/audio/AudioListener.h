#pragma once
// The player's ears: one master volume and one pause for every sound. The
// values are kept while no audio system runs (before the host starts one,
// between runs) and given to the next mixer.

namespace engine {

class AudioListener {
public:
    /// Pauses (true) or resumes every playing sound; paused sounds keep their place.
    static void setPause(bool paused);
    /// True while every sound is paused.
    static bool pause();
    /// Master volume 0..1 applied to the whole mix.
    static void setVolume(float volume);
    /// The master volume.
    static float volume();
};

} // namespace engine
