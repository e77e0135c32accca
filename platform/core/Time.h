#pragma once
#include <cstdint>

namespace engine {

/// The engine's clocks. Values are those of the frame being run; inside
/// fixedUpdate, deltaTime() is the fixed step. Nothing here reads the wall clock:
/// the app hands each frame's duration to Engine::tick.
class Time {
public:
    /// Seconds of scaled time this frame (or this fixed step, inside fixedUpdate).
    static float deltaTime();
    /// Seconds of unscaled time this frame.
    static float unscaledDeltaTime();
    /// The physics step, seconds (0.02 unless changed).
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    /// Scaled seconds since start.
    static float time();
    static double timeAsDouble();
    /// Unscaled seconds since start.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    /// Unscaled seconds since start, as the app last reported them.
    static float realtimeSinceStartup();
    /// Multiplier on game time; 0 stops fixed steps and scaled waits.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames started since start (inside a frame: that frame's number, from 1).
    static int64_t frameCount();
    /// Longest frame the engine will simulate, seconds; longer frames are cut to it.
    static float maximumDeltaTime();
    /// True while fixedUpdate and the physics step run.
    static bool inFixedStep();
};

/// Frame-rate and screen wishes of the game, read by the app's loop.
class Application {
public:
    /// Frames per second the loop aims for; -1 means the platform default.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// Whether the screen may dim while the game runs (a phone setting; recorded here).
    static bool screenNeverSleeps();
    static void setScreenNeverSleeps(bool never);
};

} // namespace engine
