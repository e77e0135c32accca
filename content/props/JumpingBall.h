#pragma once
// "jumpingBall": a big bouncing ball (tag "jumpingBall") that launches the bike
// that lands on it. The object's origin is the ball's centre.
namespace engine {
class GameObject;
}

namespace content {

struct JumpingBall {
    float radius = 0.8f; // metres; 0.2 to 4
    static constexpr float kMinRadius = 0.2f, kMaxRadius = 4;

    void build(engine::GameObject& object) const;
};

} // namespace content
