#include "platform/physics/WheelSolver.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinRollSpeed = 1.0f;  // m/s: below this, slip is measured against it, so a parked wheel is calm
constexpr float kPi = 3.14159265358979f;

// The body's velocities for this step, updated impulse by impulse so that each
// wheel sees what the wheels before it did.
struct Motion {
    btRigidBody& rb;
    btVector3& v;
    btVector3& w;
    btVector3 com;

    btVector3 at(const btVector3& point) const { return v + w.cross(point - com); }
    void push(const btVector3& impulse, const btVector3& point) {
        v += impulse * rb.getInvMass() * rb.getLinearFactor();
        w += (rb.getInvInertiaTensorWorld() * (point - com).cross(impulse)) * rb.getAngularFactor();
    }
    // Impulse needed per unit change of velocity along dir at point.
    float massAlong(const btVector3& dir, const btVector3& point) const {
        const btVector3 r = point - com;
        const btVector3 dv = dir * rb.getInvMass() * rb.getLinearFactor() +
                             ((rb.getInvInertiaTensorWorld() * r.cross(dir)) * rb.getAngularFactor()).cross(r);
        const float k = dv.dot(dir);
        return k > 1e-9f ? 1.0f / k : 0.0f;
    }
};

struct WheelFrame {
    btVector3 top;      // world centre at full compression
    btVector3 up;       // world suspension axis
    btVector3 forward;  // world rolling direction, steered
};

WheelFrame frameOf(const Rigidbody& body, const WheelCollider& wheel, const btTransform& objectPose) {
    const Transform& bt = body.transform();
    const Transform& wt = wheel.transform();
    const Vector3 centre = bt.inverseTransformPoint(wt.transformPoint(wheel.center()));
    const Vector3 up = bt.inverseTransformDirection(wt.up());
    const Quaternion steer = Quaternion::angleAxis(wheel.steerAngle(), up);
    const Vector3 forward = steer * bt.inverseTransformDirection(wt.forward());
    return {objectPose * toBt(centre), (objectPose.getBasis() * toBt(up)).normalized(),
            (objectPose.getBasis() * toBt(forward)).normalized()};
}

// Each wheel's share of the weight: the lever rule between the first two, equal shares otherwise.
std::vector<float> sprungMasses(const Rigidbody& body, const std::vector<WheelCollider*>& wheels,
                                const btTransform& objectPose, const btVector3& com) {
    std::vector<float> out(wheels.size(), body.mass() / float(wheels.size()));
    if (wheels.size() != 2) return out;
    const btVector3 a = frameOf(body, *wheels[0], objectPose).top;
    const btVector3 b = frameOf(body, *wheels[1], objectPose).top;
    const btVector3 axis = b - a;
    const float length2 = axis.length2();
    if (length2 < 1e-8f) return out;
    const float t = std::clamp((com - a).dot(axis) / length2, 0.0f, 1.0f);
    out[0] = body.mass() * (1.0f - t);
    out[1] = body.mass() * t;
    return out;
}

} // namespace

void WheelSolver::apply(Rigidbody& body, const std::vector<WheelCollider*>& wheels, const btVector3& gravity, float dt,
                        btVector3& v, btVector3& w) {
    BodyBinding& b = *PhysicsSystemAccess::binding(body);
    PhysicsSystem& system = PhysicsSystem::get();
    Motion motion{*b.body, v, w, b.body->getCenterOfMassPosition()};
    const std::vector<float> shares = sprungMasses(body, wheels, b.currentPose, motion.com);
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        const WheelFrame f = frameOf(body, wheel, b.currentPose);
        const float r = wheel.radius_, travel = wheel.suspensionDistance_;
        const float inertia = 0.5f * wheel.mass_ * r * r;
        wheel.sprungMass_ = shares[i];

        // Spin from the motor, the bearings and the brake, before the ground has its say.
        wheel.spin_ += wheel.motorTorque_ / inertia * dt;
        wheel.spin_ /= 1.0f + wheel.damping_ * dt / inertia;
        const float brakeStep = wheel.brakeTorque_ / inertia * dt;
        const bool locked = brakeStep > 0 && std::fabs(wheel.spin_) <= brakeStep;
        wheel.spin_ = locked ? 0.0f : wheel.spin_ - std::copysign(brakeStep, wheel.spin_);

        // Sweep the tyre from one radius above the top of the travel, so a wheel already pressed
        // into a ramp edge still finds it.
        PhysicsWorld::Hit hit;
        const uint32_t mask = system.layers().maskOf(wheel.gameObject()->layer());
        const bool found = system.world().sphereCast(f.top + f.up * r, r, -f.up, travel + r, mask, false, &b.record, hit);
        wheel.grounded_ = found;
        wheel.hit_ = WheelHit{};
        if (!found) {
            wheel.compression_ = 0;
            wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * 180.0f / kPi, 360.0f);
            continue;
        }
        const float fromTop = hit.distance - r;
        const float compression = std::clamp(travel - fromTop, 0.0f, travel);
        const bool bottomed = fromTop < 0;
        wheel.compression_ = compression;
        const btVector3 point = hit.point;
        const btVector3 n = hit.normal;
        btRigidBody* ground = hit.object->body ? PhysicsSystemAccess::binding(*hit.object->body)->body.get() : nullptr;
        if (ground && ground->getInvMass() == 0) ground = nullptr;
        auto groundAt = [&](const btVector3& p) {
            return ground ? ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        };
        auto pushBoth = [&](const btVector3& impulse) {
            motion.push(impulse, point);
            if (ground) ground->applyImpulse(-impulse, point - ground->getCenterOfMassPosition());
        };

        // Suspension: carries the sprung weight at the target position, plus spring and damper.
        const float weight = shares[i] * std::max(0.0f, -gravity.dot(f.up));
        const float speed = -(motion.at(point) - groundAt(point)).dot(f.up);  // compressing, m/s
        float damping = wheel.spring_.damper * speed;
        const float damperLimit = shares[i] * std::fabs(speed) / dt;  // an explicit damper must not overshoot
        damping = std::clamp(damping, -damperLimit, damperLimit);
        const float springForce =
            weight + wheel.spring_.spring * (compression - wheel.spring_.targetPosition * travel) + damping;
        const float load = std::max(0.0f, springForce);
        pushBoth(f.up * (load * dt));
        if (bottomed) {
            // At the end of the travel the wheel is a hard stop: no further approach.
            const float still = -(motion.at(point) - groundAt(point)).dot(f.up);
            if (still > 0) pushBoth(f.up * (still * motion.massAlong(f.up, point)));
        }
        // A landing's damper spike should not turn into a burst of grip.
        const float gripLoad = std::min(load, weight + wheel.spring_.spring * travel);

        btVector3 forward = f.forward - n * f.forward.dot(n);
        if (forward.length2() < 1e-8f) forward = f.up.cross(n).cross(n);
        forward.normalize();
        const btVector3 side = n.cross(forward).normalized();

        // Forward: the tyre force that would make the wheel roll without slip, capped by the curve.
        const float along = (motion.at(point) - groundAt(point)).dot(forward);
        const float slip = (wheel.spin_ * r - along) / std::max(std::fabs(along), kMinRollSpeed);
        const float forwardMass = motion.massAlong(forward, point);
        const float coupling = (locked ? 0.0f : r * r / inertia) + (forwardMass > 0 ? 1.0f / forwardMass : 0.0f);
        const float roll = coupling > 0 ? (wheel.spin_ * r - along) / coupling : 0.0f;
        const float forwardCap = std::fabs(wheel.forward_.evaluate(slip)) * gripLoad * dt;
        const float forwardImpulse = std::clamp(roll, -forwardCap, forwardCap);
        pushBoth(forward * forwardImpulse);
        if (!locked) wheel.spin_ -= forwardImpulse * r / inertia;

        // Sideways: cancel the sliding, as far as the curve allows at this slip angle.
        const float across = (motion.at(point) - groundAt(point)).dot(side);
        const float angle = std::atan2(across, std::max(std::fabs(along), kMinRollSpeed));
        const float sideCap = std::fabs(wheel.sideways_.evaluate(angle)) * gripLoad * dt;
        const float sideImpulse = std::clamp(-across * motion.massAlong(side, point), -sideCap, sideCap);
        pushBoth(side * sideImpulse);

        wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * 180.0f / kPi, 360.0f);
        WheelHit& h = wheel.hit_;
        h.point = fromBt(point);
        h.normal = fromBt(n);
        h.forwardDir = fromBt(forward);
        h.sidewaysDir = fromBt(side);
        h.force = load;
        h.forwardSlip = slip;
        h.sidewaysSlip = angle;
        h.collider = hit.object->colliderAt(hit.child);
    }
}

void WheelSolver::updatePose(Rigidbody& body, WheelCollider& wheel) {
    const BodyBinding& b = *PhysicsSystemAccess::binding(body);
    const WheelFrame f = frameOf(body, wheel, b.currentPose);
    const float drop = wheel.grounded_ ? wheel.suspensionDistance_ - wheel.compression_ : wheel.suspensionDistance_;
    wheel.poseCentre_ = fromBt(f.top - f.up * drop);
    const Quaternion bodyRotation = fromBt(b.currentPose.getRotation());
    const Quaternion local = Quaternion::inverse(body.transform().rotation()) * wheel.transform().rotation();
    wheel.poseRotation_ = bodyRotation * local * Quaternion::angleAxis(wheel.steerAngle_, Vector3::up()) *
                          Quaternion::angleAxis(wheel.spinAngle_, Vector3::right());
}

Vector3 WheelSolver::centre(const WheelCollider& wheel) { return wheel.poseCentre_; }

} // namespace engine
