/*
 * Assembles the physical bike and wires it to its looks, sound and rider controls. build() places
 * the root object, adds the body and the two wheel colliders, then has TestTrackBikeLooks add the
 * drawn parts and fills in the handles those leave open. The rider component comes last because it
 * takes pointers to everything made before it. Positions are in the bike's local space, with +z
 * forward and the whole bike turned to face world +x.
 */
#include "content/scenes/TestTrackBike.h"

#include "content/scenes/TestTrackBikeLooks.h"
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackWheelMesh.h"
#include "platform/core/GameObject.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kSuspensionTravel = 0.25f;    // metres
constexpr float kSpring = 35000.0f;           // N/m
constexpr float kDamper = 3500.0f;            // N s/m
constexpr float kPitchInertia = 38.0f;        // kg m^2 about the axle direction
constexpr float kYawRollInertia = 10.0f;      // kg m^2, unused while frozen but kept sane
constexpr float kAngularDrag = 0.6f;          // calms spins once the rider lets go
const Vector3 kCentreOfMass{0, -0.2f, 0};     // metres: low, between the wheels
const Quaternion kHeadingX = Quaternion::euler(0, 90, 0); // local +z along world +x

engine::WheelCollider* addWheel(GameObject& bike, const char* name, float z) {
    GameObject* o = GameObject::create(name, &bike.transform());
    // The wheels sit at z = +0.7 and -0.7, half the wheel base each way, and 0.3 below the body's
    // origin.
    o->transform().setLocalPosition({0, -TestTrackBike::kAxleDrop, z});
    auto* wheel = o->addComponent<engine::WheelCollider>();
    wheel->setRadius(TestTrackBike::kWheelRadius);
    wheel->setSuspensionDistance(kSuspensionTravel);
    wheel->setSuspensionSpring({kSpring, kDamper, 0.5f});
    return wheel;
}

engine::Rigidbody* addBody(GameObject& bike) {
    // The chassis box reaches from y = -0.125 to 0.325 and z = -0.6 to 0.6, so it ends short of
    // both axles and stays above them.
    auto* chassis = bike.addComponent<engine::BoxCollider>();
    chassis->setSize({0.3f, 0.45f, 1.2f});
    chassis->setCenter({0, 0.1f, 0});
    // The rider's upper body: landing on the head is a crash, not a pass through the road.
    GameObject* rider = GameObject::create("RiderCollider", &bike.transform());
    // This box covers y = 0.45 to 1.05. It sits on a child object without a rigidbody of its own,
    // so it belongs to the bike's body.
    rider->transform().setLocalPosition({0, 0.75f, -0.1f});
    rider->addComponent<engine::BoxCollider>()->setSize({0.3f, 0.6f, 0.35f});
    auto* body = bike.addComponent<engine::Rigidbody>();
    body->setMass(TestTrackBike::kMass);
    // What stays free is motion along world x and y and rotation about world z. As the bike faces
    // world +x, that rotation is its pitch.
    body->setConstraints(engine::FreezePositionZ | engine::FreezeRotationX | engine::FreezeRotationY);
    body->setCenterOfMass(kCentreOfMass);
    // The tensor uses the body's local axes, unlike the constraints above: pitch turns about local
    // x, so its inertia is the first entry.
    body->setInertiaTensor({kPitchInertia, kYawRollInertia, kYawRollInertia});
    body->setAngularDrag(kAngularDrag);
    body->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    return body;
}
} // namespace

TestTrackRider* TestTrackBike::build(const Vector3& start) {
    // The lift is measured to the body's origin: 0.85 less the 0.3 axle drop puts the wheel mounts
    // 0.55 above the road, or 0.22 more than the wheel radius and within the 0.25 of suspension
    // travel.
    const Vector3 spawn = start + Vector3(0, kSpawnLift, 0);
    GameObject* bike = GameObject::create("TestTrackBike");
    bike->transform().setPositionAndRotation(spawn, kHeadingX);
    engine::Rigidbody* body = addBody(*bike);
    engine::WheelCollider* front = addWheel(*bike, "FrontWheel", kWheelBase * 0.5f);
    engine::WheelCollider* rear = addWheel(*bike, "RearWheel", -kWheelBase * 0.5f);
    const TestTrackBikeLooks::Wheels looks = TestTrackBikeLooks::add(*bike);
    // add() returns the drawn wheels without their physics handles, so each must be paired here
    // with the collider at its own end of the bike.
    looks.front->wheel = front;
    looks.rear->wheel = rear;
    looks.front->body = looks.rear->body = body;

    auto* sound = bike->addComponent<engine::EngineSoundSynth>();
    sound->setVolume(0.5f);
    auto* rider = bike->addComponent<TestTrackRider>();
    rider->body = body;
    rider->frontWheel = front;
    rider->rearWheel = rear;
    rider->engineSound = sound;
    // The rider gets the lifted pose the bike was created with, not the road point passed in as
    // start.
    rider->spawnPosition = spawn;
    rider->spawnRotation = kHeadingX;
    rider->centreOfMass = kCentreOfMass;
    return rider;
}

} // namespace content
