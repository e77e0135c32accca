#pragma once
// The riding display of the gameplay scene: the six ride buttons (held by a
// finger or the mouse, each holding its input action), the timer, the coin
// balance, the level caption, the progress slider, the pause button and the
// line of controls that tutorial zones show (TutorialHint).
namespace engine {
class GameObject;
class Slider;
class Text;
} // namespace engine

class GameManager;

namespace content {

struct GameplayHud {
    engine::GameObject* panel = nullptr; // HUDPanel
    engine::Text* timer = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* level = nullptr;
    engine::Slider* progress = nullptr;
    engine::Text* speed = nullptr; // "72.4 km/h", written by the speedometer
    engine::Text* rpm = nullptr;   // "8450 rpm"
    engine::GameObject* tutorial = nullptr; // the controls of the device in use, shown in tutorial zones (hidden at first)

    /// Builds it under the canvas; the pause button calls the manager's "Pause".
    static GameplayHud build(engine::GameObject* canvas, GameManager* manager);
};

} // namespace content
