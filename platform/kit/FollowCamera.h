#pragma once
// The riding camera: trails a target at an offset, leads it in the direction it
// moves (look-ahead), turns to look at it, can pull back while the target is
// high above the ground (the landing stays in view) and keeps out of solid
// shapes between it and the target. Position and look-ahead follow
// with exponential damping given in seconds, integrated exactly for a target
// moving steadily through the frame, so 30 and 60 fps give the same path and a
// target that stops is approached without overshoot. Runs in lateUpdate, after
// the bike has moved; a CameraShake on the same object is added on top.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {


class FollowCamera : public Component {
public:
    /// No target until setTarget().
    FollowCamera() = default;

    /// The set-up read from template files and copied by Instantiate; a copy tracks afresh.
    const FieldTable& fields() const override;
    void lateUpdate() override;

    /// Follows `target`; with snap the camera jumps to its resting place at once.
    void setTarget(GameObject* target, bool snap = true);
    /// The followed object, or nullptr.
    GameObject* target() const { return target_.get(); }
    /// World offset from the target, metres (in the target's axes when offsetInTargetSpace).
    void setOffset(const Vector3& offset, bool inTargetSpace = false);
    /// The offset, metres.
    const Vector3& offset() const { return offset_; }
    /// Seconds for the gap to the resting place to shrink by a factor e; 0 sticks to it.
    void setPositionDamping(float seconds) { positionDamping_ = seconds > 0 ? seconds : 0; }
    /// Lead: the target's velocity times `seconds`, at most `maxMetres`, itself smoothed over `damping` seconds.
    void setLookAhead(float seconds, float maxMetres, float damping);
    /// Whether to turn toward the target, and how fast (seconds, 0 at once).
    void setLookAt(bool look, float damping = 0.2f);
    /// Pull-back in the air: per metre the target is above `restHeight` over the ground below it
    /// (layers `groundMask`), the offset grows by `perMetre` of itself, up to `maxShare` more; eased
    /// over `damping` seconds. perMetre 0 turns it off.
    void setAirPullBack(float perMetre, float maxShare, float restHeight, uint32_t groundMask, float damping);
    /// Keeps the camera in front of anything on `mask` between the target and it, `margin` metres
    /// short of the hit (0 mask: off).
    void setClearance(uint32_t mask, float margin);
    /// The offset's current pull-back factor (1: none).
    float pullBack() const { return pullBack_; }
    /// Puts the camera at its resting place and forgets the target's motion.
    void snap();
    /// Where the camera settles for the target's pose and motion now (shake not included).
    Vector3 restingPosition() const;

private:
    Vector3 targetPosition() const;
    Vector3 lead() const;
    float wantedPullBack() const;
    Vector3 clear(const Vector3& position) const;
    void write();

    Ref<GameObject> target_;
    Vector3 offset_ = {0.0f, 2.0f, -10.0f}; // metres: beside and above a level that runs along x
    bool offsetInTargetSpace_ = false;
    float positionDamping_ = 0.3f;   // seconds
    float lookAheadTime_ = 0.25f;    // seconds of target velocity
    float maxLookAhead_ = 4.0f;      // metres
    float lookAheadDamping_ = 0.5f;  // seconds
    bool lookAt_ = true;
    float rotationDamping_ = 0.2f;   // seconds
    float pullPerMetre_ = 0;         // share of the offset added per metre above restHeight
    float pullMax_ = 0;              // share at most
    float pullRestHeight_ = 1;       // metres above the ground that count as on it
    uint32_t groundMask_ = 0;
    float pullDamping_ = 0.5f;       // seconds
    uint32_t clearanceMask_ = 0;
    float clearanceMargin_ = 0.3f;   // metres

    Vector3 position_;
    Quaternion rotation_;
    Vector3 lastTarget_;
    Vector3 velocity_; // smoothed target velocity, m/s
    bool tracking_ = false;
    float pullBack_ = 1;             // the offset's factor now
};

} // namespace engine
