/*
 * Drops a decal where a sliding rear wheel touches the ground, at most one per physics step. A
 * step has to pass several gates in turn: a controller with a rear wheel, low sideways grip,
 * enough speed, and ground contact. The position found in one step is kept for the next, which is
 * how a decal gets its direction.
 */
#include "game/bike/BikeSkid.h"

#include "game/bike/BikeController.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/WheelCollider.h"

const engine::FieldTable& BikeSkid::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<BikeSkid>(
        {
            field("linkToBike", &BikeSkid::linkToBike),
            field("skidMarkDecal", &BikeSkid::skidMarkDecal),
            field("skidMarkPos", &BikeSkid::skidMarkPos),
            field("rotationToLastSkidmark", &BikeSkid::rotationToLastSkidmark),
            field("lastSkidMarkPos", &BikeSkid::lastSkidMarkPos),
            field("relativePos", &BikeSkid::relativePos),
        },
        &Component::fields());
    return table;
}

void BikeSkid::start() { linkToBike = gameObject()->getComponent<BikeController>(); }

void BikeSkid::fixedUpdate() {
    BikeController* bike = linkToBike.get();
    engine::WheelCollider* rear = bike ? bike->coll_rearWheel.get() : nullptr;
    if (!rear) return;
    if (rear->sidewaysFriction().stiffness >= kSlidingStiffness || bike->bikeSpeed <= kMinSpeedKmh) return;
    if (!rear->getGroundHit(hit)) return;
    skidMarkPos = hit.point + engine::Vector3(0, kLift, 0);
    engine::GameObject* decal = skidMarkDecal.get();
    if (decal) decal->transform().setLocalScale(engine::Vector3::one());
    // Zero stands for no earlier mark. The value is not cleared when the wheel grips again, so a
    // new slide's first decal points back at the previous slide's last mark.
    if (lastSkidMarkPos != engine::Vector3::zero()) {
        relativePos = lastSkidMarkPos - skidMarkPos;
        // A wheel that has not moved since the last step gives no direction: keep the last one.
        if (relativePos.sqrMagnitude() > 0) rotationToLastSkidmark = engine::Quaternion::lookRotation(relativePos);
        if (decal) engine::instantiate(*decal, skidMarkPos, rotationToLastSkidmark);
    }
    lastSkidMarkPos = skidMarkPos;
}
