/*
 * Adds up all running shakes into one position and one rotation offset, then lays them over the
 * camera's rest pose. update() ages the shakes and computes the offsets; lateUpdate() writes the
 * pose, unless an active FollowCamera with a target does so. The rest pose is kept apart from the
 * shaken one, so offsets never pile up from frame to frame.
 */
#include "platform/kit/CameraShake.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kit/FollowCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/RandomStream.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Smooth jitter in [-1, 1]: two incommensurate sines, so it never visibly repeats.
float jitter(float cycles, float phase) {
    return 0.6f * std::sin(kTwoPi * cycles + phase) + 0.4f * std::sin(kTwoPi * 1.73f * cycles + 1.7f * phase);
}

// There is no tolerance: captureRest takes even a tiny difference as a move by someone else.
bool same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

} // namespace

const FieldTable& CameraShake::fields() const {
    static const auto table = FieldTable::of<CameraShake>(
        {
            field("positionInfluence", &CameraShake::positionInfluence_),
            field("rotationInfluence", &CameraShake::rotationInfluence_),
        },
        &Component::fields());
    return table;
}

void CameraShake::setInfluence(const Vector3& positionMetres, const Vector3& rotationDegrees) {
    positionInfluence_ = positionMetres;
    rotationInfluence_ = rotationDegrees;
}

CameraShake::Shake CameraShake::make(float magnitude, float roughness, float fadeIn, float fadeOut, bool quadratic) {
    Shake s{Mathf::max(0.0f, magnitude), Mathf::max(0.0f, roughness), Mathf::max(0.0f, fadeIn),
            Mathf::max(0.0f, fadeOut), 0, {}, quadratic};
    // Phases from a stream of their own: the same run shakes the same way, and the game's randoms are untouched.
    RandomStream random("CameraShake", ++shakeCount_);
    for (float& p : s.phase) p = random.range(0.0f, kTwoPi);
    return s;
}

void CameraShake::shake(float amount, float duration) {
    // Written as a negated test so that NaN is turned away along with zero and negatives.
    if (!(amount > 0) || !(duration > 0)) return;
    // amount is the farthest the camera may stray, metres: in units of the influence's length.
    const float unit = Mathf::max(1e-6f, positionInfluence_.magnitude());
    // With an influence of (3, 0, 4), length 5, an amount of 0.5 gives magnitude 0.1, so the
    // offsets stay within 0.3 and 0.4, or 0.5 together.
    shakes_.push_back(make(amount / unit, 10.0f, 0.0f, duration, true));
}

void CameraShake::shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
    // Either fade may be 0, but not both, as the shake would have no length.
    if (!(magnitude > 0) || !(fadeIn + fadeOut > 0)) return;
    shakes_.push_back(make(magnitude, roughness, fadeIn, fadeOut, false));
}

// With magnitude 2, fadeIn 0.5 and fadeOut 1, age 0.25 gives 1 on the way up; at age 1, half the
// fade is left, giving 1, or 0.5 when quadratic.
float CameraShake::amplitude(const Shake& s) const {
    if (s.age < s.fadeIn) return s.magnitude * s.age / s.fadeIn;
    const float left = 1.0f - (s.age - s.fadeIn) / s.fadeOut;
    if (left <= 0) return 0;
    return s.magnitude * (s.quadratic ? left * left : left);
}

void CameraShake::update() {
    const float dt = Time::deltaTime();
    positionOffset_ = Vector3::zero();
    rotationOffset_ = Vector3::zero();
    for (size_t i = 0; i < shakes_.size();) {
        Shake& s = shakes_[i];
        s.age += dt;
        // Finished shakes go before amplitude() is called, which also keeps a fadeOut of 0 from
        // being divided by. The index stays put because the next shake slides into this slot.
        if (s.age >= s.fadeIn + s.fadeOut) {
            shakes_.erase(shakes_.begin() + static_cast<long>(i));
            continue;
        }
        const float a = amplitude(s);
        const float cycles = s.age * s.roughness;
        for (int axis = 0; axis < 3; ++axis) {
            positionOffset_[axis] += a * positionInfluence_[axis] * jitter(cycles, s.phase[axis]);
            // Phases 0 to 2 drive position and 3 to 5 rotation, so the two do not move in step.
            rotationOffset_[axis] += a * rotationInfluence_[axis] * jitter(cycles, s.phase[axis + 3]);
        }
        ++i;
    }
}

void CameraShake::captureRest() {
    const Transform& t = transform();
    // Anything that moved the camera since our last write set a new rest pose.
    if (!applied_ || !same(t.localPosition(), writtenPosition_) || !same(t.localRotation(), writtenRotation_)) {
        restPosition_ = t.localPosition();
        restRotation_ = t.localRotation();
    }
}

void CameraShake::lateUpdate() {
    if (const FollowCamera* follow = gameObject()->getComponent<FollowCamera>();
        follow && follow->isActiveAndEnabled() && follow->target()) {
        applied_ = false; // the follow camera writes the pose with our offset in it
        return;
    }
    // Nothing is shaking and no offset is left to undo, so the transform is not touched.
    if (shakes_.empty() && !applied_) return;
    captureRest();
    Transform& t = transform();
    if (shakes_.empty()) {
        // The last shake has ended. captureRest has just run, so a camera moved by other code
        // stays where it was put.
        t.setLocalPosition(restPosition_);
        t.setLocalRotation(restRotation_);
        applied_ = false;
        return;
    }
    // The offset is turned by the rest rotation, so its x runs along the camera's own right, not
    // the parent's.
    t.setLocalPosition(restPosition_ + restRotation_ * positionOffset_);
    t.setLocalRotation(restRotation_ * Quaternion::euler(rotationOffset_));
    // Read back from the transform, so the next comparison is with what it really stored.
    writtenPosition_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    applied_ = true;
}

} // namespace engine
