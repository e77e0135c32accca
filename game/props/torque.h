#pragma once
// Spins an obstacle's rigid body (a rolling log, a drum) with a torque every
// physics step, independent of its mass. It may wait switched off in a level
// until the rider's triggers switch it on. Touching an object tagged "rigid"
// stops it for good and knocks that object loose; a punch pad kicks a spinning
// one downwards.
//
// Axes: world right (+x) with isRight, otherwise world forward (+z), the axis
// about which a level's obstacles roll along the track.
#include "game/bike/SpinDrive.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

class torque : public SpinDrive {
public:
    engine::Ref<engine::Rigidbody> rigid; // the object's own body, taken at start
    float speed = 0;                      // rad/s^2 of spin each step; also scales a punch's kick
    bool isRight = false;                 // spin about world right instead of world forward
    bool isBack = false;                  // spin about world forward the other way, constraints as set

    /// The punch kick: world up x speed x this, rad/s^2, for one step.
    static constexpr float kPunchKick = -1e14f;
    /// Spin about right: X position and Y, Z rotation frozen.
    static constexpr uint32_t kRightConstraints =
        engine::FreezePositionX | engine::FreezeRotationY | engine::FreezeRotationZ;
    /// Spin about forward: Z position and X, Y rotation frozen, so only the spin axis stays free.
    static constexpr uint32_t kForwardConstraints =
        engine::FreezePositionZ | engine::FreezeRotationX | engine::FreezeRotationY;

    const engine::FieldTable& fields() const override;
    /// Takes the body and sets its constraints (unless isBack).
    void start() override;
    /// The spin torque.
    void fixedUpdate() override;
    /// "rigid" stops the obstacle and frees the other object; "punch" kicks a spinning one.
    void onCollisionEnter(const engine::Collision& collision) override;

    /// The angular acceleration one step applies, rad/s^2 (world axes).
    engine::Vector3 spin() const;
    /// The kick a punch gives, rad/s^2, limited to what brings the body to its top angular
    /// speed in one step; zero when stopped or when speed is not a finite number.
    engine::Vector3 punchKick() const;

private:
    void stopAgainst(engine::GameObject& other);
};
