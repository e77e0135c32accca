/*
 * Builds the panels that cover the ride and returns pointers to the parts the level play code
 * later shows or fills in. The local builders each make a modal box, put a title and buttons in it
 * and choose the button that has the focus first. GameplayPanels::build runs them along with the
 * fail, result and offer builders, and copies the results into one struct, which the scene hands
 * on to the manager. Build order matters, since a later panel lies over an earlier one.
 */
#include "content/scenes/GameplayPanels.h"

#include "content/scenes/FailScreen.h"
#include "content/scenes/OfferScreens.h"
#include "content/scenes/PanelParts.h"
#include "content/scenes/ResultScreen.h"
#include "content/scenes/RideKeys.h"
#include "content/scenes/UiParts.h"
#include "game/play/GameManager.h"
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
using panel::dispatch;
using panel::kCentre;
using panel::modal;
using panel::title;
constexpr float kRowHeight = 40;  // canvas units per key-table row

// The ride's keys for the device in use: the keyboard's, or the controller's once it is used.
// With a finger or the mouse the table shows the keys (a desktop player's other hand).
void addKeyTable(GameObject* box) {
    // One row more than there are keys, for the heading. Seven keys give 8 * 40 = 320 units, which
    // with the 110 above fit the pause box's height of 470; more than eight keys would run out of
    // it.
    GameObject* table = ui::widget("Keys", box, {1, 1}, {-30, -110}, {460, kRowHeight * (kRideKeys.size() + 1)});
    // Rows count down from the top: row 3 sits at -120. The columns share the 460 units as 180 for
    // the action, a gap of 10 and 270 for the keys.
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
    // The heading is a row like the others, so its second word also changes with the device.
    row(0, "", "Keys", "Controller", ui::kAccent);
    for (size_t i = 0; i < kRideKeys.size(); ++i) {
        row(i + 1, kRideKeys[i].action, kRideKeys[i].keyboard, kRideKeys[i].controller, ui::kText);
    }
}

// The buttons keep to the left because the key table, 460 wide and 30 from the right edge, begins
// 410 units into the 900 wide box.
GameObject* addPause(GameObject* canvas, GameManager* manager) {
    GameObject* box = nullptr;
    GameObject* panel = modal("LevelPausePanel", canvas, {900, 470}, &box);
    title(box, "Paused", 30);
    const Vector2 left{0, 1};
    engine::Button* resume = dispatch("Resume", box, left, {40, -130}, "Resume", manager, "Resume");
    dispatch("Retry", box, left, {40, -222}, "Retry", manager, "Retry");
    dispatch("Home", box, left, {40, -314}, "Home", manager, "Home");
    addKeyTable(box);
    panel::focus(panel, resume); // the back key is the level play controller's: it resumes
    return panel;
}

GameObject* addControlChoice(GameObject* canvas, GameManager* manager) {
    GameObject* box = nullptr;
    GameObject* panel = modal("controlPanel", canvas, {720, 330}, &box);
    title(box, "Choose your controls", 30);
    // The scheme number is what select_a_control receives, so it must stay in step with the
    // manager's numbering. The first entry also gets the focus.
    const struct { const char* name; const char* text; int scheme; float x; } choices[] = {
        {"Buttons", "Buttons", 0, -180}, {"Keys", "Keys and pad", 1, 180}};
    engine::Button* first = nullptr;
    for (const auto& c : choices) {
        engine::Button* b = ui::button(c.name, box, kCentre, {c.x, -30}, {300, 90}, c.text, 32);
        b->onClick.addCall(manager, &GameManager::select_a_control, c.scheme);
        if (!first) first = b;
    }
    panel::focus(panel, first);
    return panel;
}

GameObject* addNotEnoughCoins(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("NotEnoughCoins", canvas, {620, 300}, &box);
    title(box, "Not enough coins", 36);
    engine::Button* ok = ui::button("Ok", box, {0.5f, 0}, {0, 40}, {220, 72}, "OK", 32);
    // The pointer is captured by value because the local is gone by the time of the click. Only
    // the notice closes; the panel under it stays as it was.
    ok->onClick.addListener([panel] { panel->setActive(false); });
    panel::focus(panel, ok, ok);
    return panel;
}

} // namespace

GameplayPanels GameplayPanels::build(GameObject* canvas, GameManager* manager) {
    // The fields start null, so one not filled below reaches the manager as null.
    GameplayPanels out;
    out.pause = addPause(canvas, manager);
    out.control = addControlChoice(canvas, manager);
    const FailScreen fail = FailScreen::build(canvas, manager);
    out.failed = fail.panel;
    out.revivePrice = fail.revivePrice;
    const ResultScreen result = ResultScreen::build(canvas, manager);
    out.complete = result.panel;
    out.completeButtons = result.buttons;
    out.doubled = result.doubled;
    out.levelNumber = result.levelNumber;
    out.flips = result.flips;
    out.time = result.time;
    out.levelCoins = result.levelCoins;
    out.flipCoins = result.flipCoins;
    out.timeCoins = result.timeCoins;
    out.total = result.total;
    out.starHint = result.starHint;
    const OfferScreens offers = OfferScreens::build(canvas); // over the result that opens them
    out.rateUs = offers.rateUs;
    out.tryBike = offers.tryBike;
    out.notEnoughCoins = addNotEnoughCoins(canvas); // over the revive offer it answers
    // Hidden only once their contents are built. A panel newly added to the local builders must
    // join this list; the other screens are left as their own builders return them.
    for (GameObject* panel : {out.pause, out.control, out.notEnoughCoins}) panel->setActive(false);
    return out;
}

} // namespace content
