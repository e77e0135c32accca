#pragma once
// The replay viewer's screen: a bar along the bottom with the scrub slider, the
// ride's clock and a row of buttons (back and on by five seconds, play/pause,
// the four speeds, the camera, close), reachable by keys and controllers, and
// the viewer's own camera.
namespace engine {
class GameObject;
}

class ReplayViewer;

namespace content {

struct ReplayScreen {
    engine::GameObject* panel = nullptr;
    ReplayViewer* viewer = nullptr;

    /// Builds it on `canvas`, closed; `holder` carries the viewer and its copy of the bike.
    static ReplayScreen build(engine::GameObject* canvas, engine::GameObject* holder);
};

} // namespace content
