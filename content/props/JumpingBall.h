#pragma once
// "jumpingBall": a big bouncing ball (tag "jumpingBall") that launches the bike
// that lands on it. The object's origin is the ball's centre.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct JumpingBall {
    float radius = 0.8f; // metres; 0.2 to 4
    static constexpr float kMinRadius = 0.2f, kMaxRadius = 4;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<JumpingBall>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
