#pragma once
// Shakes the camera's local position (and a little of its rotation) around its
// rest pose. Shakes add up; each fades in, holds, and decays to nothing, and
// when the last one ends the camera is put back on its rest pose exactly. If
// something else moves the camera between frames, its new place becomes the
// rest pose. With a FollowCamera on the same object, the follow camera adds the
// offset itself. Runs on scaled time: a paused game holds the shake.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class CameraShake : public Component {
public:
    /// No shake until asked.
    CameraShake() = default;

    /// The influence per unit of magnitude; a copy starts with no shake.
    const FieldTable& fields() const override;
    void update() override;
    void lateUpdate() override;

    /// A shake straying at most `amount` metres at its start, dying away (as the square of the time left) over `duration` seconds.
    void shake(float amount, float duration);
    /// A shake of `magnitude` (1: about 0.15 m and 1 degree) jittering `roughness` times a second, rising
    /// over `fadeIn` and dying over `fadeOut` seconds.
    void shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    /// Ends every shake; the rest pose is written on the next lateUpdate.
    void stopAll() { shakes_.clear(); }
    /// True while any shake is under way.
    bool isShaking() const { return !shakes_.empty(); }

    /// This frame's offset in the camera's own axes, metres, and its turn, Euler degrees.
    const Vector3& positionOffset() const { return positionOffset_; }
    const Vector3& rotationOffset() const { return rotationOffset_; }
    /// Metres and degrees per unit of magnitude, per axis.
    void setInfluence(const Vector3& positionMetres, const Vector3& rotationDegrees);

private:
    struct Shake {
        float magnitude;
        float roughness; // jitters per second
        float fadeIn;    // seconds
        float fadeOut;   // seconds
        float age = 0;   // seconds
        float phase[6];  // radians, one per axis of position and rotation
        bool quadratic;  // shake(): amplitude falls as the square of time left
    };
    float amplitude(const Shake& s) const;
    Shake make(float magnitude, float roughness, float fadeIn, float fadeOut, bool quadratic);
    void captureRest();

    Vector3 positionInfluence_ = {0.15f, 0.15f, 0.15f}; // metres per unit
    Vector3 rotationInfluence_ = {1.0f, 1.0f, 1.0f};    // degrees per unit

    std::vector<Shake> shakes_;
    uint32_t shakeCount_ = 0;
    Vector3 positionOffset_;
    Vector3 rotationOffset_;
    bool applied_ = false;
    Vector3 restPosition_;
    Quaternion restRotation_;
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
};

} // namespace engine
