/*
 * Stores a clip as its name alone and reads it back by looking that name up in the sound bank, so
 * a clip the bank does not list can be written but is refused on reading.
 */
#include "platform/audio/AudioFieldCodecs.h"

#include "platform/audio/SoundBank.h"

#include <algorithm>

namespace engine {

nlohmann::json FieldCodec<AudioClipPtr>::write(const AudioClipPtr& clip) {
    return clip ? nlohmann::json(clip->name()) : nlohmann::json();
}

// An empty string means success; with an error text, out keeps its old value.
std::string FieldCodec<AudioClipPtr>::read(const nlohmann::json& j, AudioClipPtr& out) {
    if (j.is_null()) {
        out = nullptr;
        return {};
    }
    if (!j.is_string()) return "expected " + kind() + ", not " + j.dump();
    const std::string name = j.get<std::string>();
    const std::vector<std::string> names = SoundBank::names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        return "no sound named '" + name + "' (expected one of " + known + ")";
    }
    out = SoundBank::clip(name);
    return {};
}

// Gives one value that differs by name: null for ButtonClick, otherwise ButtonClick.
std::vector<AudioClipPtr> FieldCodec<AudioClipPtr>::variants(const AudioClipPtr& clip) {
    constexpr const char* kSample = "ButtonClick"; // short: cheap to build
    if (clip && clip->name() == kSample) return {nullptr};
    return {SoundBank::clip(kSample)};
}

} // namespace engine
