#pragma once
// The playing side of one sound source: a main clip voice plus any number of
// overlapping one-shots, with the source's volume, pitch, loop, mute and
// pause applied to all of them. AudioSource wraps one; tests and tools use it
// without a scene. Main thread only.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

#include <string>
#include <vector>

namespace engine {

class SoundPlayer {
public:
    /// A silent player; `owner` names it in log lines.
    explicit SoundPlayer(std::string owner = "sound");
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    /// Stops every voice of this player.
    ~SoundPlayer();

    /// Renames the player in log lines (the object path of its source).
    void setOwner(std::string owner) { owner_ = std::move(owner); }
    /// The clip that play() plays; changing it does not stop the voice already playing.
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    /// The clip play() plays, or nullptr.
    const AudioClipPtr& clip() const { return clip_; }
    /// Linear volume, clamped to 0..1.
    void setVolume(float volume);
    /// The volume 0..1.
    float volume() const { return volume_; }
    /// Playback-rate factor, clamped to 0..3: 2 is an octave up and twice as fast.
    void setPitch(float pitch);
    /// The playback-rate factor.
    float pitch() const { return pitch_; }
    /// Whether the clip starts over when it ends (applies to the playing clip too).
    void setLoop(bool loop);
    /// True when the clip loops.
    bool loop() const { return loop_; }
    /// Silences the player without stopping it.
    void setMute(bool mute);
    /// True while muted.
    bool mute() const { return mute_; }
    /// Keeps sounding through the listener pause (the music, when the player switched sound off).
    void setIgnoreListenerPause(bool ignore);
    /// True when the listener pause leaves this player sounding.
    bool ignoreListenerPause() const { return ignoreListenerPause_; }

    /// Plays the clip from the start (or from a time set while stopped), replacing what it was playing.
    /// With no audio system running nothing plays (one message per player).
    void play();
    /// Plays `clip` once on top of whatever plays, at volume × volumeScale; stop() ends it too.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; the time goes back to 0.
    void stop();
    /// Holds the clip and the one-shots where they are (one-shots started now wait too); unPause() goes on.
    void pause();
    /// Goes on after pause().
    void unPause();
    /// True while the clip or a one-shot sounds (paused: false).
    bool isPlaying() const;
    /// True while paused with something left to play.
    bool isPaused() const;
    /// Seconds into the clip; 0 when stopped.
    float time() const;
    /// Moves the clip to `seconds` (when stopped: where the next play() starts). Out of range: logged, ignored.
    void setTime(float seconds);

private:
    struct Voice {
        VoiceHandle handle;
        int frequency = 1;
        float volumeScale = 1.0f;
    };
    /// The running mixer, or nullptr; handles from an earlier one read as stopped in it.
    static AudioMixer* liveMixer();
    bool sounding(const Voice& voice) const;
    bool anySounding() const;
    VoiceState stateOf(const Voice& voice) const;
    VoiceSettings settingsFor(const Voice& voice, bool loop) const;
    Voice startVoice(const AudioClipPtr& clip, double startFrame, float volumeScale, bool loop);
    void end(Voice& voice);
    void pushSettings();
    void pruneOneShots();

    std::string owner_;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool ignoreListenerPause_ = false;
    float startTime_ = 0.0f; // seconds; where the next play() starts
    bool warnedNoClip_ = false;
    bool warnedNoSystem_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

} // namespace engine
