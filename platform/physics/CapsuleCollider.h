#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A capsule collider along one local axis.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    /// Radius of the caps, metres.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Full height including both caps, metres.
    float height() const { return height_; }
    void setHeight(float height);
    /// The local axis the capsule lies along.
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    const FieldTable& fields() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

} // namespace engine
