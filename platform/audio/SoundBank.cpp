/*
 * Hands out the game's synthesised sounds by name, building each on first request and keeping it
 * for later calls. A fixed table maps names to builder functions, and clip() looks in a cache
 * before it searches that table. There are two caches, one for audible clips and one for silent
 * ones, chosen at each call by whether the running audio system mixes. The other lookups and the
 * preload go through clip(), so they share its caches.
 */
#include "platform/audio/SoundBank.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicLoops.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/SynthBuffer.h"
#include "platform/core/Log.h"

#include <functional>
#include <map>
#include <optional>

namespace engine {

namespace {

using Builder = std::function<AudioClipPtr()>;

const std::vector<std::pair<std::string, Builder>>& builders() {
    static const std::vector<std::pair<std::string, Builder>> table = [] {
        std::vector<std::pair<std::string, Builder>> t = {
            {"EngineStart", [] { return sfx::engineStart(EngineTimbre::Twin); }},
            {"Nitro", sfx::nitro},
            {"CoinTick", sfx::coinTick},
            {"ButtonClick", sfx::buttonClick},
            {"Crash", sfx::crash},
            {"Checkpoint", sfx::checkpoint},
            {"Fireworks", sfx::fireworks},
            {"Explosion", sfx::explosion},
            {"Complete", sfx::complete},
            {"Failed", sfx::failed},
            {"GoodJob", sfx::goodJob},
            {"Whoosh", sfx::whoosh},
            {"Skid", sfx::skid},
            {"Landing", sfx::landing},
            {"MenuMusic", music::menuTrack},
        };
        // engineLoop() and levelMusic() put these numbered names together again, so the prefixes
        // must match theirs. The index is captured by value because the builder runs long after
        // the loop has ended.
        for (int i = 0; i < kEngineTimbreCount; ++i) {
            t.push_back({"EngineLoop" + std::to_string(i), [i] { return sfx::engineLoop(static_cast<EngineTimbre>(i)); }});
        }
        for (int i = 0; i < music::kLevelTrackCount; ++i) {
            t.push_back({"GameMusic" + std::to_string(i), [i] { return music::levelTrack(i); }});
        }
        return t;
    }();
    return table;
}

using Clips = std::map<std::string, AudioClipPtr, std::less<>>;

// The sounds as heard, and the same sounds built silent for runs that mix nothing: kept apart,
// so a process that rides with sound off and then with sound on hears every sound.
Clips& built(bool silent) {
    static Clips heard, quiet;
    return silent ? quiet : heard;
}

// Sound switched off: no voice is ever mixed, so only a clip's length and layout count.
bool nothingIsMixed() {
    // With no system running this is false, so sounds asked for before start() are built audible.
    const AudioSystem* system = AudioSystem::running();
    return system && !system->mixes();
}

} // namespace

AudioClipPtr SoundBank::clip(std::string_view name) {
    const bool silent = nothingIsMixed();
    auto& cache = built(silent);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const auto& [known, build] : builders()) {
        if (known == name) {
            std::optional<SilentSynthesis> quiet;
            // Held in the outer scope so that it is still alive while build() runs; inside the
            // if's own block it would end too early.
            if (silent) quiet.emplace();
            AudioClipPtr clip = build();
            // Stored under the mode read at the top of the call, the same one the sound was built
            // in.
            cache.emplace(known, clip);
            return clip;
        }
    }
    Log::error("sound bank: no sound named '", name, "'");
    return nullptr;
}

AudioClipPtr SoundBank::engineLoop(EngineTimbre timbre) {
    return clip("EngineLoop" + std::to_string(static_cast<int>(timbre)));
}

std::vector<AudioClipPtr> SoundBank::levelMusic() {
    std::vector<AudioClipPtr> out;
    for (int i = 0; i < music::kLevelTrackCount; ++i) out.push_back(clip("GameMusic" + std::to_string(i)));
    return out;
}

void SoundBank::preloadAll() {
    // Fills only the cache for the current mode; after a restart in the other mode, sounds are
    // built again on demand.
    for (const auto& entry : builders()) clip(entry.first);
}

std::vector<std::string> SoundBank::names() {
    std::vector<std::string> out;
    for (const auto& entry : builders()) out.push_back(entry.first);
    return out;
}

void SoundBank::clear() {
    // The builder table stays, so a later clip() call simply builds its sound anew.
    built(false).clear();
    built(true).clear();
}

} // namespace engine
