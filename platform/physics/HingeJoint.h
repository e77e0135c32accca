#pragma once
#include "platform/physics/Joint.h"

namespace engine {

/// Turns about the axis only, optionally between two angles.
class HingeJoint : public Joint {
public:
    /// Whether the limits below hold the hinge.
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    /// Degrees, relative to the pose at creation.
    const JointLimits& limits() const { return limits_; }
    void setLimits(const JointLimits& limits);
    const FieldTable& fields() const override;
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                      const btTransform& frameB) const override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

} // namespace engine
