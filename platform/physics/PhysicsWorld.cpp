#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/MeshSweep.h"

#include <algorithm>
#include <cfloat>
#include <tuple>

namespace engine {

// Applies the layer matrix to every pair before the narrow phase, every step,
// so a matrix change takes effect on the next step without rebuilding pairs.
class LayerFilterDispatcher : public btCollisionDispatcher {
public:
    LayerFilterDispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return world_.pairAllowed(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return world_.pairAllowed(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }

private:
    const PhysicsWorld& world_;
};

namespace {

uint64_t serialOf(const btCollisionObject* object) {
    const PhysicsObject* owner = PhysicsWorld::ownerOf(object);
    return owner ? owner->serial : 0;
}

bool queryAccepts(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers, bool wheels = false) {
    const PhysicsObject* owner = PhysicsWorld::ownerOf(object);
    if (!owner) return false;
    // A wheel is found by overlaps (a launch pad feels the tyre on it), never by rays or sweeps,
    // which would meet it from inside.
    if (owner->kind == PhysicsObject::Kind::WheelProbe && !wheels) return false;
    if (!((layerMask >> owner->layer) & 1u)) return false;
    // A wheel's probe pushes nothing, like a trigger, but it is the tyre: it counts as solid.
    return hitTriggers || !PhysicsWorld::isTrigger(object) || owner->kind == PhysicsObject::Kind::WheelProbe;
}

int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    if (!info) return -1;
    return info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

struct Candidates : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> found;
};

// The box a hit's shape (or compound child) is, or nullptr.
const btBoxShape* boxPiece(const btCollisionObject* object, int child) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child);
    }
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape) : nullptr;
}

// Whether every piece of an object is a box: rays answer those exactly themselves (addBoxHits), so
// Bullet's own cast at them, whose hits would be dropped, is not asked for.
bool onlyBoxes(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    }
    return compound->getNumChildShapes() > 0;
}

// Where a ray from outside enters a box (slab test): distance and world normal; false on a miss
// or when the ray starts inside (as Bullet, which reports no hit from inside a convex shape).
bool rayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& dir, float length,
            float& distance, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 p = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * dir;
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (std::fabs(p[a]) > half[a]) return false;
            continue;
        }
        float t0 = (-half[a] - p[a]) / d[a], t1 = (half[a] - p[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > length) return false;
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    distance = enter;
    normal = pose.getBasis() * local;
    return true;
}

PhysicsWorld::Hit rayHit(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace, const btVector3& from,
                         const btVector3& to, float length) {
    PhysicsWorld::Hit hit;
    hit.object = PhysicsWorld::ownerOf(r.m_collisionObject);
    hit.source = r.m_collisionObject;
    hit.child = childOf(r.m_localShapeInfo);
    hit.point = from.lerp(to, r.m_hitFraction);
    hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal.safeNormalize();
    hit.distance = r.m_hitFraction * length;
    return hit;
}

// Which of two hits raycastAll lists first: the nearer, on a tie the object that joined first, on
// a tie again the one found first (`a`).
bool listedBefore(const PhysicsWorld::Hit& b, const PhysicsWorld::Hit& a) {
    return b.distance < a.distance || (b.distance == a.distance && b.object->serial < a.object->serial);
}

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, float length, uint32_t mask, bool triggers)
        : from_(from), to_(to), length_(length), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return queryAccepts(object, mask_, triggers_) && !onlyBoxes(object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        hits.push_back(rayHit(r, normalInWorldSpace, from_, to_, length_));
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: we want every hit
    }
    std::vector<PhysicsWorld::Hit> hits;
    btVector3 from_, to_;
    float length_;
    uint32_t mask_;
    bool triggers_;
};

// The hit raycastAll would list first, without listing the rest: once one is known, Bullet turns
// away what lies beyond it. The cut-off sits a little past the nearest hit, so a hit that rounds to
// the same distance is still heard and the tie is settled as raycastAll settles it.
struct NearestRay : btCollisionWorld::RayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, float length, uint32_t mask, bool triggers)
        : from_(from), to_(to), length_(length), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return queryAccepts(object, mask_, triggers_) && !onlyBoxes(object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsWorld::Hit hit = rayHit(r, normalInWorldSpace, from_, to_, length_);
        // Boxes are answered exactly afterwards; Bullet's own answer for one may fall short of it.
        if (boxPiece(hit.source, hit.child)) return m_closestHitFraction;
        if (!found || listedBefore(hit, nearest)) {
            nearest = hit;
            found = true;
            constexpr float kTieRoom = 1e-5f;  // relative: many float steps, far below a millimetre
            m_closestHitFraction = std::min(1.0f, std::max(r.m_hitFraction * (1 + kTieRoom), FLT_MIN));
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    PhysicsWorld::Hit nearest;
    bool found = false;
    btVector3 from_, to_;
    float length_;
    uint32_t mask_;
    bool triggers_;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_, true);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand the probe over on either side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = (probeFirst ? w1 : w0)->getCollisionObject();
        PhysicsWorld::Hit hit;
        hit.object = PhysicsWorld::ownerOf(other);
        if (!hit.object) return 0;
        hit.child = probeFirst ? index1 : index0;
        hit.point = cp.getPositionWorldOnB();
        hit.normal = cp.m_normalWorldOnB;
        hits.push_back(hit);
        return 0;
    }
    std::vector<PhysicsWorld::Hit> hits;
    const btCollisionObject* probe = nullptr;
    uint32_t mask_;
    bool triggers_;
};

} // namespace

PhysicsWorld::PhysicsWorld(const LayerMatrix& layers)
    : layers_(layers),
      seenLayerVersion_(layers.version()),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<LayerFilterDispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())) {
    world_->setGravity(btVector3(0, 0, 0));
    btContactSolverInfo& info = world_->getSolverInfo();
    info.m_numIterations = kSolverIterations;
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    info.m_splitImpulse = 1;
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whoever added objects removes them; anything left is only unlinked here.
    for (int i = world_->getNumConstraints() - 1; i >= 0; --i) world_->removeConstraint(world_->getConstraint(i));
    auto& objects = world_->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world_->removeCollisionObject(objects[i]);
}

void PhysicsWorld::addBody(btRigidBody* body, PhysicsObject* owner) {
    owner->serial = nextSerial_++;
    body->setUserPointer(owner);
    world_->addRigidBody(body);
}

void PhysicsWorld::addObject(btCollisionObject* object, PhysicsObject* owner) {
    owner->serial = nextSerial_++;
    object->setUserPointer(owner);
    // Static objects never pair with each other in the broad phase: a track of boxes touching end
    // to end would otherwise keep hundreds of pairs alive for nothing.
    if (object->isStaticObject()) {
        world_->addCollisionObject(object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
        world_->addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::remove(btCollisionObject* object) {
    if (auto* body = btRigidBody::upcast(object)) {
        world_->removeRigidBody(body);
    } else {
        world_->removeCollisionObject(object);
    }
}

void PhysicsWorld::addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinked) {
    world_->addConstraint(constraint, disableCollisionsBetweenLinked);
}

void PhysicsWorld::removeConstraint(btTypedConstraint* constraint) { world_->removeConstraint(constraint); }

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const PhysicsObject* oa = ownerOf(a);
    const PhysicsObject* ob = ownerOf(b);
    if (!oa || !ob) return true;
    if (oa->body && oa->body == ob->body) return false;
    if (!layers_.collides(oa->layer, ob->layer)) return false;
    // Two probes never meet, and a trigger only reports what moves through it.
    const bool aProbe = oa->kind == PhysicsObject::Kind::WheelProbe, bProbe = ob->kind == PhysicsObject::Kind::WheelProbe;
    if (aProbe && bProbe) return false;
    if ((isTrigger(a) || isTrigger(b)) && !oa->body && !ob->body) return false;
    return true;
}

void PhysicsWorld::applyLayerChange() {
    if (seenLayerVersion_ == layers_.version()) return;
    seenLayerVersion_ = layers_.version();
    // Points kept from before the change would still push: drop them, and wake
    // everything so pairs that may touch again are looked at on this step.
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (!pairAllowed(m->getBody0(), m->getBody1())) m->clearManifold();
    }
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) objects[i]->activate(true);
}

void PhysicsWorld::step(float dt) {
    applyLayerChange();
    world_->stepSimulation(dt, 0, dt);
}

std::vector<PhysicsWorld::Hit> PhysicsWorld::raycastAll(const btVector3& from, const btVector3& dir, float maxDistance,
                                                        uint32_t layerMask, bool hitTriggers) const {
    btVector3 d = dir;
    if (d.length2() == 0 || !(maxDistance > 0)) return {};
    d.normalize();
    const float length = std::min(maxDistance, 1.0e6f);
    const btVector3 to = from + d * length;
    AllRays rays(from, to, length, layerMask, hitTriggers);
    world_->rayTest(from, to, rays);
    // Bullet casts rays at boxes within a tolerance that grows with the box: on a long piece of
    // track a ray straight down missed now and then, or stopped millimetres short. Boxes are
    // answered exactly here instead.
    std::erase_if(rays.hits, [](const Hit& h) { return boxPiece(h.source, h.child) != nullptr; });
    addBoxHits(from, d, length, layerMask, hitTriggers, rays.hits);
    std::stable_sort(rays.hits.begin(), rays.hits.end(), [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.object->serial < b.object->serial;
    });
    return std::move(rays.hits);
}

void PhysicsWorld::addBoxHits(const btVector3& from, const btVector3& d, float length, uint32_t layerMask,
                              bool hitTriggers, std::vector<Hit>& hits) const {
    const btVector3 to = from + d * length;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    Candidates candidates;
    world_->getBroadphase()->aabbTest(lo, hi, candidates);
    for (const btCollisionObject* object : candidates.found) {
        if (!queryAccepts(object, layerMask, hitTriggers)) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
        const int parts = compound ? compound->getNumChildShapes() : 1;
        for (int part = 0; part < parts; ++part) {
            const btBoxShape* box = boxPiece(object, compound ? part : -1);
            if (!box) continue;
            const btTransform pose =
                compound ? object->getWorldTransform() * compound->getChildTransform(part) : object->getWorldTransform();
            Hit hit;
            if (!rayBox(*box, pose, from, d, length, hit.distance, hit.normal)) continue;
            hit.object = ownerOf(object);
            hit.source = object;
            hit.child = compound ? part : -1;
            hit.point = from + d * hit.distance;
            hits.push_back(hit);
        }
    }
}

bool PhysicsWorld::raycast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, Hit& out) const {
    // The first of raycastAll's list, found as raycastAll finds it: Bullet's hits in its order, the
    // exact box hits after them.
    btVector3 d = dir;
    if (d.length2() == 0 || !(maxDistance > 0)) return false;
    d.normalize();
    const float length = std::min(maxDistance, 1.0e6f);
    const btVector3 to = from + d * length;
    NearestRay ray(from, to, length, layerMask, hitTriggers);
    world_->rayTest(from, to, ray);
    std::vector<Hit> boxes;
    addBoxHits(from, d, length, layerMask, hitTriggers, boxes);
    bool found = ray.found;
    if (found) out = ray.nearest;
    for (const Hit& box : boxes) {
        if (!found || listedBefore(box, out)) out = box;
        found = true;
    }
    return found;
}

namespace {

// Signed distance from a point to a box (negative inside), the outward direction there and the
// nearest surface point.
float boxDistance(const btBoxShape& box, const btTransform& pose, const btVector3& worldPoint, btVector3& normal,
                  btVector3& surface) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 p = pose.invXform(worldPoint);
    const btVector3 clamped(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                            std::clamp(p.z(), -half.z(), half.z()));
    btVector3 localNormal(0, 0, 0);
    float distance;
    if (clamped != p) {
        localNormal = p - clamped;
        distance = localNormal.length();
        localNormal /= distance;
        surface = pose * clamped;
    } else {
        int axis = 0;  // inside: the nearest face
        for (int a = 1; a < 3; ++a) {
            if (half[a] - std::fabs(p[a]) < half[axis] - std::fabs(p[axis])) axis = a;
        }
        localNormal[axis] = p[axis] >= 0 ? 1.0f : -1.0f;
        btVector3 onFace = p;
        onFace[axis] = localNormal[axis] * half[axis];
        surface = pose * onFace;
        distance = -(half[axis] - std::fabs(p[axis]));
    }
    normal = pose.getBasis() * localNormal;
    return distance;
}

// Sphere swept against a box by stepping along the sweep by the true distance, which can never
// overshoot: exact, where Bullet's iterative cast is off by centimetres on large boxes.
bool sweepBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, float radius,
              const btVector3& dir, float length, float& t, btVector3& normal, btVector3& point) {
    constexpr int kSteps = 48;
    constexpr float kTouch = 1e-5f;  // metres
    t = 0;
    for (int i = 0; i < kSteps; ++i) {
        const float gap = boxDistance(box, pose, from + dir * t, normal, point) - radius;
        if (gap <= kTouch) return normal.dot(dir) < 0 || t == 0;
        t += gap;
        if (t > length) return false;
    }
    return false;
}


} // namespace

bool PhysicsWorld::sphereCast(const btVector3& from, float radius, const btVector3& dir, float maxDistance,
                              uint32_t layerMask, bool hitTriggers, const PhysicsObject* ignore, Hit& out) const {
    btVector3 d = dir;
    if (d.length2() == 0 || !(radius > 0) || !(maxDistance >= 0)) return false;
    d.normalize();
    const float length = std::min(maxDistance, 1.0e6f);
    const btVector3 to = from + d * length;
    const btVector3 reach(radius, radius, radius);
    Candidates candidates;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    world_->getBroadphase()->aabbTest(lo - reach, hi + reach, candidates);
    bool found = false;
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* object : candidates.found) {
        const PhysicsObject* owner = ownerOf(object);
        if (!queryAccepts(object, layerMask, hitTriggers)) continue;
        if (ignore && (owner == ignore || (ignore->body && owner->body == ignore->body))) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
        const int parts = compound ? compound->getNumChildShapes() : 1;
        for (int part = 0; part < parts; ++part) {
            const btCollisionShape* piece = compound ? compound->getChildShape(part) : shape;
            const btTransform pose =
                compound ? object->getWorldTransform() * compound->getChildTransform(part) : object->getWorldTransform();
            float t;
            btVector3 normal, point;
            if (piece->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                if (!sweepBox(*static_cast<const btBoxShape*>(piece), pose, from, radius, d, length, t, normal, point))
                    continue;
            } else {
                btCollisionWorld::ClosestConvexResultCallback cast(from, to);
                if (piece->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
                    MeshSweep::cast(sphere, start, end, object, *static_cast<const btBvhTriangleMeshShape*>(piece),
                                    pose, cast);
                } else {
                    btCollisionWorld::objectQuerySingle(&sphere, start, end, const_cast<btCollisionObject*>(object),
                                                        piece, pose, cast, 0);
                }
                if (!cast.hasHit()) continue;
                t = cast.m_closestHitFraction * length;
                normal = cast.m_hitNormalWorld;
                point = cast.m_hitPointWorld;
            }
            // Nearest first; an exact tie keeps the object that joined the world first.
            if (found && (t > out.distance || (t == out.distance && owner->serial >= out.object->serial))) continue;
            found = true;
            out.object = owner;
            out.source = object;
            out.child = compound ? part : -1;
            out.distance = t;
            out.normal = normal.safeNormalize();
            out.point = point;
        }
    }
    return found;
}

std::vector<PhysicsWorld::Hit> PhysicsWorld::overlapSphere(const btVector3& centre, float radius, uint32_t layerMask,
                                                           bool hitTriggers) const {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    Overlaps overlaps(layerMask, hitTriggers);
    overlaps.probe = &probe;
    const_cast<btDiscreteDynamicsWorld&>(*world_).contactTest(&probe, overlaps);
    auto& hits = overlaps.hits;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.object->serial, a.child) < std::tie(b.object->serial, b.child);
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const Hit& a, const Hit& b) { return a.object == b.object && a.child == b.child; }),
               hits.end());
    return std::move(hits);
}

void PhysicsWorld::collectContacts(std::vector<Contact>& out, float touchDistance) const {
    out.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!pairAllowed(a, b)) continue;
        const bool swap = serialOf(a) > serialOf(b);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > touchDistance) continue;
            Contact c;
            c.a = swap ? b : a;
            c.b = swap ? a : b;
            c.childA = swap ? cp.m_index1 : cp.m_index0;
            c.childB = swap ? cp.m_index0 : cp.m_index1;
            c.pointA = swap ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
            c.pointB = swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
            c.normalOnB = swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
            c.distance = cp.getDistance();
            c.impulse = cp.getAppliedImpulse();
            out.push_back(c);
        }
    }
}

} // namespace engine
