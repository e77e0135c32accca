#include "content/scenes/TestTrackRider.h"

#include "game/state/SceneIndex.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Action;
using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {
constexpr float kDriveTorque = 420.0f;   // N m on the rear axle
constexpr float kTopSpeed = 28.0f;       // m/s: above it the motor stops pushing
constexpr float kBrakeTorque = 1400.0f;  // N m per wheel
constexpr float kRollingDrag = 8.0f;     // N m per wheel with nothing pressed, so the bike coasts to a stop
constexpr float kAirLeanTorque = 320.0f; // N m about z
constexpr float kGroundLeanShift = 0.22f;// metres the centre of mass moves along the bike
constexpr float kHopSpeed = 4.0f;        // m/s added along the bike's up
constexpr float kFallLimit = -15.0f;     // metres: below this the rider has left the track
constexpr float kEngineRpmPerWheelRpm = 8.5f; // one fixed gear for the sound
constexpr float kSoundThrottleRate = 6.0f;    // 1/s: how fast the engine note follows the throttle
} // namespace

void TestTrackRider::onEnable() {
    engine::StateDump::addSection(kDumpSection, [this] { return dump(); });
}

void TestTrackRider::onDisable() { engine::StateDump::removeSection(kDumpSection); }

void TestTrackRider::update() {
    throttle_ = finished_ ? 0.0f : Input::actionValue(Action::Throttle);
    brake_ = finished_ ? 1.0f : Input::actionValue(Action::Brake);
    lean_ = -Input::lean(); // the track runs along +x: leaning left lifts the nose
    if (Input::actionDown(Action::Jump)) hopAsked_ = true;
    const bool restart = Input::getKeyDown(KeyCode::Return) || Input::getButtonDown(engine::GamepadButton::Start);
    if (restart && !finished_) respawn();
    if (Input::backPressed()) engine::SceneManager::loadScene(SceneIndex::Menu);
    if (!finished_) elapsed_ += engine::Time::deltaTime();
    feedEngineSound();
}

void TestTrackRider::fixedUpdate() {
    if (!body || !frontWheel || !rearWheel) return;
    if (body->position().y < kFallLimit) {
        respawn();
        return;
    }
    drive();
    lean();
    hop();
}

void TestTrackRider::drive() {
    const float forwardSpeed = Vector3::dot(body->velocity(), transform().forward());
    rearWheel->setMotorTorque(forwardSpeed < kTopSpeed ? throttle_ * kDriveTorque : 0.0f);
    const float brake = std::max(brake_ * kBrakeTorque, throttle_ > 0 ? 0.0f : kRollingDrag);
    rearWheel->setBrakeTorque(brake);
    frontWheel->setBrakeTorque(brake);
}

void TestTrackRider::lean() {
    const bool airborne = !frontWheel->isGrounded() && !rearWheel->isGrounded();
    if (airborne) {
        // Positive about +z lifts the nose of a bike heading along +x.
        body->addTorque(Vector3(0, 0, lean_ * kAirLeanTorque));
    }
    // Moving the centre rebuilds the body's frame in the world: only when the lean changes.
    const float shift = airborne ? 0.0f : -lean_ * kGroundLeanShift;
    if (shift != appliedShift_) {
        appliedShift_ = shift;
        body->setCenterOfMass(centreOfMass + Vector3(0, 0, shift));
    }
}

void TestTrackRider::hop() {
    if (!hopAsked_) return;
    hopAsked_ = false;
    if (finished_ || !frontWheel->isGrounded() || !rearWheel->isGrounded()) return;
    body->addForce(transform().up() * kHopSpeed, engine::ForceMode::VelocityChange);
}

void TestTrackRider::feedEngineSound() {
    engine::EngineSoundSynth* sound = engineSound.get();
    if (!sound || !rearWheel) return;
    const float follow = std::min(1.0f, kSoundThrottleRate * engine::Time::deltaTime());
    soundThrottle_ += (throttle_ - soundThrottle_) * follow;
    const float wheelRpm = std::fabs(rearWheel->rpm());
    sound->setThrottle(soundThrottle_);
    sound->setCurrentRpm(std::max(sound->idleRpm(), wheelRpm * kEngineRpmPerWheelRpm));
}

void TestTrackRider::respawn() {
    transform().setPositionAndRotation(spawnPosition, spawnRotation);
    if (body) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
        body->setCenterOfMass(centreOfMass);
    }
    appliedShift_ = 0;
    hopAsked_ = false;
    elapsed_ = 0;
}

void TestTrackRider::finish() {
    finished_ = true;
    throttle_ = 0;
    brake_ = 1;
}

float TestTrackRider::speedKmh() const {
    constexpr float kKmhPerMs = 3.6f;
    return body ? body->velocity().magnitude() * kKmhPerMs : 0.0f;
}

nlohmann::json TestTrackRider::dump() const {
    const Vector3 p = transform().position();
    const Vector3 up = transform().up();
    return {{"position", {p.x, p.y, p.z}},
            {"up", {up.x, up.y, up.z}},
            {"speedKmh", speedKmh()},
            {"frontGrounded", frontWheel && frontWheel->isGrounded()},
            {"rearGrounded", rearWheel && rearWheel->isGrounded()},
            {"elapsed", elapsed_},
            {"finished", finished_}};
}

} // namespace content
