#pragma once
// The gameplay scene's ghost: the race that runs it (with the shipped rides to
// fall back on), the split shown under the timer, and the keeper of the ride's
// poses the replay viewer plays after a finish.
namespace engine {
class GameObject;
}

class ReplayViewer;

namespace content {

struct GameplayGhost {
    engine::GameObject* race = nullptr;  // GhostRace, GhostRider and PoseRecorder
    engine::GameObject* split = nullptr; // the split's box on the HUD
    ReplayViewer* viewer = nullptr;      // plays the ride just ridden over the result panel

    /// Builds them; the split goes on `hud` (hidden with it when the ride ends), the viewer's
    /// controls on `canvas`, covering `result` while they are open, and the ghost's switch on the
    /// pause panel `pause`.
    static GameplayGhost build(engine::GameObject* hud, engine::GameObject* canvas, engine::GameObject* result,
                               engine::GameObject* pause);
};

} // namespace content
