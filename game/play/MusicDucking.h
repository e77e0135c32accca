#pragma once
// Steps the level music back while a voice of the ride's end speaks (the
// finish's "good job", the complete and failed stings), and brings it back up
// after, so the words are heard over the music.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
}

class MusicDucking : public engine::Component {
public:
    engine::Ref<engine::AudioSource> music;
    std::vector<engine::Ref<engine::AudioSource>> voices;
    float duckedVolume = 0.3f; // the music's volume under a voice
    float fadeSeconds = 0.25f; // for the whole step down or up

    const engine::FieldTable& fields() const override;
    /// On unscaled time: the result panel may stop the game's clock while it speaks.
    void update() override;
};
