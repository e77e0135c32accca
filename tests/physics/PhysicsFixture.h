#pragma once
// The smallest world a physics test needs: an engine host with physics alone, and
// helpers to make boxes and spheres and run whole fixed steps.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;  // seconds

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::setFixedDeltaTime(kStep);
    }
    /// Runs n frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kStep);
    }
    /// A box at `position`; with mass > 0 it gets a Rigidbody.
    GameObject* box(const char* name, const Vector3& position, const Vector3& size, float mass = 0) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<BoxCollider>()->setSize(size);
        if (mass > 0) o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
    GameObject* ball(const char* name, const Vector3& position, float radius, float mass) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>()->setRadius(radius);
        o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
    /// A body with no collider and no gravity: only what the test adds moves it.
    Rigidbody* floatingBody(const char* name, float mass) {
        GameObject* o = GameObject::create(name);
        Rigidbody* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        return rb;
    }

    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
};

} // namespace physics_test
