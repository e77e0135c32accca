#pragma once
// The fail panel (LevelFailedPanel): child 0 the plain fail view (Retry, Home),
// child 1 the revive offer (coins or a video, its countdown ring, a close
// button). FailPanelLoading picks the view each time the panel opens; the
// offer's FailPanelControler runs the countdown and shows it.
namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameManager;

namespace content {

struct FailScreen {
    engine::GameObject* panel = nullptr;  // LevelFailedPanel
    engine::Text* revivePrice = nullptr;  // UseCoinsText

    /// Builds the panel, hidden.
    static FailScreen build(engine::GameObject* canvas, GameManager* manager);
};

} // namespace content
