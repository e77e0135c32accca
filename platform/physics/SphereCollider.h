#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A sphere collider; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    /// Radius, metres.
    float radius() const { return radius_; }
    void setRadius(float radius);
    const FieldTable& fields() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
