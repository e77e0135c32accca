#include "platform/physics/WheelSolver.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kMinRollSpeed = 1.0f;  // m/s: below this, slip is measured against it, so a parked wheel is calm
constexpr float kPi = 3.14159265358979f;
constexpr float kBottomOutRecovery = 0.4f; // share of a bottomed wheel's overshoot taken back per step
constexpr int kIterations = 4;         // sequential-impulse passes over all wheels of a body

float spinInertia(const WheelCollider& w) { return 0.5f * w.wheelMass() * w.radius() * w.radius(); }

} // namespace

// The body's velocities for this step, updated impulse by impulse so that each
// wheel sees what the wheels before it did.
struct WheelSolver::Motion {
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

// One wheel's contact for this step, and the impulses solved for it so far.
struct WheelSolver::Contact {
    bool grounded = false;
    bool bottomed = false;   // pressed past the top of its travel
    float depth = 0;         // metres past it
    bool locked = false;     // held still by the brake
    btVector3 point, normal, forward, side;
    btRigidBody* ground = nullptr;  // a dynamic body underneath, pushed back
    const PhysicsObject* object = nullptr;
    int child = -1;
    float springForce = 0;   // N: sprung weight plus spring at this compression
    float stiffness = 0;     // N s/m: damper plus the spring's own change over one step
    float gripCap = 0;       // N: most load the tyre grips with (no burst of grip from a landing's damper spike)
    float suspension = 0, forwardImpulse = 0, sideImpulse = 0;  // N s so far
    float slip = 0, angle = 0;

    btVector3 groundAt(const btVector3& p) const {
        return ground ? ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    }
};

namespace {

} // namespace

struct WheelSolver::WheelFrame {
    btVector3 top;      // world centre at full compression
    btVector3 up;       // world suspension axis
    btVector3 forward;  // world rolling direction, steered
};

namespace {

using WheelFrame = WheelSolver::WheelFrame;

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
std::vector<float> sprungMasses(const Rigidbody& body, const std::vector<WheelFrame>& frames, const btVector3& com) {
    std::vector<float> out(frames.size(), body.mass() / float(frames.size()));
    if (frames.size() != 2) return out;
    const btVector3 a = frames[0].top;
    const btVector3 b = frames[1].top;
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
    PhysicsSystem& system = *PhysicsSystem::existing(); // it is the one stepping
    Motion motion{*b.body, v, w, b.body->getCenterOfMassPosition()};
    std::vector<WheelFrame> frames;
    frames.reserve(wheels.size());
    for (WheelCollider* wheel : wheels) frames.push_back(frameOf(body, *wheel, b.currentPose));
    const std::vector<float> shares = sprungMasses(body, frames, motion.com);
    std::vector<Contact> contacts(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        contacts[i] = probe(*wheels[i], frames[i], b, system, gravity, shares[i], dt);
        contacts[i].locked = spinUp(*wheels[i], dt);
    }
    // Springs first, all wheels together; then the tyres, gripping with the loads the springs
    // settled on. Letting the grip follow the springs within one step couples a locked wheel's
    // friction back into the load it grips with, and a parked bike starts to hop.
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (Contact& c : contacts) {
            if (c.grounded) solveSuspension(c, motion, dt);
        }
    }
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            if (contacts[i].grounded) solveTyre(*wheels[i], contacts[i], motion, dt);
        }
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        if (contacts[i].grounded) report(wheel, contacts[i], dt);
        wheel.stepTurn_ = wheel.spin_ * dt * 180.0f / kPi;
        wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.stepTurn_, 360.0f);
    }
}

WheelSolver::Contact WheelSolver::probe(WheelCollider& wheel, const WheelFrame& f, BodyBinding& b,
                                        PhysicsSystem& system, const btVector3& gravity, float sprungMass, float dt) {
    const float r = wheel.radius_, travel = wheel.suspensionDistance_;
    wheel.sprungMass_ = sprungMass;
    wheel.hit_ = WheelHit{};
    // Sweep the tyre from one radius above the top of the travel, so a wheel already pressed
    // into a ramp edge still finds it.
    Contact c;
    PhysicsWorld::Hit hit;
    const uint32_t mask = system.layers().maskOf(wheel.gameObject()->layer());
    c.grounded = system.world().sphereCast(f.top + f.up * r, r, -f.up, travel + r, mask, false, &b.record, hit);
    wheel.grounded_ = c.grounded;
    wheel.compression_ = 0;
    if (!c.grounded) return c;
    const float fromTop = hit.distance - r;
    wheel.compression_ = std::clamp(travel - fromTop, 0.0f, travel);
    c.bottomed = fromTop < 0;
    c.depth = std::max(0.0f, -fromTop);
    c.point = hit.point;
    c.normal = hit.normal;
    c.object = hit.object;
    c.child = hit.child;
    c.ground = hit.object->body ? PhysicsSystemAccess::binding(*hit.object->body)->body.get() : nullptr;
    if (c.ground && c.ground->getInvMass() == 0) c.ground = nullptr;
    btVector3 forward = f.forward - c.normal * f.forward.dot(c.normal);
    if (forward.length2() < 1e-8f) forward = f.up.cross(c.normal).cross(c.normal);
    c.forward = forward.normalized();
    c.side = c.normal.cross(c.forward).normalized();
    // Sprung weight carried at the target position, plus the spring about it.
    const float weight = sprungMass * std::max(0.0f, -gravity.dot(f.up));
    c.springForce = weight + wheel.spring_.spring * (wheel.compression_ - wheel.spring_.targetPosition * travel);
    c.stiffness = wheel.spring_.damper + wheel.spring_.spring * dt;
    c.gripCap = weight + wheel.spring_.spring * travel;
    return c;
}

void WheelSolver::solveSuspension(Contact& c, Motion& motion, float dt) {
    // Implicit in the compression rate this step leaves behind: P = dt (spring + stiffness * rate after),
    // with rate after = rate now - (P - P so far) / mass. The ground pushes along its normal: along
    // the suspension axis a pitched body would be shoved along a level road by its own springs.
    const float mass = motion.massAlong(c.normal, c.point);
    if (!(mass > 0)) return;
    const float rate = -(motion.at(c.point) - c.groundAt(c.point)).dot(c.normal);  // compressing, m/s
    float total = dt * (c.springForce + c.stiffness * (rate + c.suspension / mass)) / (1.0f + dt * c.stiffness / mass);
    total = std::max(0.0f, total);
    // The end of travel is a hard stop, and what went past it is pushed back out over a few
    // steps: a tyre that hit a ramp bottomed out would otherwise ride inside its face.
    if (c.bottomed) total = std::max(total, c.suspension + (rate + kBottomOutRecovery * c.depth / dt) * mass);
    push(motion, c, c.normal * (total - c.suspension));
    c.suspension = total;
}

float WheelSolver::forwardImpulse(const WheelCollider& wheel, const Contact& c, float along, float forwardMass,
                                  float inertia, float loadImpulse, float brakeHold) {
    // With this wheel's own impulse P taken back out, the slip velocity u falls linearly as P
    // grows, and the tyre can give curve(slip(P)) x load. The answer is where the two agree, on
    // the grip side of the curve's peak when there is such a point: searched from the largest P
    // (no slip left) down, then narrowed by bisection. A plain clamp at the present slip would
    // flip between both sides of the peak from one pass to the next.
    const float r = wheel.radius_;
    const float invMass = forwardMass > 0 ? 1.0f / forwardMass : 0.0f;
    const float spinGain = c.locked ? 0.0f : r / inertia;
    const float along0 = along - c.forwardImpulse * invMass;
    const float spin0 = wheel.spin_ + c.forwardImpulse * spinGain;
    const float coupling = spinGain * r + invMass;
    if (!(coupling > 0)) return 0.0f;
    const float u0 = spin0 * r - along0;
    const float sign = u0 >= 0 ? 1.0f : -1.0f;
    const float lock = std::min(std::fabs(u0) / coupling, brakeHold);  // most the tyre could ever need
    auto excess = [&](float magnitude) {  // what the tyre offers beyond `magnitude`
        const float a = along0 + sign * magnitude * invMass;
        const float w = spin0 - sign * magnitude * spinGain;
        const float slip = (w * r - a) / std::max(std::fabs(a), kMinRollSpeed);
        return std::fabs(wheel.forward_.evaluate(slip)) * loadImpulse - magnitude;
    };
    if (excess(lock) >= 0) return sign * lock;
    constexpr int kSamples = 6, kBisections = 10;
    float hi = lock, lo = lock;
    for (int k = kSamples - 1; k >= 0; --k) {
        lo = lock * float(k) / float(kSamples);
        if (excess(lo) >= 0) break;
        hi = lo;
    }
    for (int k = 0; k < kBisections; ++k) {
        const float mid = 0.5f * (lo + hi);
        (excess(mid) >= 0 ? lo : hi) = mid;
    }
    return sign * lo;
}

void WheelSolver::solveTyre(WheelCollider& wheel, Contact& c, Motion& motion, float dt) {
    const float r = wheel.radius_, inertia = spinInertia(wheel);
    const float load = std::min(c.suspension / dt, c.gripCap);
    // Forward: this wheel's whole impulse is solved again with the others' held fixed.
    const float along = (motion.at(c.point) - c.groundAt(c.point)).dot(c.forward);
    const float forwardMass = motion.massAlong(c.forward, c.point);
    float brakeHold = std::numeric_limits<float>::infinity();
    if (c.locked) brakeHold = std::max(0.0f, wheel.brakeTorque_ - std::fabs(wheel.motorTorque_)) * dt / r;
    float solved = forwardImpulse(wheel, c, along, forwardMass, inertia, load * dt, brakeHold);
    if (c.locked && std::fabs(along) < kMinRollSpeed && forwardMass > 0) {
        // A held wheel that is barely moving sticks, up to the curve's peak: measured as slip, a
        // creep of a few cm/s would grip too little, and a parked bike would slide down a slope.
        const float stick = std::min(wheel.forward_.extremumValue * wheel.forward_.stiffness * load * dt, brakeHold);
        const float stop = c.forwardImpulse - along * forwardMass;
        if (std::fabs(stop) > std::fabs(solved)) solved = std::clamp(stop, -stick, stick);
    }
    const float delta = solved - c.forwardImpulse;
    push(motion, c, c.forward * delta);
    if (!c.locked) wheel.spin_ -= delta * r / inertia;
    c.forwardImpulse = solved;
    const float rolled = along + (forwardMass > 0 ? delta / forwardMass : 0.0f);
    c.slip = (wheel.spin_ * r - rolled) / std::max(std::fabs(rolled), kMinRollSpeed);

    // Sideways: cancel the sliding, within the curve at this slip angle.
    const float across = (motion.at(c.point) - c.groundAt(c.point)).dot(c.side);
    c.angle = std::atan2(across, std::max(std::fabs(rolled), kMinRollSpeed));
    const float sideMass = motion.massAlong(c.side, c.point);
    if (sideMass > 0) {
        const float cap = std::fabs(wheel.sideways_.evaluate(c.angle)) * load * dt;
        const float total = std::clamp(c.sideImpulse - across * sideMass, -cap, cap);
        push(motion, c, c.side * (total - c.sideImpulse));
        c.sideImpulse = total;
    }
}

void WheelSolver::report(WheelCollider& wheel, const Contact& c, float dt) {
    WheelHit& h = wheel.hit_;
    h.point = fromBt(c.point);
    h.normal = fromBt(c.normal);
    h.forwardDir = fromBt(c.forward);
    h.sidewaysDir = fromBt(c.side);
    h.force = c.suspension / dt;
    h.forwardSlip = c.slip;
    h.sidewaysSlip = c.angle;
    h.collider = c.object->colliderAt(c.child);
}

bool WheelSolver::spinUp(WheelCollider& wheel, float dt) {
    // Motor, bearings, then the brake, which can hold the wheel still but never turn it back.
    const float inertia = spinInertia(wheel);
    wheel.spin_ += wheel.motorTorque_ / inertia * dt;
    wheel.spin_ /= 1.0f + wheel.damping_ * dt / inertia;
    const float brakeStep = wheel.brakeTorque_ / inertia * dt;
    const bool locked = brakeStep > 0 && std::fabs(wheel.spin_) <= brakeStep;
    wheel.spin_ = locked ? 0.0f : wheel.spin_ - std::copysign(brakeStep, wheel.spin_);
    return locked;
}

void WheelSolver::push(Motion& motion, const Contact& c, const btVector3& impulse) {
    motion.push(impulse, c.point);
    if (c.ground) c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
}

void WheelSolver::poseOn(const Rigidbody& body, const WheelCollider& wheel, const btTransform& objectPose, float drop,
                         float steer, float spin, Vector3& centre, Quaternion& rotation) {
    const WheelFrame f = frameOf(body, wheel, objectPose);
    centre = fromBt(f.top - f.up * drop);
    const Quaternion local = Quaternion::inverse(body.transform().rotation()) * wheel.transform().rotation();
    rotation = fromBt(objectPose.getRotation()) * local * Quaternion::angleAxis(steer, Vector3::up()) *
               Quaternion::angleAxis(spin, Vector3::right());
}

void WheelSolver::updatePose(Rigidbody& body, WheelCollider& wheel, bool stepped) {
    const BodyBinding& b = *PhysicsSystemAccess::binding(body);
    const float drop = wheel.grounded_ ? wheel.suspensionDistance_ - wheel.compression_ : wheel.suspensionDistance_;
    if (stepped || !wheel.posed_) {
        // What this step changed, for drawn poses blended between this step and the one before.
        wheel.lastDrop_ = wheel.posed_ ? wheel.poseDrop_ : drop;
        wheel.lastSteer_ = wheel.posed_ ? wheel.poseSteer_ : wheel.steerAngle_;
        wheel.lastTurn_ = wheel.posed_ ? wheel.stepTurn_ : 0.0f;
        wheel.stepTurn_ = 0;  // a body that sleeps through the next step turns its wheels by nothing
        wheel.posed_ = true;
    }
    wheel.poseDrop_ = drop;
    wheel.poseSteer_ = wheel.steerAngle_;
    poseOn(body, wheel, b.currentPose, drop, wheel.steerAngle_, wheel.spinAngle_, wheel.poseCentre_,
           wheel.poseRotation_);
    wheel.drawnCentre_ = wheel.poseCentre_;
    wheel.drawnRotation_ = wheel.poseRotation_;
}

void WheelSolver::updateDrawnPose(const Rigidbody& body, WheelCollider& wheel, const btTransform& drawn, float alpha) {
    if (!wheel.posed_) return;
    const float drop = wheel.lastDrop_ + (wheel.poseDrop_ - wheel.lastDrop_) * alpha;
    const float steer = wheel.lastSteer_ + (wheel.poseSteer_ - wheel.lastSteer_) * alpha;
    const float spin = wheel.spinAngle_ - wheel.lastTurn_ * (1.0f - alpha);
    poseOn(body, wheel, drawn, drop, steer, spin, wheel.drawnCentre_, wheel.drawnRotation_);
}

Vector3 WheelSolver::centre(const WheelCollider& wheel) { return wheel.poseCentre_; }

} // namespace engine
