#pragma once
// Scene 0: the splash. A logo, a loading display with its bar, the splash
// script, and (once per run) the start-up object that outlives every scene:
// service start-up, the background-return controller and the analytics manager.
namespace engine {
class Scene;
}

namespace content {

/// Builds the splash scene's objects.
void buildSplashScene(engine::Scene& scene);

/// Name of the start-up object kept across scene loads.
inline constexpr const char* kStartupServicesName = "StartupServices";

} // namespace content
