#pragma once
// How a sound source's clip is written in template files: the name of one of
// the game's sounds (SoundBank.h lists them), or null for none.
#include "platform/audio/AudioClip.h"
#include "platform/core/FieldCodec.h"

namespace engine {

template <> struct FieldCodec<AudioClipPtr> {
    static std::string kind() { return "the name of one of the game's sounds, or null"; }
    static nlohmann::json write(const AudioClipPtr& clip);
    static std::string read(const nlohmann::json& j, AudioClipPtr& out);
    static std::vector<AudioClipPtr> variants(const AudioClipPtr& clip);
};

} // namespace engine
