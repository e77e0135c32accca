#include "content/scenes/GameplayPanels.h"

#include "content/scenes/RideKeys.h"
#include "content/scenes/UiParts.h"
#include "game/play/GameManager.h"
#include "game/play/ResultPanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceHint.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kWideButton{340, 72};
constexpr float kRowHeight = 40;  // canvas units per key-table row

// A dim over the whole screen (it also keeps touches off the ride) and a box in the middle.
GameObject* modal(const char* name, GameObject* canvas, Vector2 boxSize, GameObject** box) {
    GameObject* panel = ui::fill(name, canvas);
    panel->addComponent<engine::UiImage>()->color = ui::kDim;
    *box = ui::widget("Box", panel, kCentre, {0, 0}, boxSize);
    ui::backing(*box, ui::kPanel)->cornerRadius = 18;
    return panel;
}

void title(GameObject* box, const std::string& text, float fromTop) {
    ui::label(ui::widget("Title", box, {0.5f, 1}, {0, -fromTop}, {560, 64}), text, 46, TextAnchor::MiddleCenter,
              ui::kAccent);
}

engine::Button* dispatch(const char* name, GameObject* parent, Vector2 anchor, Vector2 offset, const char* text,
                         GameManager* manager, const char* buttonName, Vector2 size = kWideButton) {
    engine::Button* b = ui::button(name, parent, anchor, offset, size, text, 32);
    b->onClick.addCall(manager, &GameManager::Buttonsargs, std::string(buttonName));
    return b;
}

// The ride's keys for the device in use: the keyboard's, or the controller's once it is used.
// With a finger or the mouse the table shows the keys (a desktop player's other hand).
void addKeyTable(GameObject* box) {
    GameObject* table = ui::widget("Keys", box, {1, 1}, {-30, -110}, {460, kRowHeight * (kRideKeys.size() + 1)});
    auto row = [&](size_t i, const char* a, const char* k, const char* c, engine::Color colour) {
        GameObject* line = ui::widget("Row" + std::to_string(i), table, {0, 1}, {0, -kRowHeight * float(i)},
                                      {460, kRowHeight});
        ui::label(ui::widget("Action", line, {0, 0.5f}, {0, 0}, {180, kRowHeight}), a, 24, TextAnchor::MiddleLeft, colour);
        engine::Text* keys = ui::label(ui::widget("Keys", line, {0, 0.5f}, {190, 0}, {270, kRowHeight}), k, 24,
                                       TextAnchor::MiddleLeft, colour);
        auto* hint = keys->gameObject()->addComponent<engine::DeviceHint>();
        hint->keyboard = k;
        hint->controller = c;
        hint->pointer = k;
    };
    row(0, "", "Keys", "Controller", ui::kAccent);
    for (size_t i = 0; i < kRideKeys.size(); ++i) {
        row(i + 1, kRideKeys[i].action, kRideKeys[i].keyboard, kRideKeys[i].controller, ui::kText);
    }
}

GameObject* addPause(GameObject* canvas, GameManager* manager) {
    GameObject* box = nullptr;
    GameObject* panel = modal("LevelPausePanel", canvas, {900, 470}, &box);
    title(box, "Paused", 30);
    const Vector2 left{0, 1};
    dispatch("Resume", box, left, {40, -130}, "Resume", manager, "Resume");
    dispatch("Retry", box, left, {40, -222}, "Retry", manager, "Retry");
    dispatch("Home", box, left, {40, -314}, "Home", manager, "Home");
    addKeyTable(box);
    return panel;
}

GameObject* addControlChoice(GameObject* canvas, GameManager* manager) {
    GameObject* box = nullptr;
    GameObject* panel = modal("controlPanel", canvas, {720, 330}, &box);
    title(box, "Choose your controls", 30);
    const struct { const char* name; const char* text; int scheme; float x; } choices[] = {
        {"Buttons", "Buttons", 0, -180}, {"Keys", "Keys and pad", 1, 180}};
    for (const auto& c : choices) {
        ui::button(c.name, box, kCentre, {c.x, -30}, {300, 90}, c.text, 32)
            ->onClick.addCall(manager, &GameManager::select_a_control, c.scheme);
    }
    return panel;
}

GameObject* addNotEnoughCoins(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("NotEnoughCoins", canvas, {620, 300}, &box);
    title(box, "Not enough coins", 36);
    ui::button("Ok", box, {0.5f, 0}, {0, 40}, {220, 72}, "OK", 32)->onClick.addListener([panel] { panel->setActive(false); });
    return panel;
}

GameObject* addFailed(GameObject* canvas, GameManager* manager, engine::Text** price) {
    GameObject* panel = ui::fill("LevelFailedPanel", canvas);
    panel->addComponent<engine::UiImage>()->color = ui::kDim;
    GameObject* plain = ui::widget("FailView", panel, kCentre, {0, 0}, {620, 340});
    ui::backing(plain, ui::kPanel)->cornerRadius = 18;
    title(plain, "Crashed", 30);
    dispatch("Retry", plain, kCentre, {-165, -40}, "Retry", manager, "Retry", {280, 72});
    dispatch("Home", plain, kCentre, {165, -40}, "Home", manager, "Home", {280, 72});
    GameObject* offer = ui::widget("ReviveOffer", panel, kCentre, {0, 0}, {620, 400});
    ui::backing(offer, ui::kPanel)->cornerRadius = 18;
    title(offer, "Revive at the checkpoint?", 30);
    dispatch("UseCoins", offer, kCentre, {-160, 0}, "Coins", manager, "usecoins", {270, 80});
    *price = ui::label(ui::widget("Price", offer, kCentre, {-160, -70}, {270, 40}), "1500", 28, TextAnchor::MiddleCenter,
                       ui::kAccent);
    dispatch("Video", offer, kCentre, {160, 0}, "Watch video", manager, "reward", {270, 80});
    dispatch("Retry", offer, {0.5f, 0}, {0, 30}, "Retry", manager, "Retry", {270, 64});
    return panel;
}

// One line of the result: what, its value, and the coins it pays.
void resultLine(GameObject* box, const char* name, float y, engine::Text** value, engine::Text** coins) {
    GameObject* line = ui::widget(name, box, {0.5f, 1}, {0, y}, {520, 44});
    ui::label(ui::widget("What", line, {0, 0.5f}, {0, 0}, {150, 44}), name, 30, TextAnchor::MiddleLeft, ui::kSubtle);
    *value = ui::label(ui::widget("Value", line, {0.5f, 0.5f}, {10, 0}, {180, 44}), "", 30);
    *coins = ui::label(ui::widget("Coins", line, {1, 0.5f}, {0, 0}, {160, 44}), "", 30, TextAnchor::MiddleRight, ui::kAccent);
}

// The result: the panel's first child is the box, whose second child is the coin counter the count shows.
GameObject* addComplete(GameObject* canvas, GameManager* manager, GameplayPanels& out) {
    GameObject* panel = ui::fill("LevelCompletepanel", canvas);
    panel->addComponent<engine::UiImage>()->color = ui::kDim;
    GameObject* box = ui::widget("Box", panel, kCentre, {0, 0}, {640, 560});
    ui::backing(box, ui::kPanel)->cornerRadius = 18;
    title(box, "Finished!", 24);
    GameObject* counter = ui::label(ui::widget("Counter", box, {1, 1}, {-24, -30}, {60, 40}), "+", 36,
                                    TextAnchor::MiddleCenter, ui::kAccent)->gameObject();
    counter->setActive(false);
    resultLine(box, "Level", -110, &out.levelNumber, &out.levelCoins);
    resultLine(box, "Flips", -160, &out.flips, &out.flipCoins);
    resultLine(box, "Time", -210, &out.time, &out.timeCoins);
    GameObject* total = ui::widget("Total", box, {0.5f, 1}, {0, -272}, {520, 56});
    ui::backing(ui::widget("Marker", total, {0.5f, 0.5f}, {-70, 0}, {34, 34}), ui::kAccent, true)->gameObject()->setActive(false);
    out.total = ui::label(ui::widget("Value", total, {0.5f, 0.5f}, {30, 0}, {200, 56}), "", 44, TextAnchor::MiddleLeft, ui::kAccent);
    out.starHint = ui::label(ui::widget("StarHint", box, {0.5f, 1}, {0, -336}, {560, 40}), "", 26, TextAnchor::MiddleCenter, ui::kSubtle);
    out.completeButtons = ui::widget("Buttons", box, {0.5f, 0}, {0, 30}, {600, 80});
    dispatch("Next", out.completeButtons, kCentre, {-200, 0}, "Next", manager, "Next", {180, 72});
    dispatch("Retry", out.completeButtons, kCentre, {0, 0}, "Retry", manager, "Retry", {180, 72});
    dispatch("Home", out.completeButtons, kCentre, {200, 0}, "Home", manager, "Home", {180, 72});
    panel->addComponent<ResultPanel>();
    return panel;
}
} // namespace

GameplayPanels GameplayPanels::build(GameObject* canvas, GameManager* manager) {
    GameplayPanels out;
    out.pause = addPause(canvas, manager);
    out.control = addControlChoice(canvas, manager);
    out.failed = addFailed(canvas, manager, &out.revivePrice);
    out.complete = addComplete(canvas, manager, out);
    out.notEnoughCoins = addNotEnoughCoins(canvas); // over the revive offer it answers
    for (GameObject* panel : {out.pause, out.control, out.failed, out.complete, out.notEnoughCoins}) panel->setActive(false);
    return out;
}

} // namespace content
