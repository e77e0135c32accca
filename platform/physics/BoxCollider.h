#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A box collider.
class BoxCollider : public Collider {
public:
    /// Full size along each local axis, metres.
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);
    const FieldTable& fields() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    Vector3 size_ = Vector3::one();
};

} // namespace engine
