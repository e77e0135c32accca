/*
 * Turns input into the values the bike reads, in two stages. Presses and releases of the ride
 * actions first go out to the RideLink flags; shape() then works from those flags, not from the
 * keys, together with the tuning keys. Once the ride is completed, update() overrides the rear
 * brake and starts Finish() to stop the bike.
 */
#include "game/bike/controlHub.h"

#include "game/bike/RideDebug.h"
#include "game/bike/RideLink.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

using engine::Action;
using engine::Input;
using engine::KeyCode;

const engine::FieldTable& controlHub::fields() const {
    using H = controlHub;
    using engine::field;
    static const auto table = engine::FieldTable::of<controlHub>(
        {
            field("Vertical", &H::Vertical),
            field("Horizontal", &H::Horizontal),
            field("VerticalMassShift", &H::VerticalMassShift),
            field("HorizontalMassShift", &H::HorizontalMassShift),
            field("ESPMode", &H::ESPMode),
            field("rearBrakeOn", &H::rearBrakeOn),
            field("restartBike", &H::restartBike),
            field("fullRestartBike", &H::fullRestartBike),
            field("reverse", &H::reverse),
            field("left", &H::left),
            field("right", &H::right),
        },
        &Component::fields());
    return table;
}

void controlHub::update() {
    readRideActions();
    // Runs after readRideActions() so that this frame's presses are already in the flags, and
    // before the end-of-ride brake below, because shape() rewrites rearBrakeOn each time.
    shape(RideLink::flags(), readTuningKeys());
    if (!RideLink::isCompleted()) return;
    // The ride has ended (finish or crash): the rear brake holds and the bike stops along the track.
    rearBrakeOn = true;
    // stopping_ is never cleared, so a single Finish() runs however many frames the completed
    // state lasts.
    if (!stopping_) {
        stopping_ = true;
        startCoroutine(Finish());
    }
}

engine::Routine controlHub::Finish() {
    co_await engine::Wait::seconds(kStopAfterSeconds);
    for (;;) {
        // The body is asked for again each frame, so a frame without one is skipped and the loop
        // goes on.
        if (engine::Rigidbody* body = RideLink::bikeBody()) {
            const engine::Vector3 v = body->velocity();
            body->setVelocity({0, v.y, v.z});
        }
        co_await engine::Wait::nextFrame();
    }
}

void controlHub::readRideActions() {
    // Keys, controller and held on-screen buttons all arrive as actions; each enters the ride as
    // its flag with hysteresis, and only its press and release reach the setters, so a flag the
    // bike let go (a lean past its angle) stays let go while the key is still down.
    static constexpr Action kActions[RideActionCount] = {Action::Throttle, Action::Nitro,    Action::Brake,
                                                         Action::LeanLeft, Action::LeanRight, Action::Jump};
    // Both tables are indexed by RideAction and must keep its order. Jump has no setter because it
    // is a single event: its press calls jump() and its release does nothing.
    static void (*const kSetters[RideActionCount])(bool) = {RideLink::setThrottle, RideLink::setNitro,
                                                             RideLink::setBrake,    RideLink::setLeft,
                                                             RideLink::setRight,    nullptr};
    for (size_t i = 0; i < RideActionCount; ++i) {
        const float value = Input::actionValue(kActions[i]);
        const bool was = held_[i];
        // An axis at 0.4 stays off if it was off, but stays on after it has once passed 0.5; it
        // lets go only below 0.3.
        const bool now = was ? value >= kAxisOff : value > kAxisOn;
        if (now == was) continue;
        held_[i] = now;
        if (kSetters[i]) {
            kSetters[i](now);
        } else if (now) {
            RideLink::jump();
        }
    }
}

TuningKeys controlHub::readTuningKeys() {
    if (!RideDebug::keys) return {};
    TuningKeys k;
    k.fullThrottle = Input::getKey(KeyCode::Alpha2);
    k.massForward = Input::getKey(KeyCode::F);
    k.massBack = Input::getKey(KeyCode::V);
    k.massRight = Input::getKey(KeyCode::E);
    k.massLeft = Input::getKey(KeyCode::Q);
    k.toggleEsp = Input::getKeyDown(KeyCode::Z);
    k.restart = Input::getKey(KeyCode::R);
    k.fullRestart = Input::getKey(KeyCode::RightShift);
    k.reverse = Input::getKeyDown(KeyCode::C);
    return k;
}

namespace {
// Holding a key moves the shift one step a frame up to the limit, from 0 to 1 in about ten frames
// at 0.1. With both held, up wins; with neither, the shift drops straight to 0.
float massShift(float value, bool up, bool down, float step) {
    if (up) return std::min(1.0f, value + step);
    if (down) return std::max(-1.0f, value - step);
    return 0;
}
} // namespace

void controlHub::shape(const RideFlags& flags, const TuningKeys& keys) {
    left = flags.left;
    right = flags.right;
    if (flags.throttle || flags.nitro) {
        rearBrakeOn = false;
        // The start value is ramped in the same frame, so throttle from rest gives 0.13, 0.169,
        // 0.22 and so on, passing 0.5 at about 0.63 in the seventh frame and then holding there.
        // Nitro skips the ramp.
        if (Vertical <= 0) Vertical = kThrottleStart;
        if (Vertical <= kThrottleRamped) Vertical *= kThrottleGain;
        if (flags.nitro) Vertical = kNitro;
    } else if (Vertical > 0) {
        // From 0.63 this gives about 0.33, 0.03, then -0.27, where the coasting branch takes over
        // and grows it towards -1. A value of exactly 0 stays 0.
        Vertical -= kThrottleDrop;
    } else {
        Vertical = std::max(kCoastFloor, Vertical * kCoastGain);
    }
    // The brake flag has the last word, so throttle and brake held together leave the brake on.
    rearBrakeOn = flags.brake;
    if (keys.fullThrottle) Vertical = 1;
    VerticalMassShift = massShift(VerticalMassShift, keys.massForward, keys.massBack, kMassShiftStep);
    HorizontalMassShift = massShift(HorizontalMassShift, keys.massRight, keys.massLeft, kMassShiftStep);
    if (keys.toggleEsp) ESPMode = !ESPMode;
    restartBike = keys.restart;
    fullRestartBike = keys.fullRestart;
    reverse = keys.reverse;
}
