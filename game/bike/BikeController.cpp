/*
 * Drives a motorbike in a side-on level by turning the control hub's values into wheel torques,
 * grip, drag, lean torque and a moving centre of mass. start() checks the parts, scales the scene
 * values and sets the bike down; until it has succeeded, fixedUpdate() does nothing. Each physics
 * step then probes the wheels, counts air time and, unless the rider has crashed, runs a fixed
 * chain of small steps in which later ones overwrite what earlier ones set. The steps share the
 * CoM child object as a working copy of the centre of mass, which reaches the body only through
 * applyCentreOfMass(). The gear, flip and lean sums are static functions of their arguments alone.
 */
#include "game/bike/BikeController.h"

#include "game/bike/BodyTrigger.h"
#include "game/bike/CurveField.h"
#include "game/bike/RideLink.h"
#include "game/bike/controlHub.h"
#include "game/state/GameConfig.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kBrakeScale = 30;            // scene brake value to N m
constexpr float kTorqueScale = 20;           // scene torque value to N m
constexpr float kSetDownLift = 0.1f;         // metres, a new or restarted bike starts this far up
constexpr float kFullThrottle = 0.9f;        // Vertical strictly above this
constexpr float kFullThrottleTorque = 1.2f;  // x EngineTorque
constexpr float kFullThrottleAngularDrag = 20;
constexpr float kCrashedDrag = 0.1f, kCrashedAngularDrag = 0.01f;
constexpr float kCoastMoveAt = 1;            // km/h
constexpr float kCoastCoMForward = 0.05f;    // metres per step
constexpr float kCoastCoMHighest = -0.1f;    // metres, local y
constexpr float kLeanRelease = 0.2f;         // lean value, about 33 degrees
constexpr float kFlipArmed = 0.05f;          // flip value, about 8 degrees from level
constexpr float kFlipCounted = 0.6f;         // flip value, about 116 degrees
const Vector3 kFullRestartSpot{0, 1, -11};   // world metres

} // namespace

engine::AnimationCurve BikeController::defaultSteerLimit() {
    return engine::AnimationCurve({engine::Keyframe(0, 20, 0, 0), engine::Keyframe(100, 1, 0, 0)});
}

const engine::FieldTable& BikeController::fields() const {
    using B = BikeController;
    using engine::field;
    // Built once, on the first call, and shared by all controllers, with the base component's
    // table chained on. The private created_ and jumpStanding_ are not listed, so a reader of the
    // table does not see them.
    static const auto table = engine::FieldTable::of<BikeController>(
        {
            field("coll_frontWheel", &B::coll_frontWheel),
            field("coll_rearWheel", &B::coll_rearWheel),
            field("meshFrontWheel", &B::meshFrontWheel),
            field("meshRearWheel", &B::meshRearWheel),
            field("isFrontWheelInAir", &B::isFrontWheelInAir),
            field("isRearWheelInAir", &B::isRearWheelInAir),
            field("onGround", &B::onGround),
            field("stiffPowerGain", &B::stiffPowerGain),
            field("tmpMassShift", &B::tmpMassShift),
            field("CoM", &B::CoM),
            field("normalCoM", &B::normalCoM),
            field("rearPendulumn", &B::rearPendulumn),
            field("steeringWheel", &B::steeringWheel),
            field("suspensionFront_down", &B::suspensionFront_down),
            field("normalFrontSuspSpring", &B::normalFrontSuspSpring),
            field("normalRearSuspSpring", &B::normalRearSuspSpring),
            field("forgeBlocked", &B::forgeBlocked),
            field("baseDistance", &B::baseDistance),
            field("wheelbarRestrictCurve", &B::wheelbarRestrictCurve),
            field("tempMaxWheelAngle", &B::tempMaxWheelAngle),
            field("wheelCCenter", &B::wheelCCenter),
            field("bikeSpeed", &B::bikeSpeed),
            field("isReverseOn", &B::isReverseOn),
            field("frontBrakePower", &B::frontBrakePower),
            field("EngineTorque", &B::EngineTorque),
            field("airRes", &B::airRes),
            field("MaxEngineRPM", &B::MaxEngineRPM),
            field("EngineRedline", &B::EngineRedline),
            field("MinEngineRPM", &B::MinEngineRPM),
            field("EngineRPM", &B::EngineRPM),
            field("GearRatio", &B::GearRatio),
            field("CurrentGear", &B::CurrentGear),
            field("ctrlHub", &B::ctrlHub),
            field("outsideControls", &B::outsideControls),
            field("m_body", &B::m_body),
            field("ESP", &B::ESP),
            field("hek", &B::hek),
            field("groundedWeightFactor", &B::groundedWeightFactor),
            field("inAirRotationSpeed", &B::inAirRotationSpeed),
            field("flip", &B::flip),
            field("exhaust", &B::exhaust),
            field("thruster", &B::thruster),
            field("charactor", &B::charactor),
            field("charactorWin", &B::charactorWin),
            field("timer", &B::timer),
            field("isTime", &B::isTime),
            field("whatToHit", &B::whatToHit),
        },
        &Component::fields());
    return table;
}

// ---- creation ----

void BikeController::start() {
    const int motorcycle = engine::Layers::nameToLayer("Motorcycle");
    const int ragdoll = engine::Layers::nameToLayer("Ragdoll");
    // A negative number means the layer does not exist, so the collision pairs are set up only for
    // layers that were found. The second call keeps colliders on the motorcycle layer from hitting
    // one another.
    if (motorcycle >= 0) {
        if (ragdoll >= 0) engine::Physics::ignoreLayerCollision(motorcycle, ragdoll);
        engine::Physics::ignoreLayerCollision(motorcycle, motorcycle);
    }
    ctrlHub = engine::GameObject::find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->getComponent<controlHub>() : nullptr;
    if (!outsideControls) engine::Log::warn("BikeController on '", gameObject()->name(), "': no \"gameScenario\" with a controlHub; the bike only rolls");
    m_body = gameObject()->getComponent<engine::Rigidbody>();
    // The steps use these parts without checking them again, so a bike lacking one is switched off
    // here with created_ still false. A missing hub is milder: the bike is created, but each step
    // ends after the air time.
    if (!m_body || !coll_frontWheel || !coll_rearWheel || !CoM || GearRatio.empty()) {
        engine::Log::warn("BikeController on '", gameObject()->name(), "' needs its rigid body, both wheel colliders, CoM and gear ratios; it stays off");
        setEnabled(false);
        return;
    }
    applyCentreOfMass();
    tintWheels();
    m_body->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // Two wheels in line cannot stand on their own with no steering input: the bike keeps to
    // its level's plane and turns only about world z.
    m_body->setConstraints(m_body->constraints() | engine::FreezePositionZ | engine::FreezeRotationX | engine::FreezeRotationY);
    // Both values are scaled in place, so from here on the fields hold N m; a scene torque of 100
    // becomes 2000. Running these lines twice on one controller would scale twice.
    frontBrakePower *= kBrakeScale;
    EngineTorque *= kTorqueScale;
    // Read before the first physics step, because the drive and coasting steps change the springs
    // and these are the values at rest. The cast drops any fraction.
    normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring().spring);
    normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring().spring);
    baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
    crashed = false;
    setDown();
    created_ = true;
}

// Keeps only the yaw, so the bike comes up upright and facing as before, at rest and a little
// above where it was. The CoM object has to be moved before applyCentreOfMass(), which reads its
// position.
void BikeController::setDown() {
    engine::Transform& t = transform();
    const float yaw = t.localEulerAngles().y;
    t.setPositionAndRotation(t.position() + Vector3(0, kSetDownLift, 0), Quaternion::euler(0, yaw, 0));
    m_body->setVelocity(Vector3::zero());
    m_body->setAngularVelocity(Vector3::zero());
    setCoM({0, normalCoM, 0});
    zeroTorques();
    applyCentreOfMass();
}

// ---- each frame ----

void BikeController::update() {
    if (BodyTrigger::finish) return;
    engine::Slider* slider = RideLink::progressSlider();
    engine::GameObject* finish = RideLink::finish();
    if (!slider || !finish) return;
    const float distance = (transform().position() - finish->transform().position()).magnitude();
    // The distance is a straight line, not the length of the track: with a maximum of 500 and the
    // finish 120 m away the slider shows 380. Farther away than the maximum, the value passed is
    // negative.
    slider->setValue(slider->maxValue() - distance);
}

// ---- each physics step ----

void BikeController::fixedUpdate() {
    if (!created_) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Both probes come first because the air time, coasting, idle and lean steps read the in-air
    // flags they write.
    ApplyLocalPositionToVisuals(*coll_frontWheel);
    ApplyLocalPositionToVisuals(*coll_rearWheel);
    stepAirTime(dt);
    // After a crash the wheels are still placed and air time still counted, but no control is
    // read: drag drops to almost nothing and the centre of mass goes to the body's origin, so the
    // bike tumbles freely.
    if (crashed) {
        m_body->setDrag(kCrashedDrag);
        m_body->setAngularDrag(kCrashedAngularDrag);
        setCoM(Vector3::zero());
        applyCentreOfMass();
        return;
    }
    controlHub* hub = outsideControls.get();
    if (!hub) return;

    // Uses the gear chosen in the step before; ShiftGears() then picks from this RPM, so a gear
    // change shows in EngineRPM one step later.
    EngineRPM = engineRpm(coll_rearWheel->rpm(), GearRatio[static_cast<size_t>(CurrentGear)], EngineRedline, MaxEngineRPM);
    ShiftGears();
    ESP = hub->ESPMode;
    stepSuspensionVisuals();
    tintWheels();
    // Has to come before stepDrive(), which replaces the angular drag set here when at full
    // throttle.
    stepDrag();
    // Converts m/s to km/h and rounds to a tenth: 10.03 m/s is 36.108, kept as 36.1. Below 0.05
    // km/h the result is exactly 0, which stepReverse() waits for. Being a magnitude, it is never
    // negative and includes vertical motion.
    bikeSpeed = engine::Mathf::round(m_body->velocity().magnitude() * 3.6f * 10) * 0.1f;
    stepDrive();
    stepCoasting();
    stepRearBrake();
    stepReverse();
    stepSteering();
    stepMassShift();
    stepIdle();
    stepLean(dt);
    stepFlips();
    stepRestart();
}

void BikeController::stepAirTime(float dt) {
    if (isFrontWheelInAir && isRearWheelInAir) {
        onGround = false;
        timer += dt;
        jumpStanding_ = 0;
        return;
    }
    // Once the level is completed, isTime runs down only in steps with a wheel on the ground, so a
    // rider still in the air is swapped after landing. Before completion, onGround is still false
    // only in the first step of contact, which makes the other branch run once per landing.
    if (RideLink::isCompleted()) {
        isTime -= dt;
        if (isTime <= 0) {
            if (charactor) charactor->setActive(false);
            if (charactorWin && !crashed) charactorWin->setActive(true);
        }
    } else if (!onGround) {
        RideLink::clearJump();
        if (timer >= kHardLandingSeconds && GameConfig::vibraonoff) engine::Device::vibrate();
    }
    // Cleared only after the landing check above, which needs the length of the flight just ended.
    timer = 0;
    onGround = true;
    // A jump whose push never lifted the bike would hold the jump off for the rest of the
    // attempt: once both wheels have stayed down this long since it began, the next may go.
    const bool standing = !isFrontWheelInAir && !isRearWheelInAir;
    // One lifted wheel sets the count back to zero, so only unbroken contact of both wheels adds
    // up: about 15 steps of 0.02 s.
    jumpStanding_ = RideLink::isJump() && standing ? jumpStanding_ + dt : 0;
    if (jumpStanding_ >= kJumpReleaseSeconds) {
        RideLink::clearJump();
        jumpStanding_ = 0;
    }
}

void BikeController::stepDrag() {
    const float speed = m_body->velocity().magnitude();
    // Speed is in m/s here, unlike bikeSpeed. At 20 m/s the linear drag is about 0.095 x airRes
    // and the angular drag 8; the 7 is what remains at standstill.
    m_body->setDrag(speed / 210 * airRes);
    m_body->setAngularDrag(speed / 20 + 7);
}

void BikeController::stepDrive() {
    const controlHub& hub = *outsideControls;
    const Vector3 com = comLocal();
    // Also runs at full throttle, where the torque is overwritten further down. The pull therefore
    // jumps there: Vertical 0.9 gives 0.9 x EngineTorque, 0.95 gives 1.2 x.
    if (hub.Vertical > 0 && !isReverseOn) {
        coll_frontWheel->setBrakeTorque(0);
        coll_rearWheel->setMotorTorque(EngineTorque * hub.Vertical);
        tint(meshRearWheel, Tint::Green);
        setCoM({com.x, normalCoM, tmpMassShift});
        applyCentreOfMass();
    }
    if (hub.Vertical > 0 && isReverseOn) {
        // The second term drives backward and the first grows against it, so reversing limits its
        // own speed. With an EngineTorque of 2000 and Vertical 1 the torque is -200 at rest and 0
        // at 4 km/h.
        coll_rearWheel->setMotorTorque(bikeSpeed * 50 - hub.Vertical * EngineTorque / 10);
        tint(meshRearWheel, Tint::Green);
        setCoM({com.x, normalCoM, tmpMassShift});
        applyCentreOfMass();
    }
    if (!(hub.Vertical > kFullThrottle && !isReverseOn)) {
        RearSuspensionRestoration();
        return;
    }
    coll_frontWheel->setBrakeTorque(0);
    coll_rearWheel->setMotorTorque(EngineTorque * kFullThrottleTorque);
    tint(meshRearWheel, Tint::Green);
    m_body->setAngularDrag(kFullThrottleAngularDrag);
    const Vector3 euler = transform().localEulerAngles();
    if (!ESP) {
        Vector3 c = comLocal();
        // Moves the centre back by an amount that shrinks with the wheelbase: 1 m for a wheelbase
        // of 1.4 m, nothing for 2.8 m.
        c.z = tmpMassShift - (2 - baseDistance / 1.4f);
        const float roll = euler.z;
        float m = 0;
        if (roll < 70) m = std::min(roll / 30, 0.5f);
        else if (roll > 290) m = std::min((360 - roll) / 30, 0.5f);
        const float s = bikeSpeed / 300;
        // Speed lowers the centre and roll only decides whether the full 0.5 m is taken. With a
        // 1.4 m wheelbase at 60 km/h, a roll of 6 degrees gives 0.2 + 0.2, so y is -0.5 - 0.2 =
        // -0.7; at 12 degrees the sum is 0.6 and y becomes -1.0.
        c.y = -(1 - baseDistance / 2.8f) - (s + m > 0.5f ? 0.5f : s);
        setCoM(c);
    }
    applyCentreOfMass();
    // Euler angles run from 0 to 360, so a raised nose reads as a large pitch. The rear spring is
    // not relaxed on this path; that waits for a step without full throttle.
    if (euler.x > 200) stiffenRearSpringForWheelie(euler.x);
}

void BikeController::stepCoasting() {
    const controlHub& hub = *outsideControls;
    if (!(hub.Vertical < 0 && !isFrontWheelInAir)) {
        FrontSuspensionRestoration(0);
        return;
    }
    coll_frontWheel->setMotorTorque(0);
    coll_rearWheel->setMotorTorque(0);
    if (!ESP) {
        Vector3 c = comLocal();
        if (bikeSpeed > kCoastMoveAt) {
            // The height builds up over the steps, because the CoM object keeps it: a
            // frontBrakePower of 3000 adds 0.015 m per step, so -0.4 reaches the cap of -0.1 in
            // about 20. The forward move does not build up, since stepMassShift() and stepIdle()
            // set z back to the rider's shift or 0 at the end of each step.
            c.y += frontBrakePower / 200000 + tmpMassShift / 50 - (hub.rearBrakeOn ? 0.0025f : 0.0f);
            c.z += kCoastCoMForward;
        } else {
            const Vector3 euler = transform().localEulerAngles();
            // Near standstill the height returns to normal only if the bike is within 45 degrees
            // of upright and 5 degrees of level; otherwise it stays where coasting left it.
            const bool upright = euler.z < 45 || euler.z > 315;
            const bool level = euler.x < 5 || euler.x > 355;
            if (upright && level) c.y = normalCoM;
        }
        if (c.y >= kCoastCoMHighest) c.y = kCoastCoMHighest;
        const float furthest = m_body->mass() / 1100 + 0.2f;
        if (c.z >= furthest) c.z = furthest;
        setCoM(c);
    }
    applyCentreOfMass();
    tint(meshFrontWheel, Tint::Red);
    // Arms the one-time collapse of the front spring, which happens in the first later step that
    // takes the branch above.
    forgeBlocked = true;
}

void BikeController::stepRearBrake() {
    const controlHub& hub = *outsideControls;
    if (!hub.rearBrakeOn) {
        coll_rearWheel->setBrakeTorque(0);
        // Releasing the brake gives grip back gradually: a gain of 0.5 is gone after 10 steps.
        stiffPowerGain = std::max(0.0f, stiffPowerGain - 0.05f);
        setSidewaysStiffness(*coll_rearWheel, 1 - stiffPowerGain);
        setSidewaysStiffness(*coll_frontWheel, 1 - stiffPowerGain);
        return;
    }
    coll_rearWheel->setBrakeTorque(frontBrakePower * 0.5f);
    const float pitch = transform().localEulerAngles().x;
    // The nose is more than 10 degrees up, so z falls back to the rider's own shift. Only the CoM
    // object moves here; the body gets it at the next apply.
    if (pitch > 180 && pitch < 350) {
        Vector3 c = comLocal();
        c.z = tmpMassShift;
        setCoM(c);
    }
    setSidewaysStiffness(*coll_frontWheel, 1 + 3 * tmpMassShift - 0.5f * stiffPowerGain);
    // Holding the brake lets the rear slide more and more, but less so at speed. At 50 km/h the
    // gain grows by 0.02 per step up to 0.9 - 0.167 = 0.733, which leaves the rear tyre a sideways
    // stiffness of about 0.27.
    stiffPowerGain += 0.025f - bikeSpeed / 10000;
    stiffPowerGain = std::min(stiffPowerGain, 0.9f - bikeSpeed / 300);
    setSidewaysStiffness(*coll_rearWheel, 1 - stiffPowerGain);
    tint(meshRearWheel, Tint::Red);
}

void BikeController::stepReverse() {
    controlHub& hub = *outsideControls;
    // A request made while moving stays set in the hub until the rounded speed is 0; it is then
    // cleared, so one request toggles the direction once.
    if (hub.reverse && bikeSpeed <= 0) {
        hub.reverse = false;
        isReverseOn = !isReverseOn;
    }
}

void BikeController::stepSteering() {
    const controlHub& hub = *outsideControls;
    tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
    if (hub.Horizontal == 0) {
        coll_frontWheel->setSteerAngle(0);
        return;
    }
    const float steer = hub.Horizontal * tempMaxWheelAngle;
    coll_frontWheel->setSteerAngle(steer);
    if (!steeringWheel) return;
    const Quaternion fork = coll_frontWheel->transform().rotation();
    steeringWheel->transform().setRotation(fork * Quaternion::euler(0, steer, fork.z));
}

void BikeController::stepMassShift() {
    const controlHub& hub = *outsideControls;
    if (hub.VerticalMassShift != 0) {
        // A full shift of 1 moves the centre 0.08 m. The drive, coasting and brake steps ran
        // earlier, so they see this value in the next step.
        tmpMassShift = hub.VerticalMassShift / 12.5f;
        Vector3 c = comLocal();
        c.z = tmpMassShift;
        setCoM(c);
        applyCentreOfMass();
    }
    if (hub.HorizontalMassShift != 0) {
        Vector3 c = comLocal();
        c.x = hub.HorizontalMassShift / 40;
        setCoM(c);
        applyCentreOfMass();
    }
}

void BikeController::stepIdle() {
    const controlHub& hub = *outsideControls;
    const bool idle = hub.Vertical == 0 && !hub.rearBrakeOn;
    const bool noseUpCoasting = hub.Vertical < 0 && isFrontWheelInAir;
    // Covers what the earlier steps pass over: stepDrive() sets no torque at Vertical 0, and
    // stepCoasting() skips a raised front wheel. Without the clearing here the last motor torque
    // would stay on the wheel.
    if (idle || noseUpCoasting) {
        setCoM({comLocal().x, normalCoM, tmpMassShift});
        zeroTorques();
        applyCentreOfMass();
    }
    // Neutral rider: only the CoM object moves; the body takes it at the next apply.
    Vector3 c = comLocal();
    if (hub.VerticalMassShift == 0) {
        c.z = 0;
        tmpMassShift = 0;
    }
    if (hub.HorizontalMassShift == 0) c.x = 0;
    setCoM(c);
}

void BikeController::stepLean(float dt) {
    const controlHub& hub = *outsideControls;
    const float lean = leanValue(transform().rotation());
    if (hub.left) {
        const float f = isFrontWheelInAir ? inAirRotationSpeed : groundedWeightFactor;
        // Positive z turns counter-clockwise. The factor is multiplied by the step length, so a
        // grounded bike gets 20 x 100 x 0.02 = 40 N m and a different physics rate changes the
        // torque. Left looks at the front wheel, right at the rear.
        m_body->addTorque({0, 0, f * 100 * dt}, engine::ForceMode::Force);
        // leanValue() is negative for a counter-clockwise turn, hence the negative limit for left.
        // While checkStart is set, the hold is not released.
        if (!GameConfig::checkStart && lean <= -kLeanRelease) RideLink::releaseLeft();
    }
    if (hub.right) {
        const float f = isRearWheelInAir ? inAirRotationSpeed : groundedWeightFactor;
        m_body->addTorque({0, 0, -f * 100 * dt}, engine::ForceMode::Force);
        if (!GameConfig::checkStart && lean >= kLeanRelease) RideLink::releaseRight();
    }
}

void BikeController::stepFlips() {
    const float q = flipValue(transform().rotation());
    hek = q;
    // Arming near level and disarming on a count gives one flip per turn. Past upside down the
    // value jumps from about 0.7 to -0.7, which would count as a flip the other way if the counter
    // were still armed.
    if (q > -kFlipArmed && q < kFlipArmed) flip = true;
    if (q > kFlipCounted && flip) {
        RideLink::countFlip(true);
        flip = false;
    }
    if (q < -kFlipCounted && flip) {
        RideLink::countFlip(false);
        flip = false;
    }
}

void BikeController::reverseHeading() {
    if (!m_body) return;
    const Quaternion turned = mirroredHeading(m_body->rotation());
    // The transform teleports the body at the next step; the drawn pose turns with it at once.
    transform().setRotation(turned);
    // The level lies in the x-y plane: mirroring the heading mirrors x, and a spin about z with it.
    const Vector3 v = m_body->velocity();
    m_body->setVelocity({-v.x, v.y, v.z});
    const Vector3 w = m_body->angularVelocity();
    m_body->setAngularVelocity({w.x, w.y, -w.z});
    hek = flipValue(turned);
    flip = true;
}

Quaternion BikeController::mirroredHeading(const Quaternion& rotation) {
    const Vector3 forward = rotation * Vector3{0, 0, 1};
    // A bike heading along +x has a yaw of 90 and comes out at -90, heading along -x.
    const float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg; // degrees
    return Quaternion::euler(0, -yaw, 0);
}

void BikeController::stepRestart() {
    const controlHub& hub = *outsideControls;
    if (!hub.restartBike) return;
    // The move comes before setDown(), which adds its lift and keeps the yaw, so a full restart
    // ends at y = 1.1 with yaw 0. Running last lets setDown() override the torques and centre of
    // mass set earlier in the step.
    if (hub.fullRestartBike) transform().setPositionAndRotation(kFullRestartSpot, Quaternion::identity());
    crashed = false;
    setDown();
}

// ---- gears ----

void BikeController::ShiftGears() {
    CurrentGear = shiftedGear(EngineRPM, coll_rearWheel->rpm(), GearRatio, CurrentGear, MaxEngineRPM, MinEngineRPM);
}

float BikeController::engineRpm(float wheelRpm, float ratio, float redline, float maxRpm) {
    const float rpm = wheelRpm * ratio;
    // Above the redline the result is exactly maxRpm, which is enough for shiftedGear() to look
    // for a higher gear.
    return rpm > redline ? maxRpm : rpm;
}

int BikeController::shiftedGear(float engineRpm, float wheelRpm, const std::vector<float>& ratios, int current,
                                float maxRpm, float minRpm) {
    const int gears = static_cast<int>(ratios.size());
    // Up: the lowest gear that brings the engine under the top; down: the highest that keeps it
    // above the bottom. The down search runs after the up one, on the same engine RPM.
    if (engineRpm >= maxRpm) {
        for (int i = 0; i < gears; ++i) {
            if (wheelRpm * ratios[static_cast<size_t>(i)] < maxRpm) {
                current = i;
                break;
            }
        }
    }
    if (engineRpm <= minRpm) {
        for (int j = gears - 1; j >= 0; --j) {
            if (wheelRpm * ratios[static_cast<size_t>(j)] > minRpm) {
                current = j;
                break;
            }
        }
    }
    return current;
}

// ---- angles ----

namespace {
// The bike's turn about world z from upright, degrees, counter-clockwise positive (-180..180].
float screenTurn(const Quaternion& rotation) {
    const Vector3 up = rotation * Vector3::up();
    return std::atan2(-up.x, up.y) * engine::Mathf::Rad2Deg;
}
// +1 for a bike heading along +x, -1 along -x: its sideways axis (local x) points to -z or +z,
// whatever its pitch.
float headingSign(const Quaternion& rotation) { return (rotation * Vector3::right()).z <= 0 ? 1.0f : -1.0f; }
constexpr float kHalfSqrt2 = 0.70710678f;
} // namespace

float BikeController::flipValue(const Quaternion& rotation) {
    const float noseUp = screenTurn(rotation) * headingSign(rotation);
    // For a heading along the level, half the square root of 2 times the sine of half the pitch is
    // the quaternion's x component, up to sign. Level gives 0, 116 degrees nose up about 0.6, and
    // the value stays within 0.71 either way.
    return kHalfSqrt2 * std::sin(noseUp * 0.5f * engine::Mathf::Deg2Rad);
}

float BikeController::leanValue(const Quaternion& rotation) {
    // Heading plays no part here, so the sign follows the turn on screen: 33 degrees clockwise
    // gives about 0.2 whichever way the bike faces.
    return -kHalfSqrt2 * std::sin(screenTurn(rotation) * 0.5f * engine::Mathf::Deg2Rad);
}

// ---- helpers ----

Vector3 BikeController::comLocal() const { return CoM->transform().localPosition(); }
// Moves only the child object; the physics changes once applyCentreOfMass() copies the position to
// the body.
void BikeController::setCoM(const Vector3& local) { CoM->transform().setLocalPosition(local); }
void BikeController::applyCentreOfMass() { m_body->setCenterOfMass(comLocal()); }

void BikeController::zeroTorques() {
    for (engine::WheelCollider* w : {coll_frontWheel.get(), coll_rearWheel.get()}) {
        w->setMotorTorque(0);
        w->setBrakeTorque(0);
    }
}

void BikeController::setSidewaysStiffness(engine::WheelCollider& wheel, float stiffness) {
    // The curve is read, changed and written back so that its other values stay as they were.
    engine::WheelFrictionCurve curve = wheel.sidewaysFriction();
    curve.stiffness = stiffness;
    wheel.setSidewaysFriction(curve);
}
