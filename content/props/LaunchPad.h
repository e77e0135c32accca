#pragma once
// "launchPad": a plate on the track with a flap and a spring that play when the
// bike comes within half a metre of its centre, which throws the bike upwards.
// The object's origin is the plate's top centre.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct LaunchPad {
    float length = 1.5f;  // metres along the track (x); 0.5 to 6
    float width = 3;      // metres across (z); 0.5 to 20
    static constexpr float kMinLength = 0.5f, kMaxLength = 6, kMinWidth = 0.5f, kMaxWidth = 20;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<LaunchPad>>& settings();

    /// Gives a placed object the pad's parts and its LoxoScrips, fired by the "Motorcycle" layer.
    void build(engine::GameObject& object) const;
};

} // namespace content
