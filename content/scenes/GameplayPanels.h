#pragma once
// The gameplay scene's panels over the ride: pause (Resume, Retry, Home and the
// key table), the control choice, the fail panel with its revive offer, the
// result with the doubling's confirmation, the rate-us prompt and the try-bike
// offer, and the not-enough-coins notice, in that order from the back. All
// start hidden; the level play controller shows them. Keys and controllers
// reach every button (each panel is a FocusPanel).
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
    engine::GameObject* doubled = nullptr;        // x2Panel
    engine::GameObject* rateUs = nullptr;         // ratesUsPanel
    engine::GameObject* tryBike = nullptr;        // UnLockBikePanel
    engine::Text* revivePrice = nullptr;          // UseCoinsText
    // The result's lines: level, flips and time with the coins each pays, the total, the star hint.
    engine::Text* levelNumber = nullptr;          // completeNumberText
    engine::Text* flips = nullptr;                // frontFlipText
    engine::Text* time = nullptr;                 // totalTimeText
    engine::Text* levelCoins = nullptr;           // completeCoinsText
    engine::Text* flipCoins = nullptr;            // frontFlipCoinsText
    engine::Text* timeCoins = nullptr;            // totalTimeCoinsText
    engine::Text* total = nullptr;                // totalText
    engine::Text* starHint = nullptr;             // starTextNeededText

    /// Builds every panel under the canvas, hidden, their buttons calling the manager.
    static GameplayPanels build(engine::GameObject* canvas, GameManager* manager);
};

} // namespace content
