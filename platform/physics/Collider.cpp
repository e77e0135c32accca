/*
 * Holds a collider's common settings and ties them to its part in the physics world. Setters store
 * the value, mark the binding's shape dirty and notify the PhysicsSystem; they do not build a
 * Bullet shape themselves. The binding is dropped on disable, and while there is none the queries
 * fall back on the object's hierarchy and position.
 */
#include "platform/physics/Collider.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsFieldCodecs.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

Collider::Collider() = default;

const FieldTable& Collider::fields() const {
    static const auto table = FieldTable::of<Collider>(
        {
            field("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger),
            field("material", &Collider::material, &Collider::setMaterial),
            field("center", &Collider::center, &Collider::setCenter),
        },
        &Component::fields());
    return table;
}

// Defined here because the unique_ptr needs the complete ColliderBinding, which the header only
// declares.
Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    material_ = material;
    shapeChanged();
}

void Collider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (binding_) binding_->shapeDirty = true;
    if (PhysicsSystem* system = PhysicsSystem::existing()) system->markDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (binding_) return binding_->attached;
    return gameObject() ? gameObject()->getComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    Bounds out;
    out.center = gameObject() ? gameObject()->transform().position() : Vector3::zero();
    if (!binding_ || !binding_->shape) return out;
    btTransform pose;
    const btCollisionShape* shape = binding_->shape.get();
    if (binding_->object) {
        // A standalone object carries its shape as child 0 of the wrapper, so the child's offset
        // must be included.
        pose = binding_->object->getWorldTransform() * binding_->wrapper->getChildTransform(0);
    } else if (BodyBinding* body = binding_->attached ? PhysicsSystemAccess::binding(*binding_->attached) : nullptr;
               body && body->body) {
        // localPose is relative to the centre of mass, as is Bullet's body transform, so the two
        // combine directly.
        pose = body->body->getWorldTransform() * binding_->localPose;
    } else {
        return out;
    }
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    out.center = fromBt((lo + hi) * 0.5f);
    out.extents = fromBt((hi - lo) * 0.5f);
    return out;
}

void Collider::onEnable() {
    if (PhysicsSystem* system = PhysicsSystem::required("collider on '" + gameObject()->path() + "'")) {
        system->registerCollider(*this);
    }
}

void Collider::onDisable() {
    // Unregistering comes before the reset, while the binding still exists.
    if (PhysicsSystem* system = PhysicsSystem::existing()) system->unregisterCollider(*this);
    binding_.reset();
}

} // namespace engine
