#pragma once
// Plain value types shared by the physics components and the game. No Bullet
// type appears here: game code sees only these.
#include "platform/math/Bounds.h" // collider bounds use the shared axis-aligned box
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

class Collider;
class Rigidbody;

/// How addForce / addTorque turn their argument into a change of velocity.
enum class ForceMode {
    Force,          // N: dv = F * dt / m
    Acceleration,   // m/s^2: dv = a * dt
    Impulse,        // N s: dv = J / m
    VelocityChange  // m/s: dv = v
};

/// Freeze bits; the values are the usual engine's mask values (98 = X position, Y and Z rotation).
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};

/// Whether the drawn pose is blended between the last two steps.
enum class RigidbodyInterpolation { None, Interpolate };

/// Whether queries report trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Discrete, or swept so that fast bodies cannot pass through thin geometry.
enum class CollisionDetectionMode { Discrete, Continuous };

/// How the friction or bounciness of two touching colliders combine.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface of a collider: friction coefficients (unitless) and bounciness in [0, 1].
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

/// Combines two values the way the stronger-priority mode asks (Maximum > Multiply > Minimum > Average).
float combineMaterialValue(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

/// One query hit.
struct RaycastHit {
    Vector3 point;             // world, metres
    Vector3 normal;            // world, unit
    float distance = 0.0f;     // metres from the query origin
    Collider* collider = nullptr;
    /// The body of the collider hit, or nullptr when it is static.
    Rigidbody* rigidbody() const;
};

/// One contact point of a collision.
struct ContactPoint {
    Vector3 point;          // world, metres
    Vector3 normal;         // world, unit, pointing from the other collider towards this one
    float separation = 0;   // metres, negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Spring of a wheel suspension or joint: N/m, N s/m, and the target in [0, 1] of the travel
/// (0 fully extended, 1 fully compressed) for wheels, degrees for hinges.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

/// Angle limits of a hinge, degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

/// Tyre force per unit of load against slip: rises to the extremum, falls to the asymptote.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    /// Force per unit of load at this slip (sign follows the slip), stiffness included.
    float evaluate(float slip) const;
};

/// What a grounded wheel touches.
struct WheelHit {
    Vector3 point;                // world, metres
    Vector3 normal;               // world, unit
    Vector3 forwardDir;           // world, unit, the wheel's rolling direction on the ground
    Vector3 sidewaysDir;          // world, unit
    float force = 0.0f;           // N, suspension force
    float forwardSlip = 0.0f;     // slip ratio, positive when the wheel spins faster than it rolls
    float sidewaysSlip = 0.0f;    // radians of slip angle, signed along sidewaysDir
    Collider* collider = nullptr;
};

} // namespace engine
