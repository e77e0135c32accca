#pragma once
// The prop kinds that are a tagged trigger volume and little else, which the
// rider's and the bike box's rules act on. Sizes in metres; each volume stands
// on the object's origin (its foot) unless said otherwise. An unseen volume
// gets a signpost at its far edge unless `sign` is off.
#include "content/props/PropSettings.h"
#include "platform/math/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

namespace content {

/// "zone": a rule volume; `rule` is one of "DontFail", "tutorial", "boost", "cam", "gravity", "fly",
/// "CheckStart" (the last ends the lean auto-release for the attempt).
struct RuleZone {
    std::string rule = "tutorial";
    engine::Vector3 size{2, 6, 8}; // 0.1 to 500 each
    bool sign = true;
    /// The tags a zone may carry.
    static bool known(const std::string& rule);
    static const std::vector<PropSetting<RuleZone>>& settings();
    void build(engine::GameObject& object) const;
};

/// "sound": plays a sound of the sound bank once when the bike box passes ("SoundActivate").
struct PlacedSound {
    std::string sound = "Whoosh"; // a SoundBank name
    engine::Vector3 size{1, 6, 8};
    bool sign = true;
    static const std::vector<PropSetting<PlacedSound>>& settings();
    void build(engine::GameObject& object) const;
};

/// "headingReversal": turns the bike to face the other way once ("rotateBike"); the volume goes with it.
struct HeadingReversal {
    engine::Vector3 size{1, 6, 8};
    bool sign = true;
    static const std::vector<PropSetting<HeadingReversal>>& settings();
    void build(engine::GameObject& object) const;
};

/// "spikes": a bed of spikes that springs up when the rider reaches it ("spikes").
struct Spikes {
    float length = 2; // metres along the track; 0.5 to 20
    float width = 3;  // metres across; 0.5 to 20
    static const std::vector<PropSetting<Spikes>>& settings();
    void build(engine::GameObject& object) const;
};

/// "fallingStone": a boulder hanging `height` above the origin that drops when the rider passes under it
/// ("stones"), through the track and out of the level.
struct FallingStone {
    float height = 6;   // metres; 2 to 50
    float radius = 0.8f; // metres; 0.2 to 4
    static const std::vector<PropSetting<FallingStone>>& settings();
    void build(engine::GameObject& object) const;
};

} // namespace content
