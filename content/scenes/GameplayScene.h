#pragma once
// Scene 2, the gameplay scene: the level play controller with every panel,
// text, sound and effect it refers to, the control hub on "gameScenario", the
// bike container with every bike model of content/bikes, the waters, sky and
// riding camera. The level itself is made by the controller at its start,
// from the resource "Level/Level" + CurrentLevel.
namespace engine {
class Scene;
}

namespace content {

/// Builds the gameplay scene's objects.
void buildGameplayScene(engine::Scene& scene);

} // namespace content
