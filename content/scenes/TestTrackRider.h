#pragma once
// The stand-in bike's controls, read from Input's actions each frame (so keys,
// on-screen buttons and a controller's analog triggers and stick all drive it)
// and applied each fixed step: throttle drives the rear wheel, brake brakes
// both, lean left / right (a torque about z in the air, a shift of the centre
// of mass on the ground), jump hops when both wheels are down, Return or the
// controller's Start restarts the run, back goes to the menu. With the default
// bindings: Space/Up throttle, S/Down brake, A/Left lean back, D/Right lean
// forward, W jump, Escape back. It also keeps the run's clock.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

namespace engine {
class EngineSoundSynth;
class Rigidbody;
class WheelCollider;
} // namespace engine

namespace content {

class TestTrackRider : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::WheelCollider> frontWheel;
    engine::Ref<engine::WheelCollider> rearWheel;
    engine::Ref<engine::EngineSoundSynth> engineSound; // optional
    engine::Vector3 spawnPosition;
    engine::Quaternion spawnRotation;
    engine::Vector3 centreOfMass;                      // local, metres, with no lean

    /// Name of the rider's section in the state dump.
    static constexpr const char* kDumpSection = "testTrack";

    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

    /// Back to the start at rest, with the clock at zero.
    void respawn();
    /// Stops the clock and holds the brakes (the finish line calls it once).
    void finish();
    /// True once finish() was called.
    bool finished() const { return finished_; }
    /// Seconds of scaled time since the run started.
    float elapsed() const { return elapsed_; }
    /// Speed over the ground, km/h.
    float speedKmh() const;
    /// Position, speed, wheels on the ground, clock and finish, for the state dump.
    nlohmann::json dump() const;

private:
    void drive();
    void lean();
    void hop();
    void feedEngineSound();

    float throttle_ = 0;  // 0..1
    float brake_ = 0;     // 0..1
    float lean_ = 0;      // -1 forward .. +1 back
    bool hopAsked_ = false;
    bool finished_ = false;
    float elapsed_ = 0;   // seconds
    float soundThrottle_ = 0;
    float appliedShift_ = 0; // metres of lean shift last given to the body
};

} // namespace content
