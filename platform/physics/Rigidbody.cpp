/*
 * Keeps a body's settings on the component and reaches its Bullet body through the binding, which
 * exists only while the component is registered. Setters either store a value, mark the physics
 * system dirty so that it picks the change up, or write to the Bullet body at once. Forces and
 * torques pile up in per-mode sums, while velocity and move calls need a built body and have one
 * built on demand. Getters answer from the binding when they can and otherwise from stored
 * settings, the transform or zero. Non-finite vectors are logged and dropped before they reach
 * Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsFieldCodecs.h"
#include "platform/physics/PhysicsSystem.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {
bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Used in log messages, so it must also work for a component that has no game object.
std::string nameOf(const Component& c) { return c.gameObject() ? c.gameObject()->path() : std::string("?"); }
} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// BodyBinding, and the unique_ptr needs the complete type to delete it.
Rigidbody::Rigidbody() = default;

const FieldTable& Rigidbody::fields() const {
    // A centre of mass or inertia left out (null) is the one computed from the colliders.
    auto customCenter = [](const Rigidbody& r) -> std::optional<Vector3> {
        return r.customCenterOfMass_ ? std::optional(r.centerOfMass_) : std::nullopt;
    };
    // Null has to go through the reset call, not be stored as a vector, so that a template without
    // a value returns the body to its collider-derived centre.
    auto setCenter = [](Rigidbody& r, const std::optional<Vector3>& v) { v ? r.setCenterOfMass(*v) : r.resetCenterOfMass(); };
    auto customInertia = [](const Rigidbody& r) -> std::optional<Vector3> {
        return r.customInertia_ ? std::optional(r.inertia_) : std::nullopt;
    };
    auto setInertia = [](Rigidbody& r, const std::optional<Vector3>& v) { v ? r.setInertiaTensor(*v) : r.resetInertiaTensor(); };
    // Built once and shared by all rigidbodies, so the lambdas take the body as a parameter and
    // capture nothing. Most entries go through setters and get their range checks; useGravity
    // binds the member directly and so skips the wake-up in setUseGravity.
    static const auto table = FieldTable::of<Rigidbody>(
        {
            field("mass", &Rigidbody::mass, &Rigidbody::setMass),
            field("drag", &Rigidbody::drag, &Rigidbody::setDrag),
            field("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag),
            field("useGravity", &Rigidbody::useGravity_),
            field("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic),
            field("interpolation", &Rigidbody::interpolation, &Rigidbody::setInterpolation),
            field("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints),
            field("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::setCollisionDetectionMode),
            field("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity),
            field<Rigidbody, std::optional<Vector3>>("centerOfMass", customCenter, setCenter),
            field<Rigidbody, std::optional<Vector3>>("inertiaTensor", customInertia, setInertia),
        },
        &Component::fields());
    return table;
}

Rigidbody::~Rigidbody() = default;

// Callers may dereference binding_->body only after this returns true. It stays false without a
// binding, as on a disabled component, and the body is checked again after syncNow because the
// sync may not have produced one.
bool Rigidbody::ensureBuilt() const {
    // A body added this frame joins the world at the next step; calls that need it now build it now.
    if (binding_ && !binding_->body) {
        if (PhysicsSystem* s = PhysicsSystem::existing()) s->syncNow();
    }
    return binding_ && binding_->body;
}

bool Rigidbody::checkVector(const Vector3& v, const char* what) const {
    if (finite(v)) return true;
    Log::warn("Physics: ", what, " on '", nameOf(*this), "' is not a finite vector (", v.x, ", ", v.y, ", ", v.z,
              "); ignored");
    return false;
}

void Rigidbody::setMass(float kg) {
    // Written as a negated comparison because NaN fails every comparison: !(NaN > 0) is true and
    // rejects it, whereas kg <= 0 would let it through. Infinity needs the separate test.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        Log::warn("Physics: mass ", kg, " on '", nameOf(*this), "' must be a positive number of kg; kept ", mass_);
        return;
    }
    mass_ = kg;
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->markDirty();
}

void Rigidbody::setDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::warn("Physics: drag ", drag, " on '", nameOf(*this), "' must be zero or more; kept ", drag_);
        return;
    }
    drag_ = drag;
}

void Rigidbody::setAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::warn("Physics: angular drag ", drag, " on '", nameOf(*this), "' must be zero or more; kept ",
                  angularDrag_);
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    // A sleeping body is not simulated, so without this a change of gravity would go unnoticed
    // until something else woke it.
    wakeUp();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->markDirty();
}

void Rigidbody::setConstraints(uint32_t constraints) {
    // Bits outside FreezeAll are dropped, so the getter can return less than was passed in.
    constraints_ = constraints & FreezeAll;
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->markDirty();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionMode_ = mode;
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->markDirty();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    // Rejects negatives and NaN but accepts infinity, which amounts to no limit.
    if (!(radiansPerSecond >= 0.0f)) {
        Log::warn("Physics: max angular velocity ", radiansPerSecond, " on '", nameOf(*this), "' ignored");
        return;
    }
    maxAngularVelocity_ = radiansPerSecond;
}

Vector3 Rigidbody::centerOfMass() const {
    // A custom centre wins even when the body is built; the binding's centre is used only when
    // none was set.
    if (customCenterOfMass_ || !binding_) return centerOfMass_;
    return fromBt(binding_->center);
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    if (!checkVector(local, "centre of mass")) return;
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    // A built body is shifted straight away; otherwise the stored value and its flag wait for the
    // body to be built.
    if (binding_ && binding_->body) PhysicsSystemAccess::moveCenter(*this, toBt(local));
}

void Rigidbody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    if (binding_ && binding_->body) PhysicsSystemAccess::moveCenter(*this, binding_->autoCenter);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (binding_ && binding_->body) return fromBt(binding_->body->getCenterOfMassPosition());
    return gameObject()->transform().transformPoint(centerOfMass_);
}

Vector3 Rigidbody::inertiaTensor() const {
    if (customInertia_ || !binding_) return inertia_;
    return fromBt(binding_->autoInertia);
}

void Rigidbody::setInertiaTensor(const Vector3& diagonal) {
    if (!checkVector(diagonal, "inertia tensor")) return;
    if (!(diagonal.x > 0 && diagonal.y > 0 && diagonal.z > 0)) {
        Log::warn("Physics: inertia tensor on '", nameOf(*this), "' needs three positive values; ignored");
        return;
    }
    customInertia_ = true;
    inertia_ = diagonal;
    // Kinematic bodies only store the tensor; their Bullet mass properties are left untouched.
    if (binding_ && binding_->body && !isKinematic_) binding_->body->setMassProps(mass_, toBt(diagonal));
}

void Rigidbody::resetInertiaTensor() {
    customInertia_ = false;
    if (binding_ && binding_->body && !isKinematic_) binding_->body->setMassProps(mass_, binding_->autoInertia);
}

Vector3 Rigidbody::velocity() const {
    return binding_ && binding_->body ? fromBt(binding_->body->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (!checkVector(v, "velocity") || !ensureBuilt()) return;
    // The linear factor scales each axis, so a factor of (1, 0, 1) turns a requested (3, 4, 0)
    // into (3, 0, 0).
    binding_->body->setLinearVelocity(toBt(v) * binding_->body->getLinearFactor());
    // Setting zero velocity does not wake a resting body.
    if (v.sqrMagnitude() > 0) binding_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return binding_ && binding_->body ? fromBt(binding_->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!checkVector(w, "angular velocity") || !ensureBuilt()) return;
    binding_->body->setAngularVelocity(toBt(w) * binding_->body->getAngularFactor());
    if (w.sqrMagnitude() > 0) binding_->body->activate(true);
}

Vector3 Rigidbody::getPointVelocity(const Vector3& worldPoint) const {
    if (!binding_ || !binding_->body) return Vector3::zero();
    const btRigidBody& b = *binding_->body;
    // Bullet expects the offset from the centre of mass in world axes and returns v + w x r.
    // Spinning at (0, 0, 2) with no linear velocity, a point 1 m along +x moves at (0, 2, 0).
    return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    // Reads the binding's pose of the object, not the Bullet body's own position, which is its
    // centre of mass.
    return binding_ && binding_->body ? fromBt(binding_->currentPose.getOrigin()) : gameObject()->transform().position();
}

Quaternion Rigidbody::rotation() const {
    return binding_ && binding_->body ? fromBt(binding_->currentPose.getRotation())
                                      : gameObject()->transform().rotation();
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    if (!checkVector(force, "force")) return;
    // Only summed here, so it also works before the Bullet body exists. The body is woken because
    // a sleeping one would not respond to the sum.
    pendingForce_[int(mode)] += force;
    if (binding_ && binding_->body && force.sqrMagnitude() > 0) binding_->body->activate(true);
}

void Rigidbody::addRelativeForce(const Vector3& force, ForceMode mode) {
    if (!checkVector(force, "relative force")) return;
    addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!checkVector(force, "force") || !checkVector(worldPoint, "force position")) return;
    addForce(force, mode);
    // The torque is lever arm cross force: (0, 10, 0) applied 2 m along +x from the centre of mass
    // gives (0, 0, 20). Both parts use the same mode, so they are scaled alike.
    addTorque(Vector3::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    if (!checkVector(torque, "torque")) return;
    pendingTorque_[int(mode)] += torque;
    if (binding_ && binding_->body && torque.sqrMagnitude() > 0) binding_->body->activate(true);
}

void Rigidbody::addRelativeTorque(const Vector3& torque, ForceMode mode) {
    if (!checkVector(torque, "relative torque")) return;
    addTorque(rotation() * torque, mode);
}

void Rigidbody::addExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !checkVector(centre, "explosion centre")) {
        Log::warn("Physics: explosion on '", nameOf(*this), "' has a value that is not a number; ignored");
        return;
    }
    const Vector3 body = worldCenterOfMass();
    // The push comes from a point lowered by upwardsModifier, so bodies are thrown up as well as out.
    const Vector3 from = centre - Vector3::up() * upwardsModifier;
    // Range and fade are measured from the lowered point, so a larger modifier also weakens the
    // push. With force 100, radius 10, modifier 4 and the body 3 m along +x from the centre, the
    // offset is (3, 4, 0), the distance 5, the fade 0.5 and the result (30, 40, 0).
    const Vector3 offset = body - from;
    const float distance = offset.magnitude();
    if (radius > 0 && distance > radius) return;
    // A radius of zero or less means unlimited range at full strength, and also avoids dividing by
    // zero.
    const float fade = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // At the point of push itself there is no direction to normalise, so the body goes straight
    // up.
    const Vector3 dir = distance > 1e-6f ? offset / distance : Vector3::up();
    addForce(dir * (force * fade), mode);
}

void Rigidbody::movePosition(const Vector3& p) {
    if (!checkVector(p, "move position") || !ensureBuilt()) return;
    // Only records a target; a second call before it is consumed replaces the first.
    binding_->hasMovePosition = true;
    binding_->movePosition = p;
}

void Rigidbody::moveRotation(const Quaternion& q) {
    if (!finite(q)) {
        Log::warn("Physics: move rotation on '", nameOf(*this), "' is not finite; ignored");
        return;
    }
    if (!ensureBuilt()) return;
    binding_->hasMoveRotation = true;
    binding_->moveRotation = Quaternion::normalize(q);
}

bool Rigidbody::isSleeping() const {
    return binding_ && binding_->body && !binding_->body->isActive();
}

void Rigidbody::sleep() {
    if (!ensureBuilt()) return;
    // Velocities are cleared first so the body does not resume its old motion when it wakes.
    // Bullet ignores the state change on an object set to DISABLE_DEACTIVATION.
    binding_->body->setLinearVelocity(btVector3(0, 0, 0));
    binding_->body->setAngularVelocity(btVector3(0, 0, 0));
    binding_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (binding_ && binding_->body) binding_->body->activate(true);
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* system = PhysicsSystem::required("rigidbody on '" + gameObject()->path() + "'")) {
        system->registerBody(*this);
    }
}

void Rigidbody::onDisable() {
    // Unregister before the reset, while the system can still reach the binding. Afterwards the
    // getters fall back to stored settings and the transform.
    if (PhysicsSystem* system = PhysicsSystem::existing()) system->unregisterBody(*this);
    binding_.reset();
}

} // namespace engine
