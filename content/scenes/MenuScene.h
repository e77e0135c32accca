#pragma once
// Scene 1, the menu: the garage (bikes on a turntable under the garage camera,
// their details and prices, buy, try, ride), the main menu, the level row made
// from the level files, the overlays (coin offer, settings, daily reward,
// rate-us, privacy policy, popups, loading, quit question), the coin and star
// counters, the music and the click. MainMenu (game/menu) runs it.
namespace engine {
class Scene;
}

namespace content {

/// Builds the menu scene's objects.
void buildMenuScene(engine::Scene& scene);

/// Object paths scripts and tests use.
namespace menu_paths {
inline constexpr const char* kRide = "Canvas/GaragePanel/RideButton";
inline constexpr const char* kGarageNext = "Canvas/GaragePanel/Next";
inline constexpr const char* kGaragePrev = "Canvas/GaragePanel/Prev";
inline constexpr const char* kStart = "Canvas/LevelSelectionPanel/Start";
inline constexpr const char* kLevelNext = "Canvas/LevelSelectionPanel/levelNext";
inline constexpr const char* kLevelPrev = "Canvas/LevelSelectionPanel/levelPrev";
inline constexpr const char* kLevelBack = "Canvas/LevelSelectionPanel/Back";
inline constexpr const char* kCoins = "Canvas/TopBar/Coins/Value";
inline constexpr const char* kStars = "Canvas/TopBar/Stars/Value";
inline constexpr const char* kDaily = "Canvas/Overlays/DailyPanel";
inline constexpr const char* kQuitConfirm = "Canvas/Overlays/QuitConfirm";
inline constexpr const char* kQuitYes = "Canvas/Overlays/QuitConfirm/Box/Yes";
inline constexpr const char* kQuitNo = "Canvas/Overlays/QuitConfirm/Box/No";
inline constexpr const char* kSaveWarning = "Canvas/Overlays/SaveWarning";
} // namespace menu_paths

} // namespace content
