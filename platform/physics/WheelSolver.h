#pragma once
// Internal: the wheel model, run by the PhysicsSystem for every body with wheels.
//
// Per step and body: each wheel sweeps a sphere of its radius down its
// suspension; motor, bearings and brake change its spin; then the suspension,
// forward and sideways tyre impulses of all wheels are solved together by
// sequential impulses on the body's velocity for this step. The suspension is
// implicit in the compression rate it leaves (stable for any damper); the tyre
// impulses never exceed what would stop the slip, nor the friction curve times
// the load, so a parked bike is still and a spinning wheel grips as its curve says.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <vector>

namespace engine {

class PhysicsSystem;
class Rigidbody;
class WheelCollider;
struct BodyBinding;

class WheelSolver {
public:
    /// Suspension and tyre impulses of all wheels of `body`, applied to its velocities v, w for this step.
    static void apply(Rigidbody& body, const std::vector<WheelCollider*>& wheels, const btVector3& gravity, float dt,
                      btVector3& v, btVector3& w);
    /// The wheel's simulated pose after the body moved; `stepped` after a step (the last pose becomes
    /// the one drawn poses blend from), not after a rebuild.
    static void updatePose(Rigidbody& body, WheelCollider& wheel, bool stepped);
    /// The wheel's pose on the body's drawn pose, `alpha` of the way from the previous step to the last.
    static void updateDrawnPose(const Rigidbody& body, WheelCollider& wheel, const btTransform& drawn, float alpha);
    /// World centre of the wheel after the last step.
    static Vector3 centre(const WheelCollider& wheel);

    struct WheelFrame;

private:
    struct Contact;
    struct Motion;
    static Contact probe(WheelCollider& wheel, const WheelFrame& frame, BodyBinding& body, PhysicsSystem& system,
                         const btVector3& gravity, float sprungMass, float dt);
    static void solveSuspension(Contact& c, Motion& motion, float dt);
    static void solveTyre(WheelCollider& wheel, Contact& c, Motion& motion, float dt);
    static float forwardImpulse(const WheelCollider& wheel, const Contact& c, float along, float forwardMass,
                                float inertia, float loadImpulse, float brakeHold);
    static void report(WheelCollider& wheel, const Contact& c, float dt);
    static bool spinUp(WheelCollider& wheel, float dt);
    static void push(Motion& motion, const Contact& c, const btVector3& impulse);
    static void poseOn(const Rigidbody& body, const WheelCollider& wheel, const btTransform& objectPose, float drop,
                       float steer, float spin, Vector3& centre, Quaternion& rotation);
};

} // namespace engine
