/*
 * Assembles a small ride in code and steps it frame by frame, so a test can script keys and
 * measure the bike. The constructor clears the static ride state and makes the control hub; the
 * caller then lays track with piece() or flat(), calls buildBike(), and advances time with
 * frames(), seconds() or runUntil(). The readers such as position() and noseUp() go through the
 * bike pointer, so they need buildBike() first. The static RideLink, GameConfig and Input state is
 * cleared again at the end.
 */
#pragma once
// The smallest ride: an engine host with physics and scripted input, a control hub
// on "gameScenario", bike 0 built from BikeTuning as a bike file would build
// it, and track pieces (flat ground, ramps, ledges, planks) as static boxes.
// Each frame runs as the game's headless run does, 1/60 s. Make one per case:
// there is one engine at a time. The bike benchmarks ride it too.
#include "game/bike/BikeController.h"
#include "game/bike/BikeTuning.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/RideDebug.h"
#include "game/bike/RideLink.h"
#include "game/bike/controlHub.h"
#include "game/state/GameConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/host/EngineHost.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <cmath>
#include <functional>

namespace bike_test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f; // seconds
// The physics step is longer than a frame: 0.1 s holds six frames but five steps, so a frame may
// pass without the physics moving.
constexpr float kStep = 0.02f;         // seconds
constexpr int kMotorcycleLayer = 8;
constexpr int kRagdollLayer = 9;
// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr float kDeg = 3.14159265f / 180.0f;

class RideScene {
public:
    // The host member is already built when this body runs, so the hub object has an engine to be
    // created in.
    RideScene() {
        engine::Log::setEcho(false);
        engine::Log::clear();
        engine::Time::setFixedDeltaTime(kStep);
        engine::Layers::define(kMotorcycleLayer, "Motorcycle");
        engine::Layers::define(kRagdollLayer, "Ragdoll");
        engine::Input::reset();
        engine::Input::setBindings(engine::ActionBindings::defaults());
        engine::Device::reset();
        GameConfig::resetStatics();
        RideLink::bare() = {};
        BodyTrigger::finish = false;
        RideDebug::keys = false;
        hubObject = GameObject::create("gameScenario");
        hub = hubObject->addComponent<controlHub>();
    }
    // This body runs before the host member is destroyed, so RideLink drops its pointer to the
    // bike's body while that body still exists.
    ~RideScene() {
        engine::Input::reset();
        RideLink::bare() = {};
        GameConfig::resetStatics();
    }
    // A copy's pointers and engine reference would lead into the first scene's host.
    RideScene(const RideScene&) = delete;
    RideScene& operator=(const RideScene&) = delete;

    /// Builds bike 0 with its rear wheel's contact at `ground`, heading along +x (or -x).
    BikeController* buildBike(const Vector3& ground, bool headingPlusX = true, const BikeTuning& t = {}) {
        GameObject* root = GameObject::create("Bike0");
        root->setLayer(kMotorcycleLayer);
        // Lifts the root so that the wheels touch the ground with the spring at its target
        // position. With an axle at -0.1, 0.2 of travel, target 0.5 and radius 0.3, the height is
        // 0.1 + 0.1 + 0.3 = 0.5.
        const float rideHeight = -t.axleY + t.suspensionDistance * (1 - t.spring.targetPosition) + t.wheelRadius;
        // Despite its name this is an offset along world x. The yaw turns the bike's local z onto
        // +x or -x, so a rearZ of -0.7 heading +x puts the root at +0.7 and the rear wheel at 0.
        const float z = headingPlusX ? -t.rearZ : t.rearZ;
        root->transform().setPositionAndRotation(ground + Vector3(z, rideHeight, 0),
                                                 Quaternion::euler(0, headingPlusX ? 90.0f : 270.0f, 0));
        auto* chassis = root->addComponent<engine::BoxCollider>();
        chassis->setSize(t.chassisSize);
        chassis->setCenter(t.chassisCenter);
        auto* body = root->addComponent<engine::Rigidbody>();
        body->setMass(t.mass);
        body->setInertiaTensor(t.inertia);
        // A 5 m fall ends near 10 m/s, about 0.2 m per physics step, which could carry the bike
        // through a 10 cm plank between two discrete checks.
        body->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        GameObject* com = child(*root, "CoM", {0, t.normalCoM, 0});
        auto* controller = root->addComponent<BikeController>();
        controller->coll_frontWheel = wheel(*root, "coll_front_wheel", t.frontZ, t);
        controller->coll_rearWheel = wheel(*root, "coll_rear_wheel", t.rearZ, t);
        // Relies on wheel() having made the drawn wheel as the collider object's first child.
        controller->meshFrontWheel = &controller->coll_frontWheel->transform().getChild(0)->gameObject();
        controller->meshRearWheel = &controller->coll_rearWheel->transform().getChild(0)->gameObject();
        controller->CoM = com;
        controller->rearPendulumn = child(*root, "rearPendulumn", {0, t.axleY, t.rearZ * 0.5f});
        controller->steeringWheel = child(*root, "steeringWheel", {0, 0.3f, t.frontZ * 0.8f});
        controller->suspensionFront_down = child(*root, "suspensionFront_down", {0, t.axleY, t.frontZ});
        controller->normalCoM = t.normalCoM;
        controller->EngineTorque = t.EngineTorque;
        controller->frontBrakePower = t.frontBrakePower;
        controller->airRes = t.airRes;
        controller->MaxEngineRPM = t.MaxEngineRPM;
        controller->EngineRedline = t.EngineRedline;
        controller->MinEngineRPM = t.MinEngineRPM;
        controller->GearRatio = t.GearRatio;
        controller->groundedWeightFactor = t.groundedWeightFactor;
        controller->inAirRotationSpeed = t.inAirRotationSpeed;
        // All layers except bits 8 and 9, so the bike's own parts and the ragdoll are not counted
        // as something hit.
        controller->whatToHit = ~((1u << kMotorcycleLayer) | (1u << kRagdollLayer));
        RideLink::bare().body = body;
        bike = controller;
        return controller;
    }

    /// A static box whose top face runs from `from` to `to` (x-y plane), `thickness` deep.
    GameObject* piece(const char* name, const Vector3& from, const Vector3& to, float thickness = 1.0f) {
        const Vector3 along = to - from;
        const float length = along.magnitude();
        const float angle = std::atan2(along.y, along.x) / kDeg;
        // The direction turned a quarter counter-clockwise, which points up when `to` lies to the
        // right of `from`; swapping the ends would put the box on the other side of the line. The
        // two points must differ, because the length is a divisor.
        const Vector3 normal{-along.y / length, along.x / length, 0};
        GameObject* o = GameObject::create(name);
        // The centre sits half a thickness below the face. From (30, 0) to (36, 2.5) the length is
        // 6.5 and the normal (-0.385, 0.923), so a 1 m thick box is centred near (33.19, 0.79).
        o->transform().setPositionAndRotation((from + to) * 0.5f - normal * (thickness * 0.5f),
                                              Quaternion::euler(0, 0, angle));
        o->addComponent<engine::BoxCollider>()->setSize({length, thickness, 6});
        return o;
    }
    /// Flat ground at y = 0 from x0 to x1.
    GameObject* flat(float x0 = -100, float x1 = 400) { return piece("Flat", {x0, 0, 0}, {x1, 0, 0}); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }
    // Rounds because s / kFrame can come out just under a whole number, and cutting it off would
    // lose a frame.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    /// Runs frames, calling `each` after every one, until `done` or `limit` seconds; true when done.
    bool runUntil(const std::function<bool()>& done, float limit, const std::function<void()>& each = {}) {
        // The condition is asked after the tick and after `each`, so at least one frame runs even
        // if it already holds, and `each` has seen the frame that ends the run.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            engine.tick(kFrame);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }

    int frontFlips() const { return RideLink::frontFlips(); }
    int backFlips() const { return RideLink::backFlips(); }
    engine::Rigidbody& body() const { return *bike->gameObject()->getComponent<engine::Rigidbody>(); }
    Vector3 position() const { return bike->transform().position(); }
    float speedKmh() const { return body().velocity().magnitude() * 3.6f; }
    bool bothDown() const { return !bike->isFrontWheelInAir && !bike->isRearWheelInAir; }
    /// Degrees the bike has turned nose up from level (-180..180).
    float noseUp() const {
        const Vector3 up = bike->transform().up();
        const float ccw = std::atan2(-up.x, up.y) / kDeg;
        // The angle is counter-clockwise in the x-y plane, which is nose up when heading +x and
        // nose down when heading -x. The right vector's z gives the heading and does not change as
        // the bike pitches, so the sign also holds upside down. Heading +x at 30 degrees nose up,
        // up is (-0.5, 0.866) and the result is 30.
        return (bike->transform().right().z <= 0 ? 1.0f : -1.0f) * ccw;
    }

    engine::EngineHost host{{.input = true, .ui = false, .audio = false, .render = false}};
    // Has to stay below host, since members are initialised in the order they are declared.
    engine::Engine& engine = host.engine();
    GameObject* hubObject = nullptr;
    controlHub* hub = nullptr;
    BikeController* bike = nullptr;

private:
    static GameObject* child(GameObject& parent, const char* name, const Vector3& local) {
        GameObject* o = GameObject::create(name, &parent.transform());
        o->setLayer(kMotorcycleLayer);
        o->transform().setLocalPosition(local);
        return o;
    }
    static engine::WheelCollider* wheel(GameObject& root, const char* name, float z, const BikeTuning& t) {
        GameObject* o = child(root, name, {0, t.axleY, z});
        auto* w = o->addComponent<engine::WheelCollider>();
        t.setUpWheel(*w);
        // Hangs the drawn wheel at full suspension travel below the axle. The sign of z picks the
        // name, so the front wheel must have a positive z.
        child(*o, z > 0 ? "front_wheel" : "rear_wheel", {0, -t.suspensionDistance, 0});
        return w;
    }
};

} // namespace bike_test
