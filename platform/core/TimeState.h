#pragma once
// The numbers behind Time and Application; written by the engine loop only.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;    // seconds
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f; // seconds
    int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
    bool screenNeverSleeps = false;
};

/// The process's time state (one engine runs at a time).
TimeState& timeState();

} // namespace engine
