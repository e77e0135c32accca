/*
 * Builds the benchmark scene out of engine objects and sums up its state as one number. The
 * constructor lays the track, drops the props, then assembles the bike with its wheels as child
 * objects, and last adds a driver component that steers the ride through its fixed-step callback.
 * After that the scene moves only as the engine ticks, while stateHash reads the bodies and rear
 * wheel through the pointers kept at construction.
 */
#include "bench/physics/EngineRide.h"

#include "bench/physics/TrackLayout.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <cstring>

namespace bench {

using namespace engine;

namespace {

constexpr float kRadToDeg = 57.2957795f;

// Holds the throttle open up to the cruising speed, every fixed step.
class RideDriver : public Component {
public:
    RideDriver(Rigidbody* body, WheelCollider* rear) : body_(body), rear_(rear) {}
    void fixedUpdate() override {
        const float speed = body_->velocity().magnitude();
        // Speed is the full velocity's length, so falling counts too; at 24.9 m/s the torque is
        // 400, at 25 it drops to 0.
        rear_->setMotorTorque(speed < kMaxSpeed ? kDriveTorque : 0.0f);
        // Back to the start at the end of the track, or when the ride went wrong (turned over, off the road).
        const bool upsideDown = (body_->rotation() * Vector3::up()).y < 0.3f;
        const float x = body_->position().x;
        // With 300 boxes of 4 m the limit is 296 * 4 = 1184 m, 16 m short of the road's end.
        if (x > float(kTrackBoxes - 4) * kBoxLength || x < 0 || upsideDown) {
            body_->gameObject()->transform().setPositionAndRotation(Vector3(kBikeStartX, bikeStartY(), 0), Quaternion::euler(0, 90, 0));
            // Moving the transform leaves the old motion in place, so both velocities are cleared
            // to restart from rest.
            body_->setVelocity(Vector3::zero());
            body_->setAngularVelocity(Vector3::zero());
        }
    }

private:
    Rigidbody* body_;
    WheelCollider* rear_;
};

WheelCollider* addWheel(GameObject& bike, const char* name, float z) {
    GameObject* o = GameObject::create(name, &bike.transform());
    o->transform().setLocalPosition(Vector3(0, -0.3f, z));
    WheelCollider* w = o->addComponent<WheelCollider>();
    w->setRadius(kWheelRadius);
    w->setSuspensionDistance(kSuspension);
    w->setSuspensionSpring({kSpring, kDamper, 0.5f});
    return w;
}

void fold(uint64_t& h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Multiplying after each xor makes the result depend on order as well as values; raw bits are
    // used, so even 0.0 and -0.0 hash differently.
    h = (h ^ bits) * 1099511628211ull;
}

void fold(uint64_t& h, const Vector3& v) {
    fold(h, v.x);
    fold(h, v.y);
    fold(h, v.z);
}

} // namespace

EngineRide::EngineRide() {
    for (int i = 0; i < kTrackBoxes; ++i) {
        const TrackBox b = trackBox(i);
        GameObject* o = GameObject::create("Track");
        // trackBox gives radians, euler takes degrees: box 0 rises 0.44 m over 4 m, about 0.11 rad
        // or 6.3 degrees.
        o->transform().setPositionAndRotation(Vector3(b.x, b.y, 0), Quaternion::euler(0, 0, b.tilt * kRadToDeg));
        o->addComponent<BoxCollider>()->setSize(Vector3(b.length, kBoxThickness, kTrackWidth));
    }
    for (int j = 0; j < kProps; ++j) {
        const TrackBox p = propBox(j);
        GameObject* o = GameObject::create("Prop");
        o->transform().setPosition(Vector3(p.x, p.y, 0.6f));
        o->addComponent<BoxCollider>()->setSize(Vector3(0.5f, 0.5f, 0.5f));
        // props_ holds 20 pointers and stateHash dereferences them all, so kProps must stay equal
        // to that size.
        props_[j] = o->addComponent<Rigidbody>();
        props_[j]->setMass(20.0f);
    }
    GameObject* bike = GameObject::create("Bike");
    // The 90 degree yaw points the bike's local z along the track, so the wheels at z = 0.7 and
    // -0.7 end up front and rear.
    bike->transform().setPositionAndRotation(Vector3(kBikeStartX, bikeStartY(), 0), Quaternion::euler(0, 90, 0));
    bike->addComponent<BoxCollider>()->setSize(Vector3(0.4f, 0.6f, 1.6f));
    bike_ = bike->addComponent<Rigidbody>();
    bike_->setMass(kBikeMass);
    bike_->setConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
    bike_->setInterpolation(RigidbodyInterpolation::Interpolate);
    bike_->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    front_ = addWheel(*bike, "coll_front_wheel", kWheelBase * 0.5f);
    rear_ = addWheel(*bike, "coll_rear_wheel", -kWheelBase * 0.5f);
    bike->addComponent<RideDriver>(bike_, rear_);
}

uint64_t EngineRide::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    fold(h, bike_->position());
    fold(h, bike_->velocity());
    fold(h, bike_->angularVelocity());
    fold(h, rear_->rpm());
    for (const Rigidbody* p : props_) {
        fold(h, p->position());
        fold(h, p->velocity());
    }
    return h;
}

} // namespace bench
