#pragma once
// Turns its own object (a bike display, a menu view's camera rig) when the
// player drags a finger or the mouse over it, keeps turning with inertia that
// dies away, and can spin on its own. The yaw follows a target's world yaw
// plus the dragged turn; the level-selection variant keeps a fixed tilt and
// turns about its own z axis. A controller's right stick turns it as a drag
// that way would. Nothing else calls it.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class BikeRotationScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> target; // without one the view does not move
    bool autoRotateOn = false;
    bool autoRotateReverse = false;
    float autoRotateSpeed = 1;          // degrees of yaw velocity added per second
    float originalAutoRotateSpeed = 0;  // autoRotateSpeed at creation
    float autoRotateSpeedFast = 5;      // while Left Shift is held
    float autoRotateValue = 1;          // +1 or -1
    float distance = 1.5f;              // metres; kept for the scenes, the rotation does not read it
    float xSpeed = 1, ySpeed = 1;       // drag sensitivity
    float yMinLimit = -20, yMaxLimit = 80; // pitch limits, degrees
    float distanceMin = 1, distanceMax = 3; // metres; not read
    float smoothTime = 2;               // per second: how fast the drag velocities die away
    float autoTimer = 5;                // seconds; not read
    float rotationYAxis = 0, rotationXAxis = 0; // degrees, accumulated yaw and pitch
    float velocityX = 0, velocityY = 0; // degrees per frame
    bool faster = false;                // Left Shift fast mode
    bool rkeyActive = false;            // auto-rotation was switched on by R (or at creation)
    bool isLevelSelection = false;

    /// Touch drag in pixels is scaled by this before it counts like a mouse axis.
    static constexpr float kTouchScale = 0.25f;
    static constexpr float kYawGain = 0.05f;   // degrees per frame of velocity per unit of drag
    static constexpr float kPitchGain = 0.02f;
    /// Right stick, per frame at full deflection: degrees per frame of velocity added (about
    /// 120 degrees a second of yaw once the inertia meets it at the default smoothing).
    static constexpr float kStickYawGain = 0.07f;
    static constexpr float kStickPitchGain = 0.03f;
    static constexpr float kStickDeadZone = 0.2f; // a stick at rest reads a little off centre
    /// The level-selection view's fixed tilt, degrees.
    static constexpr float kLevelTiltX = -94, kLevelTiltY = -90;

    const engine::FieldTable& fields() const override;

    /// Creation: auto-rotation state, the starting yaw and pitch, a rigid body's rotation frozen.
    void start() override;
    /// Auto-rotation, the R key and Left Shift.
    void update() override;
    /// The drag, the turn and the inertia, after every other per-frame update.
    void lateUpdate() override;

    /// Wraps an angle once into (-360, 360] and clamps it to [min, max], degrees.
    static float ClampAngle(float angle, float min, float max);

private:
    void addStickTurn();
};
