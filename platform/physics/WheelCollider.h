#pragma once
// A wheel on a suspension, with the usual slip-based tyre model. The contact is
// sampled by sweeping a sphere of the wheel's radius down the suspension, so a
// ramp edge or a slope meets the tyre's rim, not one point under its centre.
// Each step: spring and damper along the suspension, the wheel's spin from
// motor and brake torque, then forward and sideways tyre forces from the two
// friction curves, limited so that they never reverse the slip within one step
// (which is what keeps a parked bike still).
//
// The wheel is a probe, not a solid: it pushes nothing itself, its suspension
// carries the body. What it touches is still reported (onCollision* with
// Collision::wheelProbe set, onTrigger* for triggers it rolls through), to its
// own object and to its body's object like any part of the body (Collision.h).
// Several wheels on one body share its weight by the lever rule between the
// first two (equal shares for more), and are solved together each step.
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

namespace engine {

class WheelCollider : public Collider {
public:
    /// metres
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// kg, for the wheel's spin inertia (a disc: m r^2 / 2)
    float wheelMass() const { return mass_; }
    void setWheelMass(float kg);
    /// Travel of the suspension below the centre, metres.
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float metres);
    /// Spring N/m, damper N s/m, target in [0, 1] of the travel (0 extended, 1 compressed).
    const JointSpring& suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const JointSpring& spring);
    /// Tyre curve along the rolling direction (slip ratio).
    const WheelFrictionCurve& forwardFriction() const { return forward_; }
    void setForwardFriction(const WheelFrictionCurve& curve) { forward_ = curve; }
    /// Tyre curve across it (slip angle, radians).
    const WheelFrictionCurve& sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(const WheelFrictionCurve& curve) { sideways_ = curve; }
    /// N m about the axle, positive drives forward.
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque);
    /// N m, always slows the spin.
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque);
    /// Degrees about the suspension axis, positive turns right.
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees);
    /// Spin damping, N m s: what the bearings take away while the wheel turns freely.
    float wheelDampingRate() const { return damping_; }
    void setWheelDampingRate(float rate) { damping_ = rate; }

    /// Revolutions per minute, positive rolling forward.
    float rpm() const;
    /// The suspension found ground in the last step.
    bool isGrounded() const { return grounded_; }
    /// The last contact; false when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// Simulated world pose of the visible wheel after the last step (metres, rotation): on the
    /// suspension, steered and spun. For game logic; it moves in whole steps.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    /// The same wheel where it is drawn this frame: on the body's interpolated pose, with suspension,
    /// steer and spin blended alike (see Rigidbody::interpolation); the simulated pose when the body
    /// does not interpolate. For visuals, read in update, lateUpdate or render.
    void getDrawnPose(Vector3& position, Quaternion& rotation) const;
    /// Share of the body's weight this wheel carries, kg.
    float sprungMass() const { return sprungMass_; }

    const FieldTable& fields() const override;
    /// The probe sphere that reports what the tyre touches (it pushes nothing).
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    friend class WheelSolver;
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float damping_ = 0.25f;

    // Simulation state.
    float spin_ = 0.0f;          // rad/s
    float spinAngle_ = 0.0f;     // degrees, for the visual
    float compression_ = 0.0f;   // metres of travel used
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
    Vector3 poseCentre_;         // world centre of the wheel after the last step
    Quaternion poseRotation_;
    Vector3 drawnCentre_;        // world centre where it is drawn this frame
    Quaternion drawnRotation_;
    // The simulated pose of the last step and what that step changed, for the drawn pose.
    bool posed_ = false;
    float poseDrop_ = 0.0f;      // metres below the top of the travel
    float poseSteer_ = 0.0f;     // degrees
    float lastDrop_ = 0.0f;      // the step before: metres, degrees
    float lastSteer_ = 0.0f;
    float lastTurn_ = 0.0f;      // degrees the last step spun the wheel
    float stepTurn_ = 0.0f;      // degrees the running step spins it
};

} // namespace engine
