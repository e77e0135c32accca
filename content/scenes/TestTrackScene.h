#pragma once
// Scene 2 for now: a 300 m test track with jumps and a stand-in motorbike to
// ride it, a following camera, a speed and time display and a finish line.
// It stands in for the gameplay scene until that is built.
namespace engine {
class Scene;
}

namespace content {

/// Builds the test track scene's objects.
void buildTestTrackScene(engine::Scene& scene);

} // namespace content
