// The joint components and the PhysicsSystem's side of them.
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFieldCodecs.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A frame whose x axis is the joint axis.
btMatrix3x3 basisAlong(btVector3 axis) {
    // Normalizing a zero vector would divide by zero, so an axis shorter than about 1e-6 (squared,
    // 1e-12) falls back to x.
    if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 y, z;
    btPlaneSpace1(axis, y, z);
    // The constructor takes its nine numbers row by row, so axis, y and z become the columns,
    // which are the directions the frame's own x, y and z point in.
    return btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
}
bool finiteVector(const Joint& j, const Vector3& v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::warn("Physics: joint on '", j.gameObject() ? j.gameObject()->path() : "?", "': ", what,
              " is not a finite vector; ignored");
    return false;
}
} // namespace

Joint::Joint() = default;

const FieldTable& Joint::fields() const {
    // Built once, on the first call, and chained to the Component fields. Anchor, axis and the
    // numeric settings with checks go through their setters, so a value from data meets the same
    // checks as one set from code.
    static const auto table = FieldTable::of<Joint>(
        {
            field("connectedBody", &Joint::connected_),
            field("anchor", &Joint::anchor, &Joint::setAnchor),
            field("axis", &Joint::axis, &Joint::setAxis),
            field("breakForce", &Joint::breakForce, &Joint::setBreakForce),
            field("enableCollision", &Joint::enableCollision, &Joint::setEnableCollision),
            field("solverIterations", &Joint::solverIterations, &Joint::setSolverIterations),
            field("errorCorrection", &Joint::errorCorrection, &Joint::setErrorCorrection),
        },
        &Component::fields());
    return table;
}

const FieldTable& HingeJoint::fields() const {
    static const auto table = FieldTable::of<HingeJoint>(
        {
            field("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits),
            field("limits", &HingeJoint::limits, &HingeJoint::setLimits),
        },
        &Joint::fields());
    return table;
}

const FieldTable& CharacterJoint::fields() const {
    static const auto table = FieldTable::of<CharacterJoint>(
        {
            field("swing1Limit", &CharacterJoint::swing1_),
            field("swing2Limit", &CharacterJoint::swing2_),
            field("lowTwistLimit", &CharacterJoint::lowTwist_),
            field("highTwistLimit", &CharacterJoint::highTwist_),
        },
        &Joint::fields());
    return table;
}

const FieldTable& FixedJoint::fields() const {
    static const auto table = FieldTable::of<FixedJoint>({}, &Joint::fields());
    return table;
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// btTypedConstraint, which the header only forward-declares.
Joint::~Joint() = default;

void Joint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    jointChanged();
}
void Joint::setAnchor(const Vector3& anchor) {
    if (!finiteVector(*this, anchor, "anchor")) return;
    anchor_ = anchor;
    jointChanged();
}
void Joint::setAxis(const Vector3& axis) {
    if (!finiteVector(*this, axis, "axis")) return;
    // A zero axis passes the finite check but gives no direction, so it is turned away separately.
    if (axis.sqrMagnitude() == 0) {
        Log::warn("Physics: joint on '", gameObject() ? gameObject()->path() : "?", "': a zero axis; kept the old one");
        return;
    }
    axis_ = axis;
    jointChanged();
}
void Joint::setEnableCollision(bool enable) {
    enableCollision_ = enable;
    jointChanged();
}

void Joint::setSolverIterations(int iterations) {
    // Zero is let through because it means the world's own count; buildJoint then sets no
    // override.
    if (iterations < 0) {
        Log::warn("Physics: joint on '", gameObject() ? gameObject()->path() : "?", "': ", iterations,
                  " solver iterations; kept ", solverIterations_);
        return;
    }
    solverIterations_ = iterations;
    jointChanged();
}
void Joint::setErrorCorrection(float share) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(share >= 0 && share <= 1)) {
        Log::warn("Physics: joint on '", gameObject() ? gameObject()->path() : "?", "': error correction ", share,
                  " is outside 0..1; kept ", errorCorrection_);
        return;
    }
    errorCorrection_ = share;
    jointChanged();
}

void Joint::jointChanged() {
    // Nothing is rebuilt here: the flag stays set until buildJoint runs, so several setters in a
    // row can share one rebuild. Without a system the flag alone records the change.
    dirty_ = true;
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->markDirty();
}

void Joint::onEnable() {
    if (PhysicsSystem* system = PhysicsSystem::required("joint on '" + gameObject()->path() + "'")) {
        system->registerJoint(*this);
    }
}

void Joint::onDisable() {
    // There may be no system here, in which case there is nothing to unregister from.
    if (PhysicsSystem* s = PhysicsSystem::existing()) s->unregisterJoint(*this);
}

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    jointChanged();
}
void HingeJoint::setLimits(const JointLimits& limits) {
    limits_ = limits;
    jointChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                              const btTransform& fb) const {
    // Bullet turns a hinge about its frame's z axis; ours is x.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // The quarter turn about y carries the z direction onto x, so the z axis Bullet hinges about
    // lies along the joint axis. Both frames get the same turn, or the bodies would start out of
    // line.
    auto hinge = std::make_unique<btHingeConstraint>(a, b, fa * toZ, fb * toZ);
    // Limits are stored in degrees and Bullet takes radians. Without this call the hinge turns
    // freely.
    if (useLimits_) hinge->setLimit(limits_.min * kDegToRad, limits_.max * kDegToRad);
    return hinge;
}

void CharacterJoint::setSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    jointChanged();
}
void CharacterJoint::setTwistLimits(float lowDegrees, float highDegrees) {
    // Sorting the two angles keeps the half range computed in makeConstraint from going negative
    // when a caller passes them the other way round.
    lowTwist_ = std::fmin(lowDegrees, highDegrees);
    highTwist_ = std::fmax(lowDegrees, highDegrees);
    jointChanged();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::makeConstraint(btRigidBody& a, btRigidBody& b,
                                                                  const btTransform& fa, const btTransform& fb) const {
    // Bullet's twist range is symmetric: centre it by turning body A's frame about the axis.
    const float middle = (lowTwist_ + highTwist_) * 0.5f * kDegToRad;
    // Limits of -20 and 70 degrees give a middle of 25 and, below, a half range of 45; 25 minus 45
    // and 25 plus 45 are the two limits again.
    const btTransform centred = fa * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, centred, fb);
    cone->setLimit(swing1_ * kDegToRad, swing2_ * kDegToRad, (highTwist_ - lowTwist_) * 0.5f * kDegToRad);
    return cone;
}

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                              const btTransform& fb) const {
    return std::make_unique<btFixedConstraint>(a, b, fa, fb);
}

void PhysicsSystem::buildJoint(Joint& joint) {
    // The old constraint has to leave the world before the new one replaces it in constraint_,
    // since that assignment destroys it while the world would still point to it.
    dropJoint(joint);
    // Cleared ahead of the early returns, so a joint that cannot be built is not left dirty and
    // does not repeat its warning until it is marked again.
    joint.dirty_ = false;
    if (joint.broken_) return;
    Rigidbody* own = joint.gameObject()->getComponent<Rigidbody>();
    BodyBinding* a = own ? PhysicsSystemAccess::binding(*own) : nullptr;
    if (!a || !a->body) {
        Log::warn("Physics: joint on '", joint.gameObject()->path(), "' needs a Rigidbody on its own object; inactive");
        return;
    }
    Rigidbody* other = joint.connectedBody();
    BodyBinding* b = other ? PhysicsSystemAccess::binding(*other) : nullptr;
    if (other && (!b || !b->body)) {
        Log::warn("Physics: joint on '", joint.gameObject()->path(), "': its connected body is not simulated; inactive");
        return;
    }
    // With no connected body, Bullet's shared fixed body stands in for the world. Its transform is
    // the identity, so frameB is then the joint's world frame itself.
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    // The joint frame in A's simulation frame (whose origin is the centre of mass), then the same
    // world frame seen from B.
    const btTransform frameA(basisAlong(toBt(joint.axis())), toBt(joint.anchor()) - a->center);
    // With the anchor at y 1 and the centre of mass at y 0.4, frameA's origin is at y 0.6. For an
    // unrotated A at x 5 and B at x 3, the world origin is (5, 0.6, 0) and frameB's is (2, 0.6,
    // 0). Both frames meet in the current pose, which becomes the joint's rest pose.
    const btTransform world = a->body->getWorldTransform() * frameA;
    const btTransform frameB = bodyB.getWorldTransform().inverse() * world;
    joint.constraint_ = joint.makeConstraint(*a->body, bodyB, frameA, frameB);
    // Bullet compares an impulse per step, not a force: 500 N at a step of 0.02 s becomes 10 N s.
    // An infinite force skips the call and leaves the joint unbreakable.
    if (std::isfinite(joint.breakForce()))
        joint.constraint_->setBreakingImpulseThreshold(joint.breakForce() * Time::fixedDeltaTime());
    if (joint.solverIterations() > 0) joint.constraint_->setOverrideNumSolverIterations(joint.solverIterations());
    if (joint.errorCorrection() > 0) {
        // A hinge takes its settings for all of it at once (axis -1); the others per axis.
        const bool hinge = dynamic_cast<btHingeConstraint*>(joint.constraint_.get()) != nullptr;
        // For a hinge the loop runs once, with axis -1; for the others it runs over axes 0 to 5.
        for (int axis = hinge ? -1 : 0; axis < (hinge ? 0 : 6); ++axis) {
            joint.constraint_->setParam(BT_CONSTRAINT_ERP, joint.errorCorrection(), axis);
            joint.constraint_->setParam(BT_CONSTRAINT_STOP_ERP, joint.errorCorrection(), axis);
        }
    }
    // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
    // negation. The world stores only the raw pointer; the joint keeps ownership.
    world_->addConstraint(joint.constraint_.get(), !joint.enableCollision());
}

void PhysicsSystem::dropJoint(Joint& joint) {
    if (!joint.constraint_) return;
    // Removal comes before the reset, as the world would otherwise be left with a pointer to a
    // destroyed constraint.
    world_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
}

void PhysicsSystem::checkBrokenJoints() {
    for (Joint* j : joints_) {
        // Bullet disables a constraint once its impulse passes the breaking threshold, so a
        // disabled one is read as broken.
        if (!j->constraint_ || j->constraint_->isEnabled()) continue;
        Log::info("Physics: joint on '", j->gameObject()->path(), "' broke");
        // Outlives the constraint and makes buildJoint return early, so a later settings change
        // does not bring the joint back. dropJoint leaves joints_ alone, which keeps this loop's
        // iteration valid.
        j->broken_ = true;
        dropJoint(*j);
    }
}

} // namespace engine
