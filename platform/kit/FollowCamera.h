#pragma once
// The riding camera: trails a target at an offset, leads it in the direction it
// moves (look-ahead), and turns to look at it. Position and look-ahead follow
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
    /// Puts the camera at its resting place and forgets the target's motion.
    void snap();
    /// Where the camera settles for the target's pose and motion now (shake not included).
    Vector3 restingPosition() const;

private:
    Vector3 targetPosition() const;
    Vector3 lead() const;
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

    Vector3 position_;
    Quaternion rotation_;
    Vector3 lastTarget_;
    Vector3 velocity_; // smoothed target velocity, m/s
    bool tracking_ = false;
};

} // namespace engine
