#pragma once
// What a bike model carries beside its physics: the engine sound (start,
// loop, synthesiser, nitro), the ride sounds (skid, landing, crash), skid
// marks, the riding rider's live pose on the shared limb layout with its
// crash ragdoll, and the celebrating rider's victory animations.
#include "content/bikes/BikeData.h"
#include "platform/audio/EngineToneGenerator.h"

#include <string>

class BikeController;

namespace engine {
class GameObject;
}

namespace content {

/// A bike's engine sound: the synthesiser's character and RPM range and its nitro clip.
struct BikeVoice {
    engine::EngineTimbre timbre = engine::EngineTimbre::Single;
    float idleRPM = 1200;       // rev/min the sound falls back to
    float maxRPM = 9000;        // rev/min, the synthesiser's limit
    float acceleration = 6000;  // rev/min per second
    std::string nitroClip = "Nitro";
};

class BikeLife {
public:
    /// Adds the sounds, skid marks, rider pose, ragdoll and victory animations to a built bike.
    static void add(BikeController& bike, const BikeData& data, const BikeVoice& voice);
    /// The voice a bike file gives its bike (the loader has checked the timbre's name and the ranges).
    static BikeVoice voiceOf(const BikeData& data);
    /// The shared skid-mark decal (a resource, made once).
    static engine::GameObject* skidMarkTemplate();
};

} // namespace content
