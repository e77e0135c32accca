#pragma once
// One bike model's numbers: the controller's scene values (before the
// controller scales its torques at creation), the body, the wheels and where
// they sit. The defaults are bike 0; the bike files in content/bikes carry the
// same fields for every model.
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace engine {
class WheelCollider;
}

struct BikeTuning {
    // BikeController.
    float EngineTorque = 47;           // x 20 at creation: N m on the rear wheel at Vertical 1
    float frontBrakePower = 33;        // x 30 at creation; the rear brake takes half, N m
    float airRes = 2.0f;               // linear drag |v| / 210 x airRes
    float MaxEngineRPM = 9000, EngineRedline = 9000, MinEngineRPM = 3500; // rev/min
    std::vector<float> GearRatio{45, 30, 22, 17, 14}; // engine rev per rear-wheel rev, first gear first
    float normalCoM = -0.35f;          // metres, resting height of the centre of mass below the origin
    float groundedWeightFactor = 1000; // lean torque = factor x 100 x step, N m: 2000 N m on the ground
    float inAirRotationSpeed = 1000;   // 2000 N m in the air

    // Body: bike and rider together.
    float mass = 450;                            // kg: the jump's 2000 N s lifts it 4.4 m/s, about a metre
    engine::Vector3 inertia{40, 40, 40};         // kg m^2 about local x (pitch), y, z
    float maxAngularVelocity = 7;                // rad/s: the fastest the body may turn (the flip rate's ceiling)
    engine::Vector3 chassisSize{0.3f, 0.45f, 1.2f}; // metres, the box the body collides with
    engine::Vector3 chassisCenter{0, 0.1f, 0};      // metres, local

    // Wheels, the same front and rear.
    float wheelRadius = 0.33f;                   // metres
    float wheelMass = 15;                        // kg
    float suspensionDistance = 0.25f;            // metres of travel
    engine::JointSpring spring{35000, 4500, 0.5f}; // N/m, N s/m, target share of the travel
    engine::WheelFrictionCurve forwardFriction{0.4f, 1.2f, 0.8f, 0.8f, 1.0f};
    engine::WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float frontZ = 0.8f, rearZ = -0.6f;          // metres, axle positions along the bike
    float axleY = -0.3f;                         // metres, the top of the travel below the origin

    /// Gives a wheel collider this bike's radius, mass, travel, spring and friction curves.
    void setUpWheel(engine::WheelCollider& wheel) const;
};
