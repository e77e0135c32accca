#pragma once
// Internal: the Bullet side of each component, owned by the component and
// managed by the PhysicsSystem.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsObject.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class WheelCollider;

struct ColliderBinding {
    uint64_t serial = 0;                        // registration order: the stable key of contact pairs
    Rigidbody* attached = nullptr;              // resolved body, or nullptr when static
    std::unique_ptr<btCollisionShape> shape;    // built for the current scale; nullptr when unusable
    btTransform localPose = btTransform::getIdentity();  // in the body's frame when attached
    // A standalone object: static solids, every trigger, and wheel probes.
    std::unique_ptr<btCompoundShape> wrapper;
    std::unique_ptr<btCollisionObject> object;
    PhysicsObject record;
    Matrix4x4 seenMatrix;                       // transform when last placed, to notice moves
    const GameObject* owner = nullptr;          // the collider's object and transform, for the per-step checks
    const Transform* transform = nullptr;
    Vector3 seenScale = Vector3::one();
    bool shapeDirty = true;
};

struct BodyBinding {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysicsObject record;
    std::vector<WheelCollider*> wheels;
    btVector3 autoCenter{0, 0, 0};             // object-local centre of mass from the colliders
    btVector3 autoInertia{1, 1, 1};
    btVector3 center{0, 0, 0};                 // the centre in use, object-local
    Vector3 writtenPosition;                   // what we last wrote to the transform
    Quaternion writtenRotation;
    btTransform previousPose = btTransform::getIdentity();  // object poses of the last two steps
    btTransform currentPose = btTransform::getIdentity();
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    btVector3 preStepVelocity{0, 0, 0}, preStepAngular{0, 0, 0};
    // Swept test of fast bodies: how far the centre of mass may go this step.
    float sweptRadius = 0.1f;      // metres
    float sweepThreshold = 0.1f;   // metres per step above which the sweep runs
    bool sweepHit = false;
    btVector3 sweepStart{0, 0, 0}, sweepDirection{0, 0, 0};
    float sweepReach = 0;          // metres
    bool inWorld = false;
};

} // namespace engine

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

/// The one door from the physics internals to the components' bindings.
struct PhysicsSystemAccess {
    static ColliderBinding* binding(const Collider& c) { return c.binding_.get(); }
    static BodyBinding* binding(const Rigidbody& b) { return b.binding_.get(); }
    /// Moves the centre of mass to `local` (object space) keeping the object's pose and motion.
    static void moveCenter(Rigidbody& body, const btVector3& local);
    static uint64_t serial(const Collider& c) {
        const ColliderBinding* b = binding(c);
        return b ? b->serial : 0;
    }
};

} // namespace engine
