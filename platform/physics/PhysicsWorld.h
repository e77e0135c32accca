#pragma once
// Internal: the Bullet world behind the components. Fixed step, fixed solver
// iterations, objects kept in insertion order, contacts and hits sorted by
// insertion serials, no clock read: the same calls give the same results bit for bit.
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsObject.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class LayerFilterDispatcher;

class PhysicsWorld {
public:
    static constexpr int kSolverIterations = 10;

    explicit PhysicsWorld(const LayerMatrix& layers);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a rigid body (its user pointer becomes `owner`).
    void addBody(btRigidBody* body, PhysicsObject* owner);
    /// Adds a collision object that is not a body (static collider, trigger, wheel probe).
    void addObject(btCollisionObject* object, PhysicsObject* owner);
    /// Removes either kind; its contacts vanish with it.
    void remove(btCollisionObject* object);
    /// Adds a joint's constraint; the two bodies stop colliding with each other when asked.
    void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinked);
    /// Removes a constraint added before.
    void removeConstraint(btTypedConstraint* constraint);

    /// Gravity applied by our own pre-step (Bullet's is kept at zero), m/s^2.
    btVector3 gravity{0.0f, -9.81f, 0.0f};

    /// One step of `dt` seconds.
    void step(float dt);

    /// True when the two objects may touch: the layer matrix, and never a body with its own parts.
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

    struct Hit {
        const PhysicsObject* object = nullptr;
        const btCollisionObject* source = nullptr;  // the Bullet object hit
        int child = -1;
        btVector3 point, normal;
        float distance = 0;  // metres along the query
    };
    /// Every hit along the ray, nearest first.
    std::vector<Hit> raycastAll(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                                bool hitTriggers) const;
    /// The nearest hit along the ray, or nothing.
    bool raycast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask, bool hitTriggers,
                 Hit& out) const;
    /// The nearest hit of a sphere swept along dir, skipping `ignore` and every part of its body (may be null).
    bool sphereCast(const btVector3& from, float radius, const btVector3& dir, float maxDistance, uint32_t layerMask,
                    bool hitTriggers, const PhysicsObject* ignore, Hit& out) const;
    /// Every object part overlapping the sphere, in insertion order.
    std::vector<Hit> overlapSphere(const btVector3& centre, float radius, uint32_t layerMask, bool hitTriggers) const;

    struct Contact {
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
        int childA = -1, childB = -1;
        btVector3 pointA, pointB, normalOnB;  // world
        float distance = 0;                    // metres, negative in penetration
        float impulse = 0;                     // N s along the normal, this step
    };
    /// Touching points of the last step, side A the earlier-inserted object, in Bullet's manifold
    /// order (the same in every run; ContactTracker sorts them into pairs).
    void collectContacts(std::vector<Contact>& out, float touchDistance) const;

    /// The Bullet world itself (tests, benches).
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }
    /// Our record behind a Bullet object, or nullptr for one we did not add.
    static const PhysicsObject* ownerOf(const btCollisionObject* object) {
        return static_cast<const PhysicsObject*>(object->getUserPointer());
    }
    /// Triggers are the objects Bullet gives no contact response.
    static bool isTrigger(const btCollisionObject* object) {
        return object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }

    /// Takes a layer matrix change into account: drops stale points, wakes everything. Idempotent.
    void applyLayerChange();

private:
    // Exact hits of a ray on every box piece along it (Bullet's are dropped in favour of these).
    void addBoxHits(const btVector3& from, const btVector3& dir, float length, uint32_t layerMask, bool hitTriggers,
                    std::vector<Hit>& hits) const;

    const LayerMatrix& layers_;
    uint32_t seenLayerVersion_;
    uint64_t nextSerial_ = 1;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<LayerFilterDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

} // namespace engine
