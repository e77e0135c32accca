#pragma once
#include "platform/physics/Joint.h"

namespace engine {

/// A ball joint with a cone of swing and a range of twist about the axis: a ragdoll's shoulder or hip.
class CharacterJoint : public Joint {
public:
    /// Degrees of swing away from the axis, in the two directions across it.
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void setSwingLimits(float swing1Degrees, float swing2Degrees);
    /// Degrees of twist about the axis.
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void setTwistLimits(float lowDegrees, float highDegrees);
    const FieldTable& fields() const override;
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                      const btTransform& frameB) const override;

private:
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
};

} // namespace engine
