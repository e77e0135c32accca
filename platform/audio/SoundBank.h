#pragma once
// Every sound the game plays, by name, built in code on first use and kept.
//
// Effects: "EngineStart", "EngineLoop0".."EngineLoop3" (one per EngineTimbre:
// single, twin, four, twostroke), "Nitro", "CoinTick", "ButtonClick", "Crash",
// "Checkpoint", "Fireworks", "Explosion", "Complete", "Failed", "GoodJob",
// "Whoosh", "Skid", "Landing". Music loops: "MenuMusic", "GameMusic0".."GameMusic2".
#include "platform/audio/AudioClip.h"
#include "platform/audio/EngineToneGenerator.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundBank {
public:
    /// The clip of that name (built the first time); an unknown name logs it and returns nullptr.
    /// While the running audio system mixes nothing (sound switched off) the clip is silent, of
    /// the same length and layout, and built in a fraction of the time.
    static AudioClipPtr clip(std::string_view name);
    /// The engine loop of one timbre.
    static AudioClipPtr engineLoop(EngineTimbre timbre);
    /// The gameplay music loops in the order levels cycle through them.
    static std::vector<AudioClipPtr> levelMusic();
    /// Builds every sound now (about a quarter of a second), e.g. behind the splash screen's loading bar.
    static void preloadAll();
    /// Every name clip() knows.
    static std::vector<std::string> names();
    /// Drops the built clips (sources playing them keep theirs).
    static void clear();
};

} // namespace engine
