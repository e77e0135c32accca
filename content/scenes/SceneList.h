#pragma once
#include <optional>

namespace content {

/// Puts the game's three scenes in the build list: 0 splash, 1 menu, 2 gameplay.
void registerGameScenes();

/// What the command line asks the first scene to start with (tests, the ride bot).
struct StartRequest {
    std::optional<int> level; // CurrentLevel
    std::optional<int> bike;  // CurrentBike
};

/// Applies a start request to the game's shared state before the first scene loads.
void applyStartRequest(const StartRequest& request);

} // namespace content
