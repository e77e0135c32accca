/*
 * Keeps a wheel's settings within the ranges the wheel solver can work with, and hands out the
 * results that solver leaves in the wheel. Setters that check their input log a refused value and
 * keep the old one. A change of motor torque, brake torque or steering also wakes the attached
 * body. The spin, contact and pose getters compute no physics: they read members that WheelSolver
 * writes directly as a friend, so they show the state of its last update.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsFieldCodecs.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

namespace {

// The probe sphere that reports what the tyre touches is this much larger than the
// tyre, so a wheel resting exactly on the ground still counts as touching it.
constexpr float kProbeMargin = 0.02f;  // metres

std::string nameOf(const Component& c) { return c.gameObject() ? c.gameObject()->path() : std::string("?"); }

// Zero passes only with allowZero. Radius and mass forbid it because the solver divides by the
// spin inertia, 0.5 * mass * radius * radius.
bool accept(const WheelCollider& w, float value, bool allowZero, const char* what) {
    if (std::isfinite(value) && (value > 0 || (allowZero && value == 0))) return true;
    Log::warn("Physics: wheel collider on '", nameOf(w), "': ", what, " ", value, " must be ",
              allowZero ? "zero or more" : "positive", "; ignored");
    return false;
}

// A wheel with no attached body is left alone.
void wake(const WheelCollider& w) {
    if (Rigidbody* body = w.attachedRigidbody()) body->wakeUp();
}

} // namespace

const FieldTable& WheelCollider::fields() const {
    using W = WheelCollider;
    // Entries name the setters, not the members, so values written through the table meet the same
    // checks as those set from code.
    static const auto table = FieldTable::of<WheelCollider>(
        {
            field("radius", &W::radius, &W::setRadius),
            field("wheelMass", &W::wheelMass, &W::setWheelMass),
            field("suspensionDistance", &W::suspensionDistance, &W::setSuspensionDistance),
            field("suspensionSpring", &W::suspensionSpring, &W::setSuspensionSpring),
            field("forwardFriction", &W::forwardFriction, &W::setForwardFriction),
            field("sidewaysFriction", &W::sidewaysFriction, &W::setSidewaysFriction),
            field("motorTorque", &W::motorTorque, &W::setMotorTorque),
            field("brakeTorque", &W::brakeTorque, &W::setBrakeTorque),
            field("steerAngle", &W::steerAngle, &W::setSteerAngle),
            field("wheelDampingRate", &W::wheelDampingRate, &W::setWheelDampingRate),
        },
        &Collider::fields());
    return table;
}

// The one setter here that calls shapeChanged, since the probe sphere depends on no other setting.
void WheelCollider::setRadius(float radius) {
    if (!accept(*this, radius, false, "radius")) return;
    radius_ = radius;
    shapeChanged();
}

void WheelCollider::setWheelMass(float kg) {
    if (accept(*this, kg, false, "mass")) mass_ = kg;
}

void WheelCollider::setSuspensionDistance(float metres) {
    if (accept(*this, metres, true, "suspension distance")) suspensionDistance_ = metres;
}

// All or nothing: every part is checked before any is stored. A finite target outside [0, 1] is
// clamped, not refused, so 1.4 becomes 1.
void WheelCollider::setSuspensionSpring(const JointSpring& spring) {
    if (!accept(*this, spring.spring, true, "spring") || !accept(*this, spring.damper, true, "damper")) return;
    if (!std::isfinite(spring.targetPosition)) {
        Log::warn("Physics: wheel collider on '", nameOf(*this), "': target position is not a number; ignored");
        return;
    }
    spring_ = spring;
    spring_.targetPosition = std::fmin(1.0f, std::fmax(0.0f, spring.targetPosition));
}

void WheelCollider::setMotorTorque(float torque) {
    if (!std::isfinite(torque)) {
        Log::warn("Physics: wheel collider on '", nameOf(*this), "': motor torque is not a number; ignored");
        return;
    }
    // Compared before the store, or the two would always be equal. Setting the same torque every
    // frame therefore does not keep a resting body awake.
    if (torque != motorTorque_) wake(*this);
    motorTorque_ = torque;
}

void WheelCollider::setBrakeTorque(float torque) {
    if (!accept(*this, torque, true, "brake torque")) return;
    if (torque != brakeTorque_) wake(*this);
    brakeTorque_ = torque;
}

void WheelCollider::setSteerAngle(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::warn("Physics: wheel collider on '", nameOf(*this), "': steer angle is not a number; ignored");
        return;
    }
    if (degrees != steerAngle_) wake(*this);
    steerAngle_ = degrees;
}

// Radians per second to turns per minute: a spin of 10 gives about 95.5.
float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * 3.14159265358979f); }

// In the air, hit is left untouched, so read it only after a true result.
bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    position = poseCentre_;
    rotation = poseRotation_;
}

// Equals the simulated pose after WheelSolver::updatePose, until updateDrawnPose replaces it with
// a blended one.
void WheelCollider::getDrawnPose(Vector3& position, Quaternion& rotation) const {
    position = drawnCentre_;
    rotation = drawnRotation_;
}

std::unique_ptr<btCollisionShape> WheelCollider::makeShape(const Vector3&) const {
    return std::make_unique<btSphereShape>(radius_ + kProbeMargin);
}

} // namespace engine
