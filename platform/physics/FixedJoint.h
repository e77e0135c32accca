#pragma once
#include "platform/physics/Joint.h"

namespace engine {

/// Holds the two bodies in their pose at creation.
class FixedJoint : public Joint {
public:
    const FieldTable& fields() const override;
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

} // namespace engine
