#pragma once
// Base of the joints: ties this object's body to another body, or to the world.
#include "platform/physics/PhysicsComponent.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

#include <limits>
#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Joint : public PhysicsComponent {
public:
    Joint();
    ~Joint() override;

    /// The other body, or empty to hold to the world.
    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    /// Anchor in this object's local space, metres.
    const Vector3& anchor() const { return anchor_; }
    void setAnchor(const Vector3& anchor);
    /// Main axis in this object's local space.
    const Vector3& axis() const { return axis_; }
    void setAxis(const Vector3& axis);
    /// The joint breaks (and is removed) past this force, N, or torque, N m.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force) { breakForce_ = force; }
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);
    /// True once the joint broke.
    bool broken() const { return broken_; }
    /// Solver passes for this joint each step; 0 takes the world's. A chain of light limbs
    /// sliding on the ground needs more than the world's to stay together.
    int solverIterations() const { return solverIterations_; }
    void setSolverIterations(int iterations);
    /// Share of the joint's drift corrected each step, 0..1; 0 takes the world's (0.2).
    float errorCorrection() const { return errorCorrection_; }
    void setErrorCorrection(float share);

    /// Settings read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    /// Ties the bodies (the constraint is made before the next step).
    void onEnable() override;
    /// Lets them go.
    void onDisable() override;

    /// Builds the Bullet constraint between the two bodies (frames given in each body's frame).
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;

protected:
    void jointChanged();

private:
    friend class PhysicsSystem;
    Ref<Rigidbody> connected_;
    Vector3 anchor_ = Vector3::zero();
    Vector3 axis_ = Vector3::right();
    float breakForce_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    bool broken_ = false;
    int solverIterations_ = 0;
    float errorCorrection_ = 0;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool dirty_ = true;
};

} // namespace engine
