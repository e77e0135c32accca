/*
 * Moves the music's volume a little each frame towards a target chosen by whether a listed voice
 * is playing. No state is kept between frames beyond the track's own volume, so a fade can reverse
 * midway.
 */
#include "game/play/MusicDucking.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

const engine::FieldTable& MusicDucking::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<MusicDucking>(
        {
            field("music", &MusicDucking::music),
            field("voices", &MusicDucking::voices),
            field("duckedVolume", &MusicDucking::duckedVolume),
            field("fadeSeconds", &MusicDucking::fadeSeconds),
        },
        &Component::fields());
    return table;
}

void MusicDucking::update() {
    engine::AudioSource* track = music.get();
    if (!track) return;
    bool speaking = false;
    for (const auto& voice : voices) {
        if (const engine::AudioSource* v = voice.get(); v && v->isPlaying()) speaking = true;
    }
    const float target = speaking ? duckedVolume : 1.0f;
    // With 0.3 and 0.25 s, a frame of 0.02 s moves 0.7 * 0.02 / 0.25 = 0.056. A fade time of zero
    // or less gives a step of 1, which jumps straight to the target.
    const float step = fadeSeconds > 0 ? (1 - duckedVolume) * engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
    track->setVolume(engine::Mathf::moveTowards(track->volume(), target, step));
}
