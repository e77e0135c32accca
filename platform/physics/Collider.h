#pragma once
// Base of every collider. A collider joins the body found on its own object or
// the nearest ancestor with a Rigidbody (several colliders make one compound
// body); without one it is static. Triggers report overlaps and push nothing.
// Its contacts go to the components on its own object and on its body's object,
// each call naming this collider as the receiver's own (Collision.h says who hears what).
#include "platform/physics/PhysicsComponent.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>

class btCollisionShape;

namespace engine {

struct ColliderBinding;
class PhysicsSystem;
struct PhysicsSystemAccess;

class Collider : public PhysicsComponent {
public:
    Collider();
    ~Collider() override;

    /// Trigger colliders report onTrigger* and take part in no collision response.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Friction and bounciness of the surface.
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material);
    /// Offset of the shape in the object's local space, metres.
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    /// The body this collider belongs to, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape (empty at the object's position while not in the world).
    Bounds bounds() const;

    /// Settings read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    /// Joins the world (see PhysicsSystem).
    void onEnable() override;
    /// Leaves it, with Exit to everything touching.
    void onDisable() override;

    /// Builds the Bullet shape for the given world scale; nullptr (and one log line) when the size is unusable.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const = 0;

protected:
    /// Shape parameters changed: the world rebuilds this collider's part before the next step.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    friend struct PhysicsSystemAccess;
    friend class WheelSolver;
    std::unique_ptr<ColliderBinding> binding_;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    Vector3 center_ = Vector3::zero();
};

} // namespace engine
