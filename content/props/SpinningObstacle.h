#pragma once
// "spinningObstacle": a drum that spins by itself (torque) about the track's
// forward axis (world z: it rolls along the track) or across it (world x). It
// may wait switched off until the rider passes its "rotater" switch, a trigger
// `switchAhead` metres before it ("rotater2": a quiet switch that only starts
// the drum, stays and shakes nothing); with `stopAfter` set a "rotateroff"
// trigger that far past it switches it off again. Layout, as the rider rules expect:
//   Switch (trigger "rotater" or "rotater2") -> Drum (torque, body), Off (trigger "rotateroff")
// The object's origin is the drum's centre.
#include "content/props/PropSettings.h"
#include <string>

namespace engine {
class GameObject;
}

namespace content {

struct SpinningObstacle {
    float speed = 3;            // rad/s^2 of spin; 0 to 50
    bool acrossTrack = false;   // spin about world right (x) instead of forward (z)
    bool reverse = false;       // spin about forward the other way, no constraints
    bool startsOn = true;       // spins from the start (else waits for its switch)
    float radius = 1;           // metres; 0.2 to 5
    float length = 3;           // metres along its axis; 0.2 to 20
    float switchAhead = 8;      // metres before it along -x; 1 to 100
    float stopAfter = 0;        // metres past it where it stops (0: never); 0 to 100
    std::string switchRule = "rotater"; // the switch's tag: "rotater" or "rotater2"
    static constexpr float kMaxSpeed = 50, kMinRadius = 0.2f, kMaxRadius = 5, kMinLength = 0.2f, kMaxLength = 20,
                           kMaxDistance = 100;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<SpinningObstacle>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
