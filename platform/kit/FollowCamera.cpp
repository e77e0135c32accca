/*
 * Each lateUpdate() with time passing eases the pull-back factor and the target's velocity, moves
 * position_ toward a moving rest point and turns rotation_ toward the target. write() then applies
 * clearance and shake on the way to the transform. position_ and rotation_ keep the pose without
 * those two, so neither feeds back into the damping. snap() sets the same state straight to rest,
 * while a cleared tracking_ makes lateUpdate() start from the transform's present pose.
 */
#include "platform/kit/FollowCamera.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kit/CameraShake.h"
#include "platform/physics/Physics.h"

#include <algorithm>

#include <cmath>

namespace engine {

namespace {

// Fraction of a gap left after dt under damping tau: exp(-dt/tau), 0 when tau is 0.
float keep(float dt, float tau) { return tau > 0 ? std::exp(-dt / tau) : 0.0f; }

// Exact step of x' = (d(t) - x) / tau over one frame in which d moves linearly
// from d0 to d1: x1 = d1 - s + (x0 - d0 + s) * a, with s = (d1 - d0) * tau / dt.
// A still target (d0 == d1) is approached without ever passing it.
Vector3 follow(const Vector3& x0, const Vector3& d0, const Vector3& d1, float dt, float tau) {
    // Sticks to the target without damping. The step below divides by dt, so callers must pass a
    // dt above 0.
    if (tau <= 0) return d1;
    const float a = keep(dt, tau);
    // This is the lag a steadily moving target settles to. With x0 = d0 = 0, d1 = 1, dt = 0.1 and
    // tau = 0.3, s is 3, a is about 0.717 and the result is about 0.15.
    const Vector3 s = (d1 - d0) * (tau / dt);
    return d1 - s + (x0 - d0 + s) * a;
}

} // namespace

const FieldTable& FollowCamera::fields() const {
    using F = FollowCamera;
    static const auto table = FieldTable::of<FollowCamera>(
        {
            field("target", &F::target_),
            field("offset", &F::offset_),
            field("offsetInTargetSpace", &F::offsetInTargetSpace_),
            field("positionDamping", &F::positionDamping_),
            field("lookAheadTime", &F::lookAheadTime_),
            field("maxLookAhead", &F::maxLookAhead_),
            field("lookAheadDamping", &F::lookAheadDamping_),
            field("lookAt", &F::lookAt_),
            field("rotationDamping", &F::rotationDamping_),
            field("airPullPerMetre", &F::pullPerMetre_),
            field("airPullMax", &F::pullMax_),
            field("airPullRestHeight", &F::pullRestHeight_),
            field("groundMask", &F::groundMask_),
            field("airPullDamping", &F::pullDamping_),
            field("clearanceMask", &F::clearanceMask_),
            field("clearanceMargin", &F::clearanceMargin_),
        },
        &Component::fields());
    return table;
}

void FollowCamera::setTarget(GameObject* target, bool snapNow) {
    target_ = target;
    // Cleared before snap(), which sets it again; the other order would discard the snapped pose
    // on the next lateUpdate().
    tracking_ = false;
    if (target && snapNow) snap();
}

void FollowCamera::setOffset(const Vector3& offset, bool inTargetSpace) {
    offset_ = offset;
    offsetInTargetSpace_ = inTargetSpace;
}

void FollowCamera::setLookAhead(float seconds, float maxMetres, float damping) {
    lookAheadTime_ = seconds > 0 ? seconds : 0;
    maxLookAhead_ = maxMetres > 0 ? maxMetres : 0;
    lookAheadDamping_ = damping > 0 ? damping : 0;
}

void FollowCamera::setLookAt(bool look, float damping) {
    lookAt_ = look;
    rotationDamping_ = damping > 0 ? damping : 0;
}

void FollowCamera::setAirPullBack(float perMetre, float maxShare, float restHeight, uint32_t groundMask, float damping) {
    pullPerMetre_ = perMetre > 0 ? perMetre : 0;
    pullMax_ = maxShare > 0 ? maxShare : 0;
    pullRestHeight_ = restHeight;
    groundMask_ = groundMask;
    pullDamping_ = damping > 0 ? damping : 0;
}

void FollowCamera::setClearance(uint32_t mask, float margin) {
    clearanceMask_ = mask;
    clearanceMargin_ = margin > 0 ? margin : 0;
}

float FollowCamera::wantedPullBack() const {
    GameObject* t = target_.get();
    if (!t || pullPerMetre_ <= 0 || groundMask_ == 0) return 1;
    constexpr float kLookDown = 100; // metres: higher than this reads as the most pull-back
    RaycastHit hit;
    const float height = Physics::raycast(t->transform().position(), Vector3::down(), kLookDown, hit, groundMask_,
                                          QueryTriggerInteraction::Ignore)
                             ? hit.distance
                             : kLookDown;
    // At 6 m up with a rest height of 1 and 0.05 per metre the factor is 1.25; a maximum share of
    // 0.2 would hold it to 1.2. Below the rest height it stays 1.
    return 1 + std::clamp((height - pullRestHeight_) * pullPerMetre_, 0.0f, pullMax_);
}

Vector3 FollowCamera::clear(const Vector3& position) const {
    GameObject* t = target_.get();
    if (!t || clearanceMask_ == 0) return position;
    // The ray runs from the target outward, so the hit is the obstruction met first on the way to
    // the camera.
    const Vector3 from = t->transform().position();
    const Vector3 toCamera = position - from;
    const float distance = toCamera.magnitude();
    RaycastHit hit;
    // The tiny-distance test comes first because the ray direction is divided by that distance.
    if (distance < 1e-4f || !Physics::raycast(from, toCamera / distance, distance, hit, clearanceMask_,
                                              QueryTriggerInteraction::Ignore)) {
        return position;
    }
    // A hit at 5 m with a 0.3 m margin puts the camera 4.7 m from the target. The floor of 0 stops
    // a margin larger than the hit distance from placing it on the target's far side.
    return from + toCamera / distance * std::max(0.0f, hit.distance - clearanceMargin_);
}

Vector3 FollowCamera::targetPosition() const {
    GameObject* t = target_.get();
    if (!t) return position_;
    const Vector3 offset = (offsetInTargetSpace_ ? t->transform().rotation() * offset_ : offset_) * pullBack_;
    return t->transform().position() + offset;
}

Vector3 FollowCamera::lead() const { return Vector3::clampMagnitude(velocity_ * lookAheadTime_, maxLookAhead_); }

Vector3 FollowCamera::restingPosition() const { return targetPosition() + lead(); }

void FollowCamera::snap() {
    GameObject* t = target_.get();
    if (!t) return;
    // Velocity and pull-back must be set before restingPosition(), which reads both; a leftover
    // velocity would add a lead to the snapped place.
    velocity_ = Vector3::zero();
    lastTarget_ = t->transform().position();
    pullBack_ = wantedPullBack();
    position_ = restingPosition();
    rotation_ = transform().rotation();
    // With the camera on top of the target there is no direction to look in, so the present
    // rotation stays.
    if (lookAt_ && (lastTarget_ - position_).sqrMagnitude() > 1e-12f) {
        rotation_ = Quaternion::lookRotation(lastTarget_ - position_, Vector3::up());
    }
    tracking_ = true;
    write();
}

void FollowCamera::lateUpdate() {
    GameObject* t = target_.get();
    if (!t) return;
    if (!tracking_) {
        // First frame on a new target without a snap: start from where the camera is.
        position_ = transform().position();
        rotation_ = transform().rotation();
        // Starting from the target's present place makes the first measured velocity zero instead
        // of a jump from the old target.
        lastTarget_ = t->transform().position();
        velocity_ = Vector3::zero();
        tracking_ = true;
    }
    const float dt = Time::deltaTime();
    // A paused frame skips the divisions by dt but still reaches write(), so the held pose is
    // written with clearance and shake.
    if (dt > 0) {
        const float pullBefore = pullBack_;
        const float wantedPull = wantedPullBack(); // a ray down to the ground: cast it once a frame
        pullBack_ = wantedPull + (pullBack_ - wantedPull) * keep(dt, pullDamping_);
        // The rest point at the start of the frame needs the old pull-back, target place and
        // velocity. It is worked out before lastTarget_ and velocity_ change, so follow() sees how
        // far the rest point moved.
        const Vector3 before = lastTarget_ + (offsetInTargetSpace_ ? t->transform().rotation() * offset_ : offset_) * pullBefore;
        const Vector3 restBefore = before + lead();
        const Vector3 now = t->transform().position();
        const Vector3 rawVelocity = (now - lastTarget_) / dt;
        lastTarget_ = now;
        velocity_ = rawVelocity + (velocity_ - rawVelocity) * keep(dt, lookAheadDamping_);
        position_ = follow(position_, restBefore, restingPosition(), dt, positionDamping_);
        if (lookAt_) {
            // The aim includes the same lead as the rest point. Once the camera is at rest the two
            // cancel, and the view direction depends on the offset alone, not on speed.
            const Vector3 aim = now + lead() - position_;
            if (aim.sqrMagnitude() > 1e-12f) {
                const Quaternion wanted = Quaternion::lookRotation(aim, Vector3::up());
                // For a 0.02 s frame and 0.2 s damping this turns about 9.5% of the remaining way.
                rotation_ = Quaternion::slerp(rotation_, wanted, 1.0f - keep(dt, rotationDamping_));
            }
        }
    }
    write();
}

void FollowCamera::write() {
    Vector3 position = clear(position_);
    Quaternion rotation = rotation_;
    if (const CameraShake* shake = gameObject()->getComponent<CameraShake>(); shake && shake->isActiveAndEnabled()) {
        // The offset is in the camera's own axes, so it is turned by the rotation before the
        // shake's own turn is added.
        position = position + rotation * shake->positionOffset();
        rotation = rotation * Quaternion::euler(shake->rotationOffset());
    }
    transform().setPositionAndRotation(position, rotation);
}

} // namespace engine
