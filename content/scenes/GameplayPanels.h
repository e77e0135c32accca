#pragma once
// The gameplay scene's panels over the ride: pause (Resume, Retry, Home and the
// key table), the control choice, the not-enough-coins notice, and plain fail
// and result panels until their own screens exist. All start hidden; the level
// play controller shows them.
namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameManager;

namespace content {

struct GameplayPanels {
    engine::GameObject* pause = nullptr;          // LevelPausePanel
    engine::GameObject* control = nullptr;        // controlPanel
    engine::GameObject* notEnoughCoins = nullptr; // NotEnoughCoins
    engine::GameObject* failed = nullptr;         // LevelFailedPanel: child 0 plain, child 1 revive offer
    engine::GameObject* complete = nullptr;       // LevelCompletepanel
    engine::GameObject* completeButtons = nullptr; // btnComplete
    engine::Text* revivePrice = nullptr;          // UseCoinsText

    /// Builds every panel under the canvas, hidden, their buttons calling the manager.
    static GameplayPanels build(engine::GameObject* canvas, GameManager* manager);
};

} // namespace content
