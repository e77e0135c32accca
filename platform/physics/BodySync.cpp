// The PhysicsSystem's per-body work: building the compound body, and the
// velocity bookkeeping before and after each step.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet lets a body fall asleep only after both its speeds have stayed under these limits for a
// while.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s

// Relies on the Y and Z bits following xBit directly. A set bit gives factor 0, so freezing X and
// Z yields (0, 1, 0).
btVector3 axisFactors(uint32_t constraints, uint32_t xBit) {
    return btVector3((constraints & xBit) ? 0.0f : 1.0f, (constraints & (xBit << 1)) ? 0.0f : 1.0f,
                     (constraints & (xBit << 2)) ? 0.0f : 1.0f);
}

// Volume of the shape's axis-aligned box, not of the shape itself: a sphere of radius 0.5 counts
// as 1, not about 0.52. The floor keeps flat shapes from giving a zero divisor in gatherParts.
float volumeOf(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return std::max(1e-9f, size.x() * size.y() * size.z());
}

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

} // namespace

void PhysicsSystemAccess::moveCenter(Rigidbody& body, const btVector3& local) {
    BodyBinding& b = *body.binding_;
    // Without a Bullet body there are no parts or velocity to correct, so only the centre is
    // recorded.
    if (!b.body || local == b.center) {
        b.center = local;
        return;
    }
    // Must be read before the new transform is set, because the velocity correction needs the old
    // centre.
    const btVector3 oldWorld = b.body->getCenterOfMassPosition();
    // Parts are stored relative to the centre, so they shift the opposite way: moving the centre
    // by (0, -0.5, 0) raises each part by 0.5 and leaves it in place on the object.
    const btVector3 shift = local - b.center;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        btTransform t = b.compound->getChildTransform(i);
        t.setOrigin(t.getOrigin() - shift);
        // The false puts off the bounds update, which is done once after the loop.
        b.compound->updateChildTransform(i, t, false);
        // record.children lists the colliders in the order gatherParts added them to the compound,
        // so one index serves both.
        if (size_t(i) < b.record.children.size()) b.record.children[size_t(i)]->binding_->localPose = t;
    }
    b.compound->recalculateLocalAabb();
    b.center = local;
    const btTransform pose = b.currentPose * btTransform(btQuaternion::getIdentity(), local);
    b.body->setWorldTransform(pose);
    // Same rigid motion, measured at the new centre.
    const btVector3 v = b.body->getLinearVelocity() + b.body->getAngularVelocity().cross(pose.getOrigin() - oldWorld);
    // The cross product can add speed along a frozen axis; the linear factor removes it again.
    b.body->setLinearVelocity(v * b.body->getLinearFactor());
}

// Gathering comes first because it fills the compound, inertia and centre that construction and
// configureBody read. The Bullet body is created once; later rebuilds keep its velocity and
// currentPose.
void PhysicsSystem::rebuildBody(Rigidbody& body) {
    BodyBinding& b = *body.binding_;
    if (!b.body && !finite(poseOfTransform(body.transform()).getOrigin())) {
        Log::warn("Physics: '", body.gameObject()->path(), "' starts at a position that is not finite; placed at the origin");
        body.gameObject()->transform().setPositionAndRotation(Vector3::zero(), Quaternion::identity());
    }
    const btTransform objectPose = poseOfTransform(body.transform());
    gatherParts(body, objectPose);
    b.record.kind = PhysicsObject::Kind::Body;
    b.record.body = &body;
    b.record.layer = body.gameObject()->layer();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, b.compound.get(), b.autoInertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.currentPose = b.previousPose = objectPose;
        b.writtenPosition = body.transform().position();
        b.writtenRotation = body.transform().rotation();
    }
    configureBody(body);
    for (WheelCollider* wheel : b.wheels) WheelSolver::updatePose(body, *wheel, false);  // drawn right from the start
    if (!b.inWorld) {
        world_->addBody(b.body.get(), &b.record);
        b.inWorld = true;
    } else {
        // The body is already in the world, but its compound may have changed size, so its
        // broadphase box is refreshed.
        world_->bullet().updateSingleAabb(b.body.get());
    }
    // Forces a sleeping body awake, so that it reacts to its new shape or mass.
    b.body->activate(true);
}

void PhysicsSystem::gatherParts(Rigidbody& body, const btTransform& objectPose) {
    // The body's solid colliders become one compound in its frame; the centre of mass and the
    // inertia come from their volumes (uniform density), unless the game set them.
    BodyBinding& b = *body.binding_;
    // Emptied and reused on later rebuilds, since the Bullet body holds a raw pointer to it.
    if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, 4);
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.record.children.clear();
    b.wheels.clear();
    btVector3 centre(0, 0, 0);
    float volume = 0;
    for (Collider* c : colliders_) {
        ColliderBinding& cb = *c->binding_;
        if (cb.attached != &body) continue;
        // Wheels add no shape, mass or inertia to the compound; WheelSolver handles them.
        if (auto* wheel = dynamic_cast<WheelCollider*>(c)) {
            b.wheels.push_back(wheel);
            continue;
        }
        // usableOnBody may replace cb.shape with a hull, so it has to run before the volume is
        // measured.
        if (c->isTrigger() || !usableOnBody(body, *c)) continue;
        const Transform& t = c->transform();
        // Relative to the object's origin for now; the last loop makes it relative to the centre
        // of mass.
        cb.localPose = objectPose.inverse() * toBt(t.transformPoint(c->center()), t.rotation());
        b.record.children.push_back(c);
        // Volume-weighted sum: volumes 1 at x = 0 and 3 at x = 2 give 6 / 4, a centre at x = 1.5.
        centre += cb.localPose.getOrigin() * volumeOf(*cb.shape);
        volume += volumeOf(*cb.shape);
    }
    b.autoCenter = volume > 0 ? centre / volume : btVector3(0, 0, 0);
    btVector3 inertia(0, 0, 0);
    for (Collider* c : b.record.children) {
        const ColliderBinding& cb = *c->binding_;
        // Each part's share of the mass by volume: mass 8 over volumes 1 and 3 gives 2 and 6. The
        // volume cannot be zero here, as each listed child added at least 1e-9.
        const float m = body.mass() * volumeOf(*cb.shape) / volume;
        btVector3 own;
        cb.shape->calculateLocalInertia(m, own);
        const btVector3 d = cb.localPose.getOrigin() - b.autoCenter;  // parallel axes
        // A part of mass 2 lying 1.5 away along x adds 2 * 2.25 = 4.5 about y and z, and nothing
        // about x.
        inertia += own + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                       d.x() * d.x() + d.y() * d.y());
    }
    // Bullet takes zero inertia as an axis that cannot turn, so a body without solid parts gets
    // ones instead.
    b.autoInertia = b.record.children.empty() ? btVector3(1, 1, 1) : inertia;
    b.center = body.customCenterOfMass_ ? toBt(body.centerOfMass_) : b.autoCenter;
    for (Collider* c : b.record.children) {
        ColliderBinding& cb = *c->binding_;
        // Bullet turns a body about its shape's origin, so the centre of mass must sit there: a
        // part at x = 2 with the centre at 1.5 is stored at 0.5.
        cb.localPose.setOrigin(cb.localPose.getOrigin() - b.center);
        b.compound->addChildShape(cb.localPose, cb.shape.get());
    }
}

bool PhysicsSystem::usableOnBody(const Rigidbody& body, Collider& c) {
    ColliderBinding& cb = *c.binding_;
    if (!cb.shape) return false;
    auto* mesh = dynamic_cast<MeshCollider*>(&c);
    // The shape type test recognises a mesh already turned into a hull, so a rebuild that keeps
    // the shape neither converts nor warns again.
    if (!mesh || mesh->convex() || body.isKinematic() || cb.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
        return true;
    // Bullet cannot move a triangle soup; a moving body collides with the mesh's hull instead.
    Log::warn("Physics: mesh collider on '", c.gameObject()->path(),
              "' is not convex but its body moves; it collides as its convex hull");
    cb.shape = mesh->makeHull(cb.seenScale);
    return cb.shape != nullptr;
}

void PhysicsSystem::configureBody(Rigidbody& body) {
    BodyBinding& b = *body.binding_;
    btRigidBody& rb = *b.body;
    rb.setCollisionShape(b.compound.get());
    rb.setWorldTransform(b.currentPose * btTransform(btQuaternion::getIdentity(), b.center));
    rb.setDamping(0, 0);  // our own drag formula runs in preStep
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Read before setMassProps, which flags a massless body as static; writing these flags back
    // afterwards leaves a kinematic body marked kinematic only.
    const int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.isKinematic()) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setMassProps(body.mass(), body.customInertia_ ? toBt(body.inertia_) : b.autoInertia);
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Plain setActivationState cannot leave DISABLE_DEACTIVATION, so a body that stops being
        // kinematic would never sleep without the forced call.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    // Refreshes the world-space inverse inertia that preStep uses for torques; it depends on the
    // mass and pose set above.
    rb.updateInertiaTensor();
    rb.setLinearFactor(axisFactors(body.constraints(), FreezePositionX));
    rb.setAngularFactor(axisFactors(body.constraints(), FreezeRotationX));
    // Swept test for anything that moves more than half its thinnest side in one step. Bullet
    // sweeps only convex bodies, and ours are compounds, so the sweep is ours (sweepAhead).
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const float thinnest =
        b.record.children.empty() ? 0.1f : std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
    const bool continuous = body.collisionDetectionMode() == CollisionDetectionMode::Continuous;
    // With a thinnest side of 0.4 m the sweep starts above 0.2 m per step, or 0.1 m in Continuous
    // mode. The sphere's radius is then 0.16 m, narrower than that side.
    b.sweepThreshold = thinnest * (continuous ? 0.25f : 0.5f);
    b.sweptRadius = thinnest * 0.4f;
}

btTransform PhysicsSystem::poseOfTransform(const Transform& t) { return toBt(t.position(), t.rotation()); }

void PhysicsSystem::preStep(Rigidbody& body, float dt) {
    BodyBinding& b = *body.binding_;
    if (!b.inWorld) return;
    btRigidBody& rb = *b.body;
    if (body.isKinematic()) {
        // Reach the target this step, moving (and pushing) at the speed that takes.
        const btTransform from = b.currentPose;
        // A part without a target keeps its current value; with no target at all both velocities
        // come out zero.
        btTransform to = from;
        if (b.hasMovePosition) to.setOrigin(toBt(b.movePosition));
        if (b.hasMoveRotation) to.setRotation(toBt(b.moveRotation));
        b.hasMovePosition = b.hasMoveRotation = false;
        btVector3 v, w;
        // Covering 0.1 m in a step of 0.02 s gives 5 m/s.
        btTransformUtil::calculateVelocity(from, to, dt, v, w);
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        rb.setWorldTransform(to * btTransform(btQuaternion::getIdentity(), b.center));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        b.currentPose = to;
        // Forces queued on a kinematic body are dropped, so they cannot burst out if it becomes
        // dynamic later.
        for (auto& f : body.pendingForce_) f = Vector3::zero();
        for (auto& t : body.pendingTorque_) t = Vector3::zero();
        b.preStepVelocity = v;
        b.preStepAngular = w;
        return;
    }
    const float invMass = 1.0f / body.mass();
    // With mass 2 and dt 0.02, a Force of 10 adds 0.1 m/s, an Impulse of 10 adds 5, an
    // Acceleration of 10 adds 0.2 and a VelocityChange of 10 adds 10.
    btVector3 dv = toBt(body.pendingForce_[int(ForceMode::Force)]) * (dt * invMass) +
                   toBt(body.pendingForce_[int(ForceMode::Acceleration)]) * dt +
                   toBt(body.pendingForce_[int(ForceMode::Impulse)]) * invMass +
                   toBt(body.pendingForce_[int(ForceMode::VelocityChange)]);
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    // Acceleration and VelocityChange torques ignore the inertia, as their forces ignore the mass.
    btVector3 dw = invI * (toBt(body.pendingTorque_[int(ForceMode::Force)]) * dt +
                           toBt(body.pendingTorque_[int(ForceMode::Impulse)])) +
                   toBt(body.pendingTorque_[int(ForceMode::Acceleration)]) * dt +
                   toBt(body.pendingTorque_[int(ForceMode::VelocityChange)]);
    for (auto& f : body.pendingForce_) f = Vector3::zero();
    for (auto& t : body.pendingTorque_) t = Vector3::zero();
    // Tested before gravity is added, which would otherwise make dv non-zero for a sleeping body.
    if (!rb.isActive() && dv.length2() == 0 && dw.length2() == 0) return;
    if (body.useGravity()) dv += world_->gravity * dt;
    btVector3 v = rb.getLinearVelocity() + dv * rb.getLinearFactor();
    btVector3 w = rb.getAngularVelocity() + dw * rb.getAngularFactor();
    // Runs before drag, the spin cap and the finite check, so any change it makes to v and w still
    // passes through them.
    if (!b.wheels.empty()) WheelSolver::apply(body, b.wheels, world_->gravity, dt, v, w);
    // Dividing never reverses the motion: drag 100 at dt 0.02 leaves a third of the speed, where
    // multiplying by 1 - drag * dt would give -1.
    v /= 1.0f + body.drag() * dt;
    w /= 1.0f + body.angularDrag() * dt;
    const float maxW = body.maxAngularVelocity();
    // Shortens the spin without changing its axis. NaN fails this comparison and is caught by the
    // check below.
    if (w.length2() > maxW * maxW) w *= maxW / w.length();
    if (!finite(v) || !finite(w)) {
        Log::warn("Physics: '", body.gameObject()->path(), "' reached a velocity that is not finite; stopped it");
        v.setZero();
        w.setZero();
    }
    b.preStepVelocity = v;
    b.preStepAngular = w;
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    sweepAhead(b, v * dt);
}

void PhysicsSystem::sweepAhead(BodyBinding& b, const btVector3& motion) {
    // A body that moves further in one step than half its thinnest side could pass through a thin
    // ramp between two steps. A sphere inside it is swept along the motion; after the step the body
    // is held at the first solid thing met, and the contacts of the next step take over from there.
    b.sweepHit = false;
    if (b.record.children.empty()) return;  // nothing solid to stop
    const float distance = motion.length();
    if (distance <= b.sweepThreshold) return;
    PhysicsWorld::Hit hit;
    const btVector3 start = b.body->getCenterOfMassPosition();
    const uint32_t mask = layers_.maskOf(b.record.layer);
    if (!world_->sphereCast(start, b.sweptRadius, motion, distance, mask, false, &b.record, hit)) return;
    if (hit.distance <= 0) return;  // already deep inside something: the contacts sort that out, not a hold
    b.sweepHit = true;
    b.sweepStart = start;
    // The threshold test above ensures a distance greater than zero here.
    b.sweepDirection = motion / distance;
    b.sweepReach = hit.distance;
}

void PhysicsSystem::postStep(Rigidbody& body) {
    BodyBinding& b = *body.binding_;
    if (!b.inWorld) return;
    if (b.sweepHit) {
        btTransform pose = b.body->getWorldTransform();
        // Only progress along the sweep counts, so sideways motion from contacts is kept. With
        // reach 0.6 and 1.0 travelled, the body is pulled back 0.4; its velocity stays as it is.
        const float travelled = (pose.getOrigin() - b.sweepStart).dot(b.sweepDirection);
        if (travelled > b.sweepReach) {
            pose.setOrigin(pose.getOrigin() - b.sweepDirection * (travelled - b.sweepReach));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            world_->bullet().updateSingleAabb(b.body.get());
        }
        b.sweepHit = false;
    }
    // The old pose must be saved before the next line overwrites it.
    b.previousPose = b.currentPose;
    // Undoes the centre offset applied in configureBody, turning Bullet's centre-of-mass pose back
    // into the object's.
    b.currentPose = b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.center);
    Transform& t = body.gameObject()->transform();
    t.setPositionAndRotation(fromBt(b.currentPose.getOrigin()), fromBt(b.currentPose.getRotation()));
    // Read back from the transform, so any rounding in its own storage is included.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    for (WheelCollider* wheel : b.wheels) WheelSolver::updatePose(body, *wheel, true);
}

} // namespace engine
