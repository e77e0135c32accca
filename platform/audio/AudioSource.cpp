/*
 * Describes a source's settings as a field table and lets player_ do the playing. Calls to play()
 * and playOneShot() must first pass canPlay(), while onEnable() starts the player directly and
 * onDisable() stops it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioFieldCodecs.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

const FieldTable& AudioSource::fields() const {
    using A = AudioSource;
    // Built on the first call and shared by all sources. The qualified Component::fields() call is
    // not virtual, so it does not come back into this function.
    static const auto table = FieldTable::of<AudioSource>(
        {
            field("clip", &A::clip, &A::setClip),
            field("volume", &A::volume, &A::setVolume),
            field("pitch", &A::pitch, &A::setPitch),
            field("loop", &A::loop, &A::setLoop),
            field("mute", &A::mute, &A::setMute),
            field("playOnAwake", &A::playOnAwake, &A::setPlayOnAwake),
            field("ignoreListenerPause", &A::ignoreListenerPause, &A::setIgnoreListenerPause),
        },
        &Component::fields());
    return table;
}

void AudioSource::onEnable() {
    // Set before playing, and read again at each enable because the path can change in between.
    player_.setOwner(gameObject()->path());
    if (playOnAwake_ && clip()) player_.play();
}

void AudioSource::onDisable() {
    player_.stop();
}

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::warn("audio source on '", gameObject() ? gameObject()->path() : std::string("?"), "': cannot ", what,
              " while the source is disabled or inactive");
    return false;
}

void AudioSource::play() {
    if (canPlay("play")) player_.play();
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (canPlay("play a one-shot")) player_.playOneShot(clip, volumeScale);
}

} // namespace engine
