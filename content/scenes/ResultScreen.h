#pragma once
// The result of a finished ride (LevelCompletepanel) and the doubling's
// confirmation (x2Panel). ResultPanel fills and counts the lines built here;
// the positions it addresses are kept: the box is the panel's child 0 and the
// coin counter the box's child 1, the end marker child 0 of the total's line,
// and the confirmation's box holds the doubled-from text as its child 2.
namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameManager;

namespace content {

struct ResultScreen {
    engine::GameObject* panel = nullptr;    // LevelCompletepanel
    engine::GameObject* buttons = nullptr;  // btnComplete: x2, Next, Retry, Home
    engine::GameObject* doubled = nullptr;  // x2Panel
    engine::Text* levelNumber = nullptr;    // completeNumberText
    engine::Text* flips = nullptr;          // frontFlipText
    engine::Text* time = nullptr;           // totalTimeText
    engine::Text* levelCoins = nullptr;     // completeCoinsText
    engine::Text* flipCoins = nullptr;      // frontFlipCoinsText
    engine::Text* timeCoins = nullptr;      // totalTimeCoinsText
    engine::Text* total = nullptr;          // totalText
    engine::Text* starHint = nullptr;       // starTextNeededText

    /// The result panel, then (drawn over it) the doubling's confirmation, both hidden.
    static ResultScreen build(engine::GameObject* canvas, GameManager* manager);
};

} // namespace content
