#pragma once
// The rider's input as the bike reads it: one plain record on the gameplay
// scene's "gameScenario" object. Each frame it turns the ride keys, the
// controller and the ride flags of the level play controller into these values
// (see update()); the bike controller reads them every physics step.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstddef>

/// The ride flags the shaping reads (the level play controller's, set by the ride buttons and keys).
struct RideFlags {
    bool throttle = false; // isThrottleforward
    bool nitro = false;    // isNitro
    bool brake = false;    // isBrakebackward
    bool left = false;     // isleftside
    bool right = false;    // isRightside
};

/// The tuning keys held or pressed this frame; all false unless the run allows them (RideDebug).
struct TuningKeys {
    bool fullThrottle = false; // 2 held
    bool massForward = false;  // F held
    bool massBack = false;     // V held
    bool massRight = false;    // E held
    bool massLeft = false;     // Q held
    bool toggleEsp = false;    // Z pressed
    bool restart = false;      // R held
    bool fullRestart = false;  // Right Shift held
    bool reverse = false;      // C pressed
};

class controlHub : public engine::Component {
public:
    float Vertical = 0;            // > 0 throttle, > 0.9 full throttle, 0 idle, < 0 coasting; never below -1
    float Horizontal = 0;          // -1..1 steering (no game input writes it)
    float VerticalMassShift = 0;   // -1..1 rider forward / back
    float HorizontalMassShift = 0; // -1..1 rider sideways
    bool ESPMode = false;
    bool rearBrakeOn = false;
    bool restartBike = false;
    bool fullRestartBike = false;
    bool reverse = false;          // one-frame request to toggle reverse
    bool left = false;
    bool right = false;

    /// An input axis becomes held above this (0..1) ...
    static constexpr float kAxisOn = 0.5f;
    /// ... and is let go below this, so a trigger or stick resting near the middle does not chatter.
    static constexpr float kAxisOff = 0.3f;
    /// Throttle opens by this factor per frame until it passes kThrottleRamped.
    static constexpr float kThrottleGain = 1.3f;
    static constexpr float kThrottleRamped = 0.5f;
    static constexpr float kThrottleStart = 0.1f;
    static constexpr float kNitro = 0.9f;
    /// Throttle closes by this much per frame, then the coasting value grows by kCoastGain.
    static constexpr float kThrottleDrop = 0.3f;
    static constexpr float kCoastGain = 1.112f;
    /// Coasting only needs a sign; past this it would run away to minus infinity.
    static constexpr float kCoastFloor = -1.0f;
    static constexpr float kMassShiftStep = 0.1f; // per frame
    /// Seconds after the end of the ride before the bike's motion along the track is stopped.
    static constexpr float kStopAfterSeconds = 0.4f;

    /// The record's values (data files, copies, the state dump).
    const engine::FieldTable& fields() const override;

    /// The ride keys and controller through the actions, then the shaping, then the stop after
    /// the end of the ride; once a frame.
    void update() override;
    /// From 0.4 s after the end of the ride, every frame: the bike's world-x velocity (along the
    /// track) is zeroed, its vertical motion kept, so it stops where it ends yet can still fall.
    engine::Routine Finish();

    /// One frame of shaping from the ride flags and the tuning keys, in the game's order.
    void shape(const RideFlags& flags, const TuningKeys& keys);

private:
    enum RideAction : std::size_t { Throttle, Nitro, Brake, LeanLeft, LeanRight, Jump, RideActionCount };
    void readRideActions();
    static TuningKeys readTuningKeys();

    std::array<bool, RideActionCount> held_{}; // each ride action past its hysteresis
    bool stopping_ = false;                    // Finish() is running
};
