#pragma once
// Scene 1 for now: the title over a sky, a line saying the real menu is on its
// way, and one button that loads the player's next level. Escape asks whether to quit
// (QuitConfirm). It stands in for the menu scene until that is built.
namespace engine {
class Scene;
}

namespace content {

/// Builds the stand-in menu's objects.
void buildMenuPlaceholderScene(engine::Scene& scene);

/// Object path of the button that loads the level.
inline constexpr const char* kRideButtonPath = "Canvas/RideButton";
/// Object paths of the quit question and its answers.
inline constexpr const char* kQuitConfirmPath = "Canvas/QuitConfirm";
inline constexpr const char* kQuitYesPath = "Canvas/QuitConfirm/Box/Yes";
inline constexpr const char* kQuitNoPath = "Canvas/QuitConfirm/Box/No";

} // namespace content
