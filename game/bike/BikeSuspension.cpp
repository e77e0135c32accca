// The bike's wheels: the ground probe that says which wheel touches, the drawn
// wheels, the swing arm and fork that follow them, and the springs that
// stiffen in a wheelie and collapse after a front-brake dive.
#include "game/bike/BikeController.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"

#include <string>

using engine::Vector3;

namespace {
constexpr float kSpringStep = 500;          // N/m per physics step
constexpr float kWheelieSpringPerDegree = 500;
constexpr float kWheelieSpringMost = 20000; // N/m above normal
constexpr float kSwingArmPerMetre = 100;    // degrees of swing arm per metre of rear wheel height
constexpr float kSwingArmRest = -8;         // degrees
constexpr float kForkBelowWheel = 0.15f;    // metres
constexpr float kForkRake = 0.4f;           // metres
} // namespace

void BikeController::ApplyLocalPositionToVisuals(engine::WheelCollider& collider) {
    engine::Transform& ct = collider.transform();
    if (ct.childCount() == 0) return;
    engine::Transform& wheel = *ct.getChild(0);
    wheelCCenter = ct.transformPoint(collider.center());
    const Vector3 down = -ct.up();
    const float reach = collider.suspensionDistance() + collider.radius();
    const bool touched = engine::Physics::raycast(wheelCCenter, down, reach, hit, whatToHit,
                                                  engine::QueryTriggerInteraction::Collide);
    // A trigger lying on the road is air to the bike: it counts air time and flips over it.
    const bool inAir = !touched || !hit.collider || hit.collider->isTrigger();
    // The tyre rests where the wheel collider's sweep touched, out along the surface's normal:
    // a point straight under the centre would sink it into a slope or a ramp's edge, and a
    // suspension pressed past its travel by a hard landing would draw it inside the track.
    Vector3 position;
    engine::Quaternion rotation;
    collider.getWorldPose(position, rotation);
    engine::WheelHit contact;
    if (!inAir && collider.getGroundHit(contact)) position = contact.point + contact.normal * collider.radius();
    wheel.setPositionAndRotation(position, rotation);
    const std::string& name = collider.gameObject()->name();
    if (name == "coll_front_wheel") isFrontWheelInAir = inAir;
    if (name == "coll_rear_wheel") isRearWheelInAir = inAir;
}

void BikeController::stepSuspensionVisuals() {
    if (rearPendulumn && meshRearWheel) {
        engine::Transform& arm = rearPendulumn->transform();
        const Vector3 e = arm.localEulerAngles();
        arm.setLocalEulerAngles({meshRearWheel->transform().localPosition().y * kSwingArmPerMetre + kSwingArmRest, e.y, e.z});
    }
    if (suspensionFront_down && meshFrontWheel) {
        engine::Transform& fork = suspensionFront_down->transform();
        engine::Transform& wheel = meshFrontWheel->transform();
        Vector3 p = fork.localPosition();
        p.y = wheel.localPosition().y - kForkBelowWheel;
        fork.setLocalPosition(p);
        // The wheel sits on a raked fork: it moves back as it rises. The probe places it afresh
        // every step, so this never adds up.
        Vector3 w = wheel.localPosition();
        w.z += (p.y + kForkRake) / -5;
        wheel.setLocalPosition(w);
    }
}

void BikeController::stiffenRearSpringForWheelie(float pitch) {
    float strength = (360 - pitch) * kWheelieSpringPerDegree + static_cast<float>(normalRearSuspSpring);
    if (strength >= static_cast<float>(normalRearSuspSpring) + kWheelieSpringMost)
        strength = static_cast<float>(normalRearSuspSpring) + kWheelieSpringMost;
    setSpring(*coll_rearWheel, strength);
}

void BikeController::RearSuspensionRestoration() {
    const float strength = coll_rearWheel->suspensionSpring().spring;
    if (strength > static_cast<float>(normalRearSuspSpring)) setSpring(*coll_rearWheel, strength - kSpringStep);
}

void BikeController::FrontSuspensionRestoration(int sprWeakness) {
    if (forgeBlocked) {
        setSpring(*coll_frontWheel, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    const float strength = coll_frontWheel->suspensionSpring().spring;
    if (strength < static_cast<float>(normalFrontSuspSpring)) setSpring(*coll_frontWheel, strength + kSpringStep);
}

void BikeController::setSpring(engine::WheelCollider& wheel, float strength) {
    engine::JointSpring spring = wheel.suspensionSpring();
    spring.spring = strength;
    wheel.setSuspensionSpring(spring);
}
