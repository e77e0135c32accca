#pragma once
// The upward launches level props give the bike. One prop can be heard by
// several rules at once: a jumping ball by the wheel that lands on it, the bike
// box and the ball's own script; a launch pad by every frame of one overlap.
// Added up they would throw the bike far beyond anything a level is built for,
// so within one contact with a prop the bike gets the strongest of those pushes
// once: later ones only top it up to that.
namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

class BikePush {
public:
    /// Seconds from a prop's first push on a body during which further pushes count as the same contact.
    static constexpr float kContactSeconds = 0.5f;

    /// Pushes `body` along world up with `newtons` for one physics step, on behalf of `prop`;
    /// within a contact only what exceeds the pushes already given is added.
    static void up(engine::Rigidbody& body, const engine::GameObject& prop, float newtons);
    /// The body of the bike a part belongs to: m_body of the BikeController on it or its nearest
    /// ancestor, else the body the part rides on; nullptr when there is none.
    static engine::Rigidbody* bikeBodyOf(const engine::GameObject& part);
    /// Forgets every contact (a new run inside one process: tests).
    static void reset();
};
