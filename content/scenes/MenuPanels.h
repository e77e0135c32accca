#pragma once
// The menu scene's panels that are not the garage or the level row: the top
// bar with the coin and star counters, the main menu, and the overlays (coin
// offer, settings with the saved-progress line and the reset question, daily
// reward, message and reward popups, rate-us, privacy policy, loading, quit
// question) and the note that shows while progress has not reached the disk.
namespace engine {
class GameObject;
}
class MainMenu;

namespace content::menu {

/// The overlays in one container under `canvas`, each built hidden; move the container last so
/// they draw over every screen.
engine::GameObject* buildOverlays(MainMenu& menu, engine::GameObject* canvas);
/// The top bar and the main menu panel (whose buttons open overlays), under `canvas`.
void buildMainPanels(MainMenu& menu, engine::GameObject* canvas, engine::GameObject* overlays);

} // namespace content::menu
