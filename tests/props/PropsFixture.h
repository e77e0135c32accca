#pragma once
// The smallest worlds the prop rules show themselves in: an engine host with
// physics and silent audio, boxes tagged as a level tags them, a bike of the
// bikes' mass with two named wheel colliders (each with `collide`) and a bike
// box (a trigger with `CarBoxCheckDown`), and a level play controller that only
// answers which bike is ridden (its level start never runs).
#include "game/play/GameManager.h"
#include "game/props/BikePush.h"
#include "game/props/collide.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace props_test {

using namespace engine;

constexpr float kStep = 0.02f;       // seconds: one fixed step per frame in these tests
constexpr float kBikeMass = 450;     // kg, as the bikes weigh
constexpr float kWheelX = 0.6f;      // metres from the bike's centre to each axle along its heading
constexpr float kAxleY = -0.2f;      // metres, wheel centres below the bike's origin
constexpr float kWheelRadius = 0.3f; // metres
constexpr float kTravel = 0.2f;      // metres of suspension

/// The upward speed a push of `newtons` for one step gives the bike, m/s.
inline float liftOf(float newtons) { return newtons * kStep / kBikeMass; }

struct Bike {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    GameObject* ahead = nullptr;  // the wheel at +x (the bike heads along +x)
    GameObject* behind = nullptr; // the wheel at -x
    GameObject* box = nullptr;    // the bike box
};

class PropsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::setFixedDeltaTime(kStep);
        Time::setTimeScale(1);
        BikePush::reset();
        collide::resetStatics();
        GameManager::resetStatics();
    }
    void TearDown() override { GameManager::instance.reset(); }

    /// Runs n frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kStep);
    }
    /// Runs whole steps until `seconds` of game time have passed.
    void runFor(float seconds) { steps(static_cast<int>(seconds / kStep + 0.5f)); }

    /// Removes every object of the scene (between the cases of a table) and forgets the contacts.
    void clearScene() {
        Scene& scene = engine.activeScene();
        for (size_t i = 0; i < scene.rootCount(); ++i) destroy(scene.root(i));
        steps(1);
        BikePush::reset();
        collide::resetStatics();
    }
    /// A box at `position` with the tag; with mass > 0 it gets a Rigidbody.
    GameObject* box(const std::string& name, const Vector3& position, const Vector3& size, const std::string& tag,
                    float mass = 0, Transform* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->transform().setPosition(position);
        o->setTag(tag);
        o->addComponent<BoxCollider>()->setSize(size);
        if (mass > 0) o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
    /// A trigger box.
    GameObject* volume(const std::string& name, const Vector3& position, const Vector3& size, const std::string& tag,
                       Transform* parent = nullptr) {
        GameObject* o = box(name, position, size, tag, 0, parent);
        o->getComponent<BoxCollider>()->setIsTrigger(true);
        return o;
    }
    /// A switched-off animator with the bool "isJump", on `object`.
    Animator* animator(GameObject& object);

    /// A bike heading along +x with its origin at `at`: the wheel ahead and the one behind get
    /// the names given; gravity off leaves it drifting at whatever velocity the test gives it.
    Bike makeBike(const Vector3& at, const std::string& aheadName = "coll_front_wheel",
                  const std::string& behindName = "coll_rear_wheel", bool gravity = true);
    /// A level play controller whose ridden bike (bike 0) is `bike`; it never starts a level.
    void ride(const Bike& bike);

    /// The highest upward speed of `body` over the next n steps, m/s.
    float peakRise(Rigidbody& body, int n) {
        float peak = body.velocity().y;
        for (int i = 0; i < n; ++i) {
            steps(1);
            peak = std::max(peak, body.velocity().y);
        }
        return peak;
    }

    EngineHost host{EngineHostOptions{.input = false, .ui = false, .audio = true, .render = false}};
    Engine& engine = host.engine();
};

} // namespace props_test
