#pragma once
// A sound source on a game object: one clip with play, stop, pause, loop,
// pitch, volume and time, plus overlapping one-shots (see SoundPlayer).
// Disabling the component or deactivating its object stops it; with
// playOnAwake it plays each time it becomes active and enabled.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    /// The clip and settings template files give and Instantiate copies; a copy starts silent.
    const FieldTable& fields() const override;

    void onEnable() override;
    void onDisable() override;

    /// The clip play() plays; changing it leaves a playing voice alone.
    void setClip(AudioClipPtr clip) { player_.setClip(std::move(clip)); }
    /// The clip play() plays, or nullptr.
    const AudioClipPtr& clip() const { return player_.clip(); }
    /// Linear 0..1.
    void setVolume(float volume) { player_.setVolume(volume); }
    /// The volume 0..1.
    float volume() const { return player_.volume(); }
    /// Playback-rate factor 0..3 (resamples: 2 is an octave up and twice as fast).
    void setPitch(float pitch) { player_.setPitch(pitch); }
    /// The playback-rate factor.
    float pitch() const { return player_.pitch(); }
    /// Whether the clip starts over when it ends.
    void setLoop(bool loop) { player_.setLoop(loop); }
    /// True when the clip loops.
    bool loop() const { return player_.loop(); }
    /// Silences the source without stopping it.
    void setMute(bool mute) { player_.setMute(mute); }
    /// True while muted.
    bool mute() const { return player_.mute(); }
    /// Keeps sounding through the listener pause (the music, when the player switched sound off).
    void setIgnoreListenerPause(bool ignore) { player_.setIgnoreListenerPause(ignore); }
    /// True when the listener pause leaves this source sounding.
    bool ignoreListenerPause() const { return player_.ignoreListenerPause(); }
    /// Plays the clip whenever the component becomes active and enabled.
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// True when the clip plays on activation.
    bool playOnAwake() const { return playOnAwake_; }

    /// Plays the clip from the start; refused with a warning while the source is disabled or inactive.
    void play();
    /// Plays `clip` once over whatever plays, at volume × volumeScale.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// Stops the clip and the one-shots; time goes back to 0.
    void stop() { player_.stop(); }
    /// Holds the clip and its one-shots where they are.
    void pause() { player_.pause(); }
    /// Goes on after pause().
    void unPause() { player_.unPause(); }
    /// True while the clip or a one-shot sounds (paused: false).
    bool isPlaying() const { return player_.isPlaying(); }
    /// Seconds into the clip.
    float time() const { return player_.time(); }
    /// Moves the clip to `seconds`; outside the clip it is logged and ignored.
    void setTime(float seconds) { player_.setTime(seconds); }

private:
    bool canPlay(const char* what);

    SoundPlayer player_{"AudioSource"};
    bool playOnAwake_ = true;
};

} // namespace engine
