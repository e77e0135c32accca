#pragma once
// A simulated body. Its object's transform follows the simulation after every
// step; moving the transform by hand teleports the body. Forces added between
// two steps act in the next step only (see ForceMode). Values are world-space,
// SI units, angles of angular velocity in radians per second.
//
// What the transform reads when the body interpolates (0.02 s steps):
//   fixedUpdate, contact hooks, between frames: the simulated pose, = position() / rotation();
//   update, lateUpdate, render: the drawn pose, blended between the last two steps by how far
//     the frame's time is past the last step, so it trails the simulation by up to one step.
// Children (wheels, rider) ride on whichever pose the transform shows. Moving the transform
// in update teleports the body from the drawn pose; game logic reads position() / rotation().
#include "platform/physics/PhysicsComponent.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

struct BodyBinding;
class PhysicsSystem;
struct PhysicsSystemAccess;

class Rigidbody : public PhysicsComponent {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// kg; zero, negative or NaN values are logged and ignored.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag D: each step v <- v / (1 + D dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular drag, the same formula on the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Whether world gravity pulls on the body.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    /// Kinematic bodies move only by movePosition / moveRotation or their transform, and push others.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    /// Whether the transform shows a pose blended between the last two steps in update and render.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    /// Frozen world axes (RigidbodyConstraints bits).
    uint32_t constraints() const { return constraints_; }
    void setConstraints(uint32_t constraints);
    /// Continuous sweeps bodies that move a quarter of their thinnest side in a step (Discrete: half).
    CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    /// rad/s; the angular speed never exceeds it (7 unless set).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    /// Centre of mass in the object's local space, metres.
    Vector3 centerOfMass() const;
    void setCenterOfMass(const Vector3& local);
    /// Back to the centre computed from the colliders.
    void resetCenterOfMass();
    /// World position of the centre of mass.
    Vector3 worldCenterOfMass() const;
    /// Diagonal inertia tensor in the body's axes, kg m^2.
    Vector3 inertiaTensor() const;
    void setInertiaTensor(const Vector3& diagonal);
    /// Back to the tensor computed from the colliders and the mass.
    void resetInertiaTensor();

    /// Linear velocity, m/s.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    /// Angular velocity, rad/s, world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    /// Velocity of the body at a world point, m/s.
    Vector3 getPointVelocity(const Vector3& worldPoint) const;
    /// The simulated pose (the transform may show an interpolated one).
    Vector3 position() const;
    /// The simulated rotation.
    Quaternion rotation() const;

    /// Adds a force at the centre of mass, world axes.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force in the body's local axes.
    void addRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the same push plus the torque it makes about the centre of mass.
    void addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque, world axes (positive about +z turns +x towards +y).
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque in the body's local axes.
    void addRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from `position`, fading linearly to zero at `radius`; upwards lifts the point of push.
    void addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// Kinematic: reach this position by the end of the next step (others are pushed on the way).
    void movePosition(const Vector3& position);
    /// Kinematic: reach this rotation by the end of the next step.
    void moveRotation(const Quaternion& rotation);

    /// True while the body rests and is not simulated.
    bool isSleeping() const;
    /// Stops the body and lets it rest until something touches or pushes it.
    void sleep();
    /// Simulates the body again.
    void wakeUp();

    /// Settings read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    /// Joins the world (see PhysicsSystem).
    void onEnable() override;
    /// Leaves it; its colliders become static.
    void onDisable() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsSystemAccess;
    friend class WheelSolver;
    friend struct BodyBinding;
    bool checkVector(const Vector3& v, const char* what) const;
    bool ensureBuilt() const;

    // Forces and torques added since the last step, one sum per ForceMode.
    Vector3 pendingForce_[4] = {};
    Vector3 pendingTorque_[4] = {};

    std::unique_ptr<BodyBinding> binding_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    uint32_t constraints_ = FreezeNone;
    CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7.0f;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_ = Vector3::zero();
    bool customInertia_ = false;
    Vector3 inertia_ = Vector3::one();
};

} // namespace engine
