/*
 * Keeps a Bullet world in step with the engine's components. Registering or removing a component
 * mostly just marks the system dirty; a later rebuild, run before a step or a query, works out
 * which body owns which collider and makes the shapes, objects and joints. A step takes in
 * transforms moved by hand, simulates, writes poses back and then delivers contacts. Between steps
 * inputRefresh draws interpolated poses and endOfFrame puts the simulated ones back. The last pose
 * written to each body tells the system's own writes from someone else's.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Joint.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Set by the constructor and cleared by the destructor of the same system, so an older system that
// dies after being replaced does not clear its successor.
PhysicsSystem* g_current = nullptr;

// Resting contacts wobble by fractions of a millimetre around zero; counting
// anything within this distance as touching keeps Enter / Exit from flickering.
constexpr float kTouchDistance = 0.01f;  // metres

// Leaves the scale out, since a Bullet transform holds rotation and position alone; scale goes
// into the shape instead.
btTransform poseOf(const Transform& t) { return toBt(t.position(), t.rotation()); }

// Looks up the collider behind one side of a contact and returns its friction or bounciness, with
// the matching combine mode in `mode`. `index` is the compound child. An object without a collider
// gets a default PhysicMaterial.
float combineFor(const btCollisionObjectWrapper* w, int index, bool bounce, PhysicMaterialCombine& mode) {
    const PhysicsObject* owner = PhysicsWorld::ownerOf(w->getCollisionObject());
    const Collider* c = owner ? owner->colliderAt(index) : nullptr;
    const PhysicMaterial m = c ? c->material() : PhysicMaterial{};
    mode = bounce ? m.bounceCombine : m.frictionCombine;
    return bounce ? m.bounciness : m.dynamicFriction;
}

// Friction and bounciness per pair, from both colliders' materials and combine modes.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    PhysicMaterialCombine m0, m1;
    // Both calls must finish before the modes are read, as m0 and m1 are filled by them; the
    // bounce pass below reuses the same two variables. Sliding friction is what feeds Bullet here,
    // not staticFriction.
    const float f0 = combineFor(w0, index0, false, m0), f1 = combineFor(w1, index1, false, m1);
    cp.m_combinedFriction = combineMaterialValue(f0, m0, f1, m1);
    const float b0 = combineFor(w0, index0, true, m0), b1 = combineFor(w1, index1, true, m1);
    cp.m_combinedRestitution = combineMaterialValue(b0, m0, b1, m1);
    return true;
}

// Exact comparison: any change at all, even a rounding-sized one, was made by someone else.
bool samePose(const Vector3& p, const Quaternion& q, const Vector3& p0, const Quaternion& q0) {
    return p.x == p0.x && p.y == p0.y && p.z == p0.z && q.x == q0.x && q.y == q0.y && q.z == q0.z && q.w == q0.w;
}

// Needed next to samePose because NaN equals nothing: a NaN pose shows up there as moved and must
// be caught before it reaches Bullet.
bool finitePose(const Vector3& p, const Quaternion& q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool isProbe(const Collider& c) { return dynamic_cast<const WheelCollider*>(&c) != nullptr; }

} // namespace

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<PhysicsWorld>(layers_)),
      contacts_(std::make_unique<ContactTracker>()),
      simulatedTime_(Time::timeAsDouble()) {
    // Bullet has one such hook for the whole process, and calls it for contacts where at least one
    // object carries CF_CUSTOM_MATERIAL_CALLBACK.
    gContactAddedCallback = &combineMaterials;
    if (g_current) Log::error("PhysicsSystem: a second one was made while one runs; the new one takes over");
    g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
    contacts_->clear();
    // Joints go before bodies because a Bullet constraint refers to the bodies it links.
    for (Joint* j : joints_) dropJoint(*j);
    // Bodies first: their compounds point at the colliders' shapes.
    for (Rigidbody* b : bodies_) {
        if (b->binding_ && b->binding_->inWorld) world_->remove(b->binding_->body.get());
        b->binding_.reset();
    }
    for (Collider* c : colliders_) {
        removeStandalone(*c);
        c->binding_.reset();
    }
    if (Engine::exists()) Engine::current().removeSystem(this);
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::existing() { return g_current; }

PhysicsSystem* PhysicsSystem::required(const std::string& who) {
    if (!g_current) {
        Log::error(who, ": no physics system runs (an EngineHost makes one with the engine); it takes no part in physics");
    }
    return g_current;
}

Vector3 PhysicsSystem::gravity() const { return fromBt(world_->gravity); }

void PhysicsSystem::setGravity(const Vector3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::warn("Physics: gravity (", g.x, ", ", g.y, ", ", g.z, ") is not finite; ignored");
        return;
    }
    world_->gravity = toBt(g);
    // Bullet does not apply gravity to sleeping bodies, so without this they would hang where they
    // rest under the new gravity.
    for (Rigidbody* b : bodies_) b->wakeUp();
}

// Creates no Bullet object yet; the shape and placement wait for the next rebuild, so registering
// many colliders in a row costs one rebuild. Serials rise with registration and record that order.
void PhysicsSystem::registerCollider(Collider& c) {
    c.binding_ = std::make_unique<ColliderBinding>();
    c.binding_->serial = nextSerial_++;
    colliders_.push_back(&c);
    dirty_ = true;
}

void PhysicsSystem::unregisterCollider(Collider& c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it == colliders_.end()) return;
    contacts_->dropCollider(c);
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
    std::erase(statics_, &c);
    std::erase(followers_, &c);
    removeStandalone(c);
    ColliderBinding& b = *c.binding_;
    // The owning compound holds a bare pointer to this shape, so the child has to come out while
    // the shape still exists.
    if (b.attached && b.attached->binding_ && b.attached->binding_->compound && b.shape) {
        BodyBinding& body = *b.attached->binding_;
        body.compound->removeChildShape(b.shape.get());
        std::erase(body.record.children, &c);
    }
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c); wheel && b.attached && b.attached->binding_) {
        std::erase(b.attached->binding_->wheels, wheel);
    }
    dirty_ = true;
}

void PhysicsSystem::registerBody(Rigidbody& body) {
    body.binding_ = std::make_unique<BodyBinding>();
    bodies_.push_back(&body);
    dirty_ = true;
}

void PhysicsSystem::unregisterBody(Rigidbody& body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &body);
    if (it == bodies_.end()) return;
    bodies_.erase(it);
    std::erase(writeOrder_, &body);
    for (Joint* j : joints_) {
        // Covers joints that sit on the body and joints that link to it from elsewhere. They are
        // taken down before the body leaves the world and marked dirty so the next rebuild tries
        // them again.
        if (j->constraint_ && (j->gameObject()->getComponent<Rigidbody>() == &body || j->connectedBody() == &body)) {
            dropJoint(*j);
            j->dirty_ = true;
        }
    }
    // Its colliders become static (or join a body further up) on the next rebuild.
    for (Collider* c : colliders_) {
        if (c->binding_->attached != &body) continue;
        c->binding_->attached = nullptr;
        c->binding_->shapeDirty = true;
    }
    BodyBinding& b = *body.binding_;
    if (b.inWorld) world_->remove(b.body.get());
    b.inWorld = false;
    dirty_ = true;
}

void PhysicsSystem::registerJoint(Joint& joint) {
    joints_.push_back(&joint);
    joint.dirty_ = true;
    dirty_ = true;
}

void PhysicsSystem::unregisterJoint(Joint& joint) {
    dropJoint(joint);
    std::erase(joints_, &joint);
}

// Skipped while stepping, since a rebuild would destroy objects the step is still using; the dirty
// flag stays set and the work is done later.
void PhysicsSystem::syncNow() {
    if (dirty_ && !stepping_) rebuild();
}

void PhysicsSystem::rebuild() {
    dirty_ = false;
    // Resolve every collider's body first: the nearest registered Rigidbody up the tree.
    for (Collider* c : colliders_) {
        Rigidbody* found = nullptr;
        for (GameObject* o = c->gameObject(); o && !found; o = o->parent()) {
            Rigidbody* rb = o->getComponent<Rigidbody>();
            // A Rigidbody without a binding is passed over and the search goes on to the parent.
            if (rb && rb->binding_) found = rb;
        }
        ColliderBinding& b = *c->binding_;
        if (found != b.attached) {
            // Its pairs carry on: the next step says whether it still touches them.
            removeStandalone(*c);
            b.attached = found;
            b.shapeDirty = true;
        }
        const Vector3 scale = c->transform().lossyScale();
        if (b.shapeDirty || !(scale == b.seenScale)) {
            // The standalone object's wrapper points at the old shape, so it must go before that
            // shape is replaced.
            if (b.object) removeStandalone(*c);
            b.shape = c->makeShape(scale);
            b.seenScale = scale;
        }
    }
    for (Rigidbody* body : bodies_) rebuildBody(*body);
    // Poses are written parents first: a ragdoll limb under its torso must not be carried off by
    // the torso's write after its own.
    auto depth = [](const Rigidbody* b) {
        int d = 0;
        for (const GameObject* o = b->gameObject()->parent(); o; o = o->parent()) ++d;
        return d;
    };
    // The depth is the number of ancestors: a root has 0, its child 1. The stable sort keeps
    // registration order among bodies of equal depth.
    writeOrder_ = bodies_;
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [&](const Rigidbody* a, const Rigidbody* b) { return depth(a) < depth(b); });
    statics_.clear();
    followers_.clear();
    for (Collider* c : colliders_) {
        ColliderBinding& b = *c->binding_;
        b.shapeDirty = false;
        // Triggers and wheels need an object of their own even when attached to a body. A solid
        // collider with a body gets none here, and so joins neither list below.
        if (!b.attached || c->isTrigger() || isProbe(*c)) placeStandalone(*c);
        if (!b.object) continue;
        (b.attached ? followers_ : statics_).push_back(c);
    }
    // Joints come last, once the bodies they link have been rebuilt.
    for (Joint* j : joints_) {
        if (j->dirty_) buildJoint(*j);
    }
}

void PhysicsSystem::placeStandalone(Collider& c) {
    ColliderBinding& b = *c.binding_;
    if (!b.shape) return;
    const bool probe = isProbe(c);
    const bool moving = b.attached != nullptr;
    if (!b.object) {
        // The wrapper has a single child, so it does without Bullet's tree over children. It
        // exists to carry the collider's offset from its object.
        b.wrapper = std::make_unique<btCompoundShape>(false, 1);
        // The centre is in local units: a centre of (0, 1, 0) at scale 2 sits 2 metres up. Wheels
        // use no offset because followBodies puts their object's origin at the wheel's centre.
        const Vector3 offset = Vector3::scale(c.center(), b.seenScale);
        b.wrapper->addChildShape(btTransform(btQuaternion::getIdentity(), probe ? btVector3(0, 0, 0) : toBt(offset)),
                                 b.shape.get());
        b.object = std::make_unique<btCollisionObject>();
        b.object->setCollisionShape(b.wrapper.get());
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c.isTrigger() || probe) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // The conditional covers the whole test `moving || trigger`, so a trigger without a body
        // is kinematic too, and just solid, unattached colliders are static.
        flags |= moving || c.isTrigger() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        b.object->setCollisionFlags(flags);
        // Bullet skips a pair when neither object is active. Keeping triggers and followers awake
        // lets them still be tested against bodies that have gone to sleep.
        b.object->setActivationState(moving || c.isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        b.record.kind = probe ? PhysicsObject::Kind::WheelProbe : PhysicsObject::Kind::Collider;
        b.record.collider = &c;
        b.record.body = b.attached;
        b.record.layer = c.gameObject()->layer();
        b.object->setWorldTransform(poseOf(c.transform()));
        // Added last, when shape, flags, pose and record are all filled in.
        world_->addObject(b.object.get(), &b.record);
    }
    b.record.body = b.attached;
    b.owner = c.gameObject();
    b.transform = &c.transform();
    b.seenMatrix = b.transform->localToWorldMatrix();
}

// Does nothing when there is no object. The order matters: out of the world first, then the
// object, then the wrapper it uses as its shape.
void PhysicsSystem::removeStandalone(Collider& c) {
    if (!c.binding_ || !c.binding_->object) return;
    world_->remove(c.binding_->object.get());
    c.binding_->object.reset();
    c.binding_->wrapper.reset();
}

void PhysicsSystem::syncMovedTransforms() {
    for (Rigidbody* body : bodies_) {
        BodyBinding& b = *body->binding_;
        if (!b.inWorld) continue;
        b.record.layer = body->gameObject()->layer();
        const Transform& t = body->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        // Written poses are stored exactly as the transform returned them, so any difference here
        // means a move from outside.
        if (samePose(p, q, b.writtenPosition, b.writtenRotation)) continue;
        if (!finitePose(p, q)) {
            Log::warn("Physics: '", body->gameObject()->path(), "' was moved to a pose that is not finite; kept it at (",
                      b.writtenPosition.x, ", ", b.writtenPosition.y, ", ", b.writtenPosition.z, ")");
            body->gameObject()->transform().setPositionAndRotation(b.writtenPosition, b.writtenRotation);
            // Read back rather than copied: a transform under a parent may return a slightly
            // rounded value, and the exact comparison would take that for a new move.
            b.writtenPosition = t.position();
            b.writtenRotation = t.rotation();
            continue;
        }
        // Moved by hand: the body jumps there, keeping its velocity.
        b.currentPose = b.previousPose = toBt(p, q);
        // Bullet places a body by its centre of mass, so the centre is added in the body's frame.
        // Unrotated at (0, 5, 0) with centre (0, -0.5, 0), Bullet gets (0, 4.5, 0).
        b.body->setWorldTransform(b.currentPose * btTransform(btQuaternion::getIdentity(), b.center));
        b.writtenPosition = p;
        b.writtenRotation = q;
        b.body->activate(true);
        world_->bullet().updateSingleAabb(b.body.get());
    }
    for (Collider* c : statics_) {
        ColliderBinding& b = *c->binding_;
        b.record.layer = b.owner->layer();
        const Matrix4x4& m = b.transform->localToWorldMatrix();
        if (std::memcmp(m.m, b.seenMatrix.m, sizeof m.m) == 0) continue;
        // Stored before the finite check, so a bad pose is warned about once and not again on each
        // step while it stays the same.
        b.seenMatrix = m;
        if (!finitePose(c->transform().position(), c->transform().rotation())) {
            Log::warn("Physics: collider on '", c->gameObject()->path(), "' was moved to a pose that is not finite; "
                      "it stays where it was");
            continue;
        }
        const Vector3 scale = c->transform().lossyScale();
        if (!(scale == b.seenScale)) {
            b.shapeDirty = true;  // rebuilt with the new size before the next step
            dirty_ = true;
        }
        b.object->setWorldTransform(poseOf(c->transform()));
        world_->bullet().updateSingleAabb(b.object.get());
    }
}

// Runs after the bodies' transforms are written, so attached triggers and wheels take their places
// from the new poses, ready for the contact collection that follows.
void PhysicsSystem::followBodies() {
    for (Collider* c : followers_) {
        ColliderBinding& b = *c->binding_;
        b.record.layer = c->gameObject()->layer();
        btTransform pose = poseOf(c->transform());
        if (auto* wheel = dynamic_cast<WheelCollider*>(c)) pose.setOrigin(toBt(WheelSolver::centre(*wheel)));
        b.object->setWorldTransform(pose);
        world_->bullet().updateSingleAabb(b.object.get());
    }
}

void PhysicsSystem::physicsStep(float dt) {
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    if (dirty_) rebuild();
    stepping_ = true;
    world_->applyLayerChange();  // before the forces, so bodies it wakes fall on this very step
    syncMovedTransforms();
    for (Rigidbody* body : bodies_) preStep(*body, dt);
    world_->step(dt);
    for (Rigidbody* body : writeOrder_) postStep(*body);
    followBodies();
    checkBrokenJoints();
    world_->collectContacts(contacts_->points(), kTouchDistance);
    // Cleared before the contact tracker runs, so a query made from there can again rebuild, and
    // the step count and time already include this step.
    stepping_ = false;
    ++steps_;
    simulatedTime_ += dt;
    contacts_->update(contacts_->points());
}

// Entry i belongs to writeOrder_[i]. All bodies are judged before any is drawn, because drawing a
// parent moves its children, which would then look as if someone had moved them by hand.
void PhysicsSystem::markUnmoved() {
    unmoved_.assign(writeOrder_.size(), 0);
    for (size_t i = 0; i < writeOrder_.size(); ++i) {
        const Rigidbody& body = *writeOrder_[i];
        const Transform& t = body.transform();
        unmoved_[i] = body.binding_->inWorld && samePose(t.position(), t.rotation(), body.binding_->writtenPosition,
                                                         body.binding_->writtenRotation);
    }
}

void PhysicsSystem::inputRefresh() {
    // The steps lag the frame's time by what is left in the engine's accumulator: that share of
    // a step is how far the drawn pose is from the previous step's towards the last one.
    const double step = Time::fixedDeltaTime();
    const double now = Time::timeAsDouble();
    // Realigns the clock when it is more than one step behind the frame or ahead of it. With 0.02
    // s steps, a lag of 3 s sets it to now, and alpha becomes 0.
    if (now - simulatedTime_ > step + 1e-6 || simulatedTime_ - now > 1e-6) simulatedTime_ = now;  // made mid-run
    // With 0.02 s steps, a frame at 1.05 s and steps done up to 1.04 s give 0.01 / 0.02 = 0.5,
    // halfway between the last two poses. A step length of zero shows the latest pose.
    const float alpha = step > 0 ? float(std::clamp((now - simulatedTime_) / step, 0.0, 1.0)) : 1.0f;
    // A body moved by hand and no step since is left alone: drawing it would undo the teleport the
    // next step makes. Parents are drawn first and carry their children; each child then takes its
    // own pose, and a body that does not interpolate goes back where the last step put it.
    markUnmoved();
    for (size_t i = 0; i < writeOrder_.size(); ++i) {
        if (!unmoved_[i]) continue;
        Rigidbody& body = *writeOrder_[i];
        const BodyBinding& b = *body.binding_;
        btTransform drawn;
        drawn.setOrigin(b.previousPose.getOrigin().lerp(b.currentPose.getOrigin(), alpha));
        drawn.setRotation(b.previousPose.getRotation().slerp(b.currentPose.getRotation(), alpha));
        show(body, drawn);
        // Bodies without interpolation ignored `drawn`, so their wheels must not be placed by it.
        if (body.interpolation() != RigidbodyInterpolation::Interpolate) continue;
        for (WheelCollider* wheel : b.wheels) WheelSolver::updateDrawnPose(body, *wheel, drawn, alpha);
    }
}

// Replaces the interpolated poses with those of the last step, so code that reads transforms
// before the next drawing sees simulated positions.
void PhysicsSystem::endOfFrame() {
    // Moved by hand since it was drawn: that is a teleport the next step takes up, keep it.
    markUnmoved();
    for (size_t i = 0; i < writeOrder_.size(); ++i) {
        if (unmoved_[i]) show(*writeOrder_[i], writeOrder_[i]->binding_->currentPose);
    }
}

// An interpolating body takes `pose`. Others ignore it and are written just when their transform
// has drifted from the last written pose.
void PhysicsSystem::show(Rigidbody& body, const btTransform& pose) {
    BodyBinding& b = *body.binding_;
    Transform& t = body.gameObject()->transform();
    if (body.interpolation() == RigidbodyInterpolation::Interpolate) {
        t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    } else if (!samePose(t.position(), t.rotation(), b.writtenPosition, b.writtenRotation)) {
        t.setPositionAndRotation(b.writtenPosition, b.writtenRotation);  // carried off by a drawn parent
    } else {
        return;
    }
    // Whatever was shown becomes the new baseline, read back from the transform, so the next step
    // does not mistake this write for a teleport.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
}

} // namespace engine
