/*
 * Keeps one source's settings in fields and mirrors them onto mixer voices. play() and
 * playOneShot() go through startVoice(), which hands the mixer a snapshot of the clip and keeps
 * the returned handle; a later change to a setting updates its field, and pushSettings() then
 * rebuilds the settings of the voices that still sound. The mixer is looked up anew on each call
 * and not stored, so the player can exist before the audio system starts and after it stops.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMaxPitch = 3.0f;
} // namespace

SoundPlayer::SoundPlayer(std::string owner) : owner_(std::move(owner)) {}

SoundPlayer::~SoundPlayer() {
    stop();
}

void SoundPlayer::setVolume(float volume) {
    // Tested before the clamp because std::clamp passes NaN through; a rejected value leaves the
    // old volume in force.
    if (!std::isfinite(volume)) {
        Log::warn("audio source '", owner_, "': volume ", volume, " ignored");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushSettings();
}

void SoundPlayer::setPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::warn("audio source '", owner_, "': pitch ", pitch, " ignored");
        return;
    }
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    pushSettings();
}

void SoundPlayer::setLoop(bool loop) {
    loop_ = loop;
    pushSettings();
}

void SoundPlayer::setMute(bool mute) {
    mute_ = mute;
    pushSettings();
}

void SoundPlayer::setIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
    pushSettings();
}

void SoundPlayer::play() {
    if (!clip_) {
        if (!warnedNoClip_) Log::warn("audio source '", owner_, "': play() with no clip");
        warnedNoClip_ = true;
        return;
    }
    // Only the main voice is replaced; the one-shots are not ended.
    end(main_);
    paused_ = false;
    // Half a second into a 44100 Hz clip is frame 22050. The start time serves one play() and is
    // then cleared.
    const double startFrame = static_cast<double>(startTime_) * clip_->frequency();
    startTime_ = 0.0f;
    main_ = startVoice(clip_, startFrame, 1.0f, loop_);
}

void SoundPlayer::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::warn("audio source '", owner_, "': playOneShot() with no clip");
        return;
    }
    // Finished one-shots leave the list only here and in stop(), so without this it would grow
    // with each shot.
    pruneOneShots();
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    Voice voice = startVoice(clip, 0.0, scale, false);
    if (voice.handle.valid()) oneShots_.push_back(voice);
}

void SoundPlayer::stop() {
    end(main_);
    for (Voice& voice : oneShots_) end(voice);
    oneShots_.clear();
    paused_ = false;
    startTime_ = 0.0f;
}

void SoundPlayer::pause() {
    paused_ = true;
    pushSettings();
}

void SoundPlayer::unPause() {
    paused_ = false;
    pushSettings();
}

bool SoundPlayer::anySounding() const {
    return sounding(main_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return sounding(v); });
}

bool SoundPlayer::isPlaying() const {
    return !paused_ && anySounding();
}

bool SoundPlayer::isPaused() const {
    return paused_ && anySounding();
}

float SoundPlayer::time() const {
    const VoiceState state = stateOf(main_);
    // Covers a clip that has run out as well: play() cleared the start time, so this gives 0
    // unless setTime() has set it since.
    if (!state.active) return startTime_;
    // Divides by the rate noted when the voice began, since clip_ may have been changed meanwhile.
    return static_cast<float>(state.frame / main_.frequency);
}

void SoundPlayer::setTime(float seconds) {
    const AudioClipPtr& clip = clip_;
    const float length = clip ? clip->length() : 0.0f;
    // The length itself is out of range, and with no clip the length is 0, so even 0 s is refused.
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds >= length) {
        Log::error("audio source '", owner_, "': time ", seconds, " s is outside ",
                   clip ? "clip '" + clip->name() + "'" : std::string("a source with no clip"), " (", length, " s)");
        return;
    }
    if (sounding(main_)) {
        liveMixer()->seek(main_.handle, static_cast<double>(seconds) * main_.frequency);
    } else {
        startTime_ = seconds;
    }
}

// ---- helpers -------------------------------------------------------------

AudioMixer* SoundPlayer::liveMixer() {
    AudioSystem* system = AudioSystem::running();
    return system ? &system->mixer() : nullptr;
}

VoiceState SoundPlayer::stateOf(const Voice& voice) const {
    AudioMixer* mixer = liveMixer();
    // A default state must read as inactive: end(), setTime() and pushSettings() use liveMixer()
    // without a null test once sounding() is true.
    return mixer ? mixer->state(voice.handle) : VoiceState{};
}

bool SoundPlayer::sounding(const Voice& voice) const {
    return stateOf(voice).active;
}

VoiceSettings SoundPlayer::settingsFor(const Voice& voice, bool loop) const {
    VoiceSettings settings;
    // Mute is a gain of 0 and not a stop, so the voice stays alive. Volume 0.5 with a one-shot
    // scale of 0.8 gives 0.4.
    settings.gain = mute_ ? 0.0f : volume_ * voice.volumeScale;
    settings.pitch = pitch_;
    settings.loop = loop;
    settings.paused = paused_;
    settings.ignoreListenerPause = ignoreListenerPause_;
    return settings;
}

SoundPlayer::Voice SoundPlayer::startVoice(const AudioClipPtr& clip, double startFrame, float volumeScale,
                                           bool loop) {
    Voice voice;
    voice.frequency = clip->frequency();
    voice.volumeScale = volumeScale;
    AudioMixer* mixer = liveMixer();
    if (!mixer) {
        if (!warnedNoSystem_) {
            Log::error("audio source '", owner_, "': no audio system is running (the engine host starts it); '",
                       clip->name(), "' is not played");
        }
        warnedNoSystem_ = true;
        return voice;
    }
    VoiceStart start;
    start.samples = clip->snapshot();
    start.startFrame = startFrame;
    start.settings = settingsFor(voice, loop);
    voice.handle = mixer->start(std::move(start));
    return voice;
}

void SoundPlayer::end(Voice& voice) {
    if (sounding(voice)) liveMixer()->stop(voice.handle);
    // Reset even if nothing was sounding, so ending a voice twice does no harm.
    voice = {};
}

void SoundPlayer::pushSettings() {
    if (sounding(main_)) liveMixer()->set(main_.handle, settingsFor(main_, loop_));
    for (const Voice& voice : oneShots_) {
        if (sounding(voice)) liveMixer()->set(voice.handle, settingsFor(voice, false));
    }
}

void SoundPlayer::pruneOneShots() {
    // With no mixer running nothing counts as sounding, and the list empties.
    std::erase_if(oneShots_, [this](const Voice& v) { return !sounding(v); });
}

} // namespace engine
