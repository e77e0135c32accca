#pragma once
// The component on every bike model: turns the control hub's values into motor
// and brake torques on the two wheel colliders, a moving centre of mass, tyre
// grip, lean torques and speed-dependent drag; keeps the engine RPM and gear,
// the shown speed, the air time and landings, counts flips, moves the level's
// progress slider and puts the bike back on a restart request. The physics
// step's order is fixed (see fixedUpdate()); the ground probe, the drawn wheels
// and the springs are in BikeSuspension.cpp.
//
// Axes: the model's local +z is forward, +y up; local Euler x is pitch (0..90
// nose down, 270..360 nose up), local Euler z roll. Levels lie in the world x-y
// plane, so world z is the pitch axis the lean torques turn about.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class Rigidbody;
class WheelCollider;
} // namespace engine

class controlHub;

class BikeController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<engine::WheelCollider> coll_frontWheel, coll_rearWheel; // objects "coll_front_wheel", "coll_rear_wheel"
    ObjectRef meshFrontWheel, meshRearWheel; // drawn wheels (the colliders' first children): tint, suspension visuals
    bool isFrontWheelInAir = true;           // written by the ground probe each step
    bool isRearWheelInAir = true;
    bool onGround = true;                    // false while both wheels are in the air
    float stiffPowerGain = 0;                // rear-brake slide: takes sideways grip away
    float tmpMassShift = 0;                  // metres of centre of mass along z from the rider's lean
    static inline bool crashed = false;      // the rider has crashed; only a new attempt clears it
    ObjectRef CoM;                           // child whose local position is the working centre of mass
    float normalCoM = 0;                     // metres, resting local y of the centre of mass (negative)
    ObjectRef rearPendulumn;                 // swing arm
    ObjectRef steeringWheel;                 // handlebar and fork, turned with the steer angle
    ObjectRef suspensionFront_down;          // lower fork
    int normalFrontSuspSpring = 0;           // N/m, read at creation
    int normalRearSuspSpring = 0;            // N/m, read at creation
    bool forgeBlocked = true;                // the next front-spring restoration collapses the spring first
    float baseDistance = 0;                  // metres, wheelbase measured at creation
    engine::AnimationCurve wheelbarRestrictCurve = defaultSteerLimit(); // degrees of steer by km/h
    float tempMaxWheelAngle = 0;             // degrees, the curve this step
    engine::Vector3 wheelCCenter;            // world, the probed wheel's centre
    engine::RaycastHit hit;                  // the probe's last hit
    float bikeSpeed = 0;                     // km/h, one decimal
    bool isReverseOn = false;
    float frontBrakePower = 0;               // N m after creation (scene value x 30); the rear brake takes half
    float EngineTorque = 0;                  // N m after creation (scene value x 20) at Vertical 1
    float airRes = 0;                        // air resistance: linear drag |v| / 210 x airRes
    float MaxEngineRPM = 0, EngineRedline = 0, MinEngineRPM = 0; // upshift, ceiling, downshift
    float EngineRPM = 0;
    std::vector<float> GearRatio;            // first gear first; never empty
    int CurrentGear = 0;                     // index into GearRatio
    ObjectRef ctrlHub;                       // "gameScenario"
    engine::Ref<controlHub> outsideControls; // its control hub
    engine::Ref<engine::Rigidbody> m_body;   // jumps, props and the finish push it
    bool ESP = false;                        // the hub's ESPMode: no centre-of-mass shaping at full throttle or coasting
    float hek = 0;                           // the bike's flip quaternion value last step (see flipValue())
    float groundedWeightFactor = 20;         // lean torque factor while the reference wheel touches ground
    float inAirRotationSpeed = 10;           // lean torque factor while it is in the air
    bool flip = false;                       // flip counter armed
    ObjectRef exhaust, thruster;             // effects the ride setters switch
    ObjectRef charactor, charactorWin;       // riding rider, celebrating rider
    float timer = 0;                         // seconds with both wheels in the air
    float isTime = 0.2f;                     // seconds of wheel contact after the finish before the rider swap
    uint32_t whatToHit = 0xFFFFFFFFu;        // layers the ground probe sees

    /// Keeps a jump that never lifted from blocking the next: both wheels this long on the ground clear isJump.
    static constexpr float kJumpReleaseSeconds = 0.3f;
    /// Landing after at least this much air time vibrates the device.
    static constexpr float kHardLandingSeconds = 1.5f;

    /// Every field but the probe's scratch hit, in declaration order (data files, copies, the state dump).
    const engine::FieldTable& fields() const override;

    // Engine hooks.
    /// Creation: layers, hub, centre of mass, torques scaled, springs read, bike set down at rest.
    void start() override;
    /// Moves the level's progress slider until the finish.
    void update() override;
    /// The physics step, in the game's order.
    void fixedUpdate() override;

    // Operations.
    /// Picks the gear that keeps the engine between MinEngineRPM and MaxEngineRPM.
    void ShiftGears();
    /// Ground probe and drawn-wheel placement of one wheel collider.
    void ApplyLocalPositionToVisuals(engine::WheelCollider& collider);
    /// Relaxes a wheelie-stiffened rear spring by 500 N/m.
    void RearSuspensionRestoration();
    /// Collapses the front spring to sprWeakness once after coasting, then recovers it by 500 N/m.
    void FrontSuspensionRestoration(int sprWeakness);

    /// Turns the bike to face the other way along its level: the body's pose (the heading mirrored from
    /// the yaw alone, upright), its velocity and spin mirrored with it, so it rides on the way it now
    /// faces at the speed it had; the flip tracking starts over from the new pose.
    void reverseHeading();
    /// The heading `rotation` mirrored from its yaw alone: a unit rotation, upright, whatever the pitch and roll.
    static engine::Quaternion mirroredHeading(const engine::Quaternion& rotation);

    /// The flip value of a rotation: like the x component of its quaternion for a bike heading
    /// along -x, mirrored for +x, so it rises nose up on either heading (0.6 ~ 116 degrees).
    static float flipValue(const engine::Quaternion& rotation);
    /// The lean value: rises as the bike turns clockwise about world z (0.2 ~ 33 degrees).
    static float leanValue(const engine::Quaternion& rotation);
    /// The steering limit of a new controller: 20 degrees at rest down to 1 from 100 km/h.
    static engine::AnimationCurve defaultSteerLimit();
    /// The engine RPM shown for a rear wheel turning at wheelRpm in a gear of this ratio.
    static float engineRpm(float wheelRpm, float ratio, float redline, float maxRpm);
    /// The gear ShiftGears picks (see there), or `current` when no gear fits.
    static int shiftedGear(float engineRpm, float wheelRpm, const std::vector<float>& ratios, int current,
                           float maxRpm, float minRpm);

private:
    void applyCentreOfMass();
    void setCoM(const engine::Vector3& local);
    engine::Vector3 comLocal() const;
    void setDown();
    void zeroTorques();
    void stepAirTime(float dt);
    void stepSuspensionVisuals();
    void stepDrag();
    void stepDrive();
    void stepCoasting();
    void stepRearBrake();
    void stepReverse();
    void stepSteering();
    void stepMassShift();
    void stepIdle();
    void stepLean(float dt);
    void stepFlips();
    void stepRestart();
    void stiffenRearSpringForWheelie(float pitch);
    void setSpring(engine::WheelCollider& wheel, float strength);
    void setSidewaysStiffness(engine::WheelCollider& wheel, float stiffness);
    void tintWheels();
    enum class Tint { Black, Green, Red };
    void tint(const ObjectRef& mesh, Tint colour);
    float jumpStanding_ = 0; // seconds a jump under way has had both wheels on the ground
    bool created_ = false;
};
