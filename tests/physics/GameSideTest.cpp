// Built without Bullet's headers on the include path: game code reaches everything it needs
// through our headers alone, on the world the engine host makes.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Lays a road, builds a two-wheeled body on it, drives the rear wheel for 100 ticks and then
// checks speed, ground contact and a ray query. No world is passed to the objects or the query, so
// the host must be constructed first and outlive them. Tick length equals the fixed step, so the
// run covers 2 s.
TEST(GameSideTest, BikeBuiltFromPublicHeadersRidesOnTheHostsWorld) {
    Log::setEcho(false);
    EngineHost host;
    Engine& engine = host.engine();
    Time::setFixedDeltaTime(0.02f);
    GameObject* road = GameObject::create("Road");
    road->transform().setPosition(Vector3(0, -0.5f, 0));
    road->addComponent<BoxCollider>()->setSize(Vector3(100, 1, 4));
    GameObject* bike = GameObject::create("Bike");
    // Turning 90 degrees about y points local +z along world +x, the road's long side and the axis
    // on which the speed is checked.
    bike->transform().setPositionAndRotation(Vector3(-40, 0.7f, 0), Quaternion::euler(0, 90, 0));
    bike->addComponent<BoxCollider>()->setSize(Vector3(0.3f, 0.3f, 1.2f));
    Rigidbody* body = bike->addComponent<Rigidbody>();
    body->setMass(150);
    body->setConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* w = GameObject::create(i == 0 ? "coll_front_wheel" : "coll_rear_wheel", &bike->transform());
        // Wheel centres start at 0.7 - 0.2 = 0.5 m; the 0.3 m radius plus 0.2 m of suspension just
        // reaches the road's top at y = 0.
        w->transform().setLocalPosition(Vector3(0, -0.2f, i == 0 ? 0.6f : -0.6f));
        wheels[i] = w->addComponent<WheelCollider>();
        wheels[i]->setRadius(0.3f);
        wheels[i]->setSuspensionDistance(0.2f);
    }
    wheels[1]->setMotorTorque(100);
    for (int i = 0; i < 100; ++i) engine.tick(0.02f);
    EXPECT_GT(body->velocity().x, 1.0f);
    EXPECT_TRUE(wheels[0]->isGrounded());
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(Vector3(0, 5, 0), Vector3::down(), 10, hit));
}

} // namespace
