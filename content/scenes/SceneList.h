#pragma once
#include <optional>

namespace content {

/// Puts the game's three scenes in the build list at their SceneIndex (game/state/SceneIndex.h)
/// and lets the resources find the level files ("Level/Level" + N).
void registerGameScenes();

/// The layers the game's content uses.
inline constexpr int kMotorcycleLayer = 8;
inline constexpr int kRagdollLayer = 9;

/// Names the game's layers and sets which of them collide: the bike and the
/// rider's ragdoll pass through each other until a crash turns that on.
void configureLayers();

/// What the command line asks the first scene to start with (tests, the ride bot).
struct StartRequest {
    std::optional<int> level; // CurrentLevel
    std::optional<int> bike;  // CurrentBike
    std::optional<int> scene; // the first scene's build index
    bool gallery = false;     // the level ridden is the prop gallery (content/levels/Gallery.json)
};

/// Applies a start request to the game's shared state before the first scene loads. A run that
/// starts in the gameplay scene without a level rides level 1, as a first launch would; with
/// `gallery` that level is the prop gallery.
void applyStartRequest(const StartRequest& request);

} // namespace content
