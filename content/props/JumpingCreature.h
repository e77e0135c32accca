#pragma once
// "jumpingCreature": a creature that jumps straight up at a fixed rhythm, first
// `firstJump` seconds after the level starts, then every 10 s (MoasavrRun).
// Touching it is a crash. The object's origin is the creature's feet.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct JumpingCreature {
    float firstJump = 5;   // seconds; 0 to 60
    float height = 3;      // metres of each jump; 0.5 to 20
    static constexpr float kMaxFirstJump = 60, kMinHeight = 0.5f, kMaxHeight = 20;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<JumpingCreature>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
