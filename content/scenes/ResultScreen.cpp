#include "content/scenes/ResultScreen.h"

#include "content/scenes/PanelParts.h"
#include "content/scenes/UiParts.h"
#include "game/play/ResultPanel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/kit/StarReveal.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiImage.h"

#include <string>
#include <vector>

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using panel::kCentre;

namespace {
constexpr Vector2 kBoxSize{720, 680};
constexpr float kLineWidth = 560;
constexpr float kLineHeight = 44;
constexpr float kStarSize = 84;      // canvas units
constexpr float kStarGap = 104;      // between star centres
constexpr float kMiddleStarLift = 14; // the middle star sits higher, as on a podium
constexpr engine::Color kStarSlot{0.24f, 0.28f, 0.38f, 1};
constexpr engine::Color kStarGold{1.0f, 0.8f, 0.2f, 1};
constexpr float kLevelLineY = -204; // canvas units below the box's top edge
constexpr float kLineStep = 50;     // between the level, flips and time lines
constexpr float kPopSeconds = 0.25f;

engine::UiImage* star(GameObject* parent, const std::string& name, float x, float y, engine::Color colour) {
    auto* image = ui::widget(name, parent, kCentre, {x, y}, {kStarSize, kStarSize})->addComponent<engine::UiImage>();
    image->sprite = engine::SpriteShapes::named("star");
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

// Three empty slots, and over them the stars the reveal pops in one by one.
void addStars(GameObject* box) {
    GameObject* row = ui::widget("StarRow", box, {0.5f, 1}, {0, -96}, {3 * kStarGap, kStarSize + kMiddleStarLift});
    GameObject* slots = ui::fill("Slots", row);
    GameObject* stars = ui::fill("Stars", row);
    std::vector<GameObject*> shown;
    for (int i = 0; i < 3; ++i) {
        const float x = kStarGap * static_cast<float>(i - 1);
        const float y = i == 1 ? kMiddleStarLift / 2 : -kMiddleStarLift / 2;
        star(slots, "Slot" + std::to_string(i + 1), x, y, kStarSlot);
        shown.push_back(star(stars, "Star" + std::to_string(i + 1), x, y, kStarGold)->gameObject());
    }
    auto* reveal = stars->addComponent<engine::StarReveal>();
    reveal->setStars(shown);
    reveal->setClip(engine::ClipLibrary::starReveal());
}

// The count object: a coin spinning beside the title, and behind each coin line a band that pops in
// as that line's count comes ("_1" when the level's coins have landed, "_2" and "_3" as the flip and
// time coins start counting). Active only while the coins are counted, so the bands go at the payout.
const char* const kCountLines[] = {"Level", "Flips", "Time"};

engine::ClipPtr bandPop(int shown) {
    auto clip = std::make_shared<engine::AnimationClip>(std::string("CountPop") + (shown < 0 ? "None" : kCountLines[shown]));
    for (int i = 0; i < 3; ++i) {
        const std::string band = std::string(kCountLines[i]) + "Band";
        clip->addActiveSteps(band, {{0.0f, i == shown}});
        if (i != shown) continue;
        for (const char* axis : {"localScale.x", "localScale.y"}) {
            clip->addLinear(band, axis, {{0.0f, 0.6f}, {kPopSeconds * 0.5f, 1.08f}, {kPopSeconds, 1.0f}});
        }
    }
    return clip;
}

engine::ControllerPtr countController() {
    auto controller = std::make_shared<engine::AnimatorController>("ResultCount");
    controller->addState("Idle", bandPop(-1));
    for (int i = 0; i < 3; ++i) controller->addState(kCountLines[i], bandPop(i));
    for (const char* trigger : {"_1", "_2", "_3"}) controller->addParameter(trigger, engine::ParameterType::Trigger);
    using engine::AnimatorCondition;
    // A band's pop plays out before the next line's: with no flips "_3" comes two frames after "_1".
    const engine::TransitionTiming afterThePop{.exitTime = 1};
    controller->addTransition("Idle", "Level", {AnimatorCondition::trigger("_1")});
    controller->addTransition("Level", "Flips", {AnimatorCondition::trigger("_2")}, afterThePop);
    controller->addTransition("Level", "Time", {AnimatorCondition::trigger("_3")}, afterThePop); // no flips: no "_2"
    controller->addTransition("Flips", "Time", {AnimatorCondition::trigger("_3")}, afterThePop);
    return controller;
}

GameObject* addCounter(GameObject* box) {
    GameObject* counter = ui::fill("Counter", box);
    panel::coin("Coin", counter, {1, 1}, {-30, -34}, 44);
    for (int i = 0; i < 3; ++i) {
        const float y = kLevelLineY - kLineStep * static_cast<float>(i);
        GameObject* band = ui::widget(std::string(kCountLines[i]) + "Band", counter, {0.5f, 1}, {0, y},
                                      {kLineWidth + 28, kLineHeight + 4});
        engine::UiImage* look = ui::backing(band, ui::kButton);
        look->cornerRadius = 12;
        look->raycastTarget = false;
        band->setActive(false);
    }
    counter->addComponent<engine::Animator>(countController());
    counter->setActive(false);
    return counter;
}

// One line of the result: what, its value, and the coins it pays.
void resultLine(GameObject* box, const char* name, float y, engine::Text** value, engine::Text** coins) {
    GameObject* line = ui::widget(name, box, {0.5f, 1}, {0, y}, {kLineWidth, kLineHeight});
    ui::label(ui::widget("What", line, {0, 0.5f}, {0, 0}, {160, kLineHeight}), name, 30, TextAnchor::MiddleLeft, ui::kSubtle);
    *value = ui::label(ui::widget("Value", line, kCentre, {0, 0}, {160, kLineHeight}), "", 30);
    *coins = ui::label(ui::widget("Coins", line, {1, 0.5f}, {-44, 0}, {150, kLineHeight}), "", 30, TextAnchor::MiddleRight,
                       ui::kAccent);
    panel::coin("Coin", line, {1, 0.5f}, {0, 0}, 30);
}

void addTotal(GameObject* box, ResultScreen& out) {
    GameObject* total = ui::widget("Total", box, {0.5f, 1}, {0, -370}, {kLineWidth, 60});
    // Child 0: the end marker, a coin shown once the count has paid.
    panel::coin("Paid", total, {1, 0.5f}, {0, 0}, 40)->setActive(false);
    ui::label(ui::widget("What", total, {0, 0.5f}, {0, 0}, {160, 60}), "Total", 36, TextAnchor::MiddleLeft, ui::kText);
    out.total = ui::label(ui::widget("Value", total, {1, 0.5f}, {-52, 0}, {240, 60}), "", 46, TextAnchor::MiddleRight,
                          ui::kAccent);
}

void addButtons(GameObject* box, GameManager* manager, ResultPanel* result, ResultScreen& out) {
    out.buttons = ui::widget("Buttons", box, {0.5f, 0}, {0, 20}, {680, 156});
    // Its right side is kept for the replay button the gameplay scene's ghost part adds.
    engine::Button* x2 = ui::button("X2", out.buttons, {0.5f, 1}, {-140, 0}, {400, 64}, "x2 coins: watch a video", 30);
    x2->onClick.addCall(result, &ResultPanel::X2CoinClick);
    result->x2Button = x2->gameObject();
    engine::Button* next = panel::dispatch("Next", out.buttons, {0.5f, 0}, {-220, 0}, "Next", manager, "Next", {200, 72});
    panel::dispatch("Retry", out.buttons, {0.5f, 0}, {0, 0}, "Retry", manager, "Retry", {200, 72});
    panel::dispatch("Home", out.buttons, {0.5f, 0}, {220, 0}, "Home", manager, "Home", {200, 72});
    panel::focus(out.panel, next);
}

GameObject* addDoubled(GameObject* canvas) {
    GameObject* b = nullptr;
    GameObject* doubled = panel::modal("x2Panel", canvas, {600, 330}, &b, true);
    doubled->setActive(false);
    panel::title(b, "Coins doubled!", 30);  // child 0
    ui::label(ui::widget("Before", b, kCentre, {0, 40}, {520, 40}), "Total before the video", 28, TextAnchor::MiddleCenter,
              ui::kSubtle);  // child 1
    ui::label(ui::widget("Was", b, kCentre, {0, -8}, {300, 50}), "", 40, TextAnchor::MiddleCenter, ui::kAccent);  // child 2
    engine::Button* ok = ui::button("Ok", b, {0.5f, 0}, {0, 30}, {220, 72}, "OK", 32);
    ok->onClick.addListener([doubled] { doubled->setActive(false); });
    panel::focus(doubled, ok, ok);
    return doubled;
}
} // namespace

ResultScreen ResultScreen::build(GameObject* canvas, GameManager* manager) {
    ResultScreen out;
    GameObject* b = nullptr;
    out.panel = panel::modal("LevelCompletepanel", canvas, kBoxSize, &b, true);
    out.panel->setActive(false);  // its components act when it opens, not while the scene is built
    auto* result = out.panel->addComponent<ResultPanel>();
    panel::title(b, "Level complete!", 24);  // child 0
    addCounter(b);  // child 1
    addStars(b);
    resultLine(b, kCountLines[0], kLevelLineY, &out.levelNumber, &out.levelCoins);
    resultLine(b, kCountLines[1], kLevelLineY - kLineStep, &out.flips, &out.flipCoins);
    resultLine(b, kCountLines[2], kLevelLineY - 2 * kLineStep, &out.time, &out.timeCoins);
    addTotal(b, out);
    out.starHint = ui::label(ui::widget("StarHint", b, {0.5f, 1}, {0, -440}, {600, 40}), "", 28, TextAnchor::MiddleCenter,
                             ui::kSubtle);
    addButtons(b, manager, result, out);
    out.buttons->setActive(false);
    out.doubled = addDoubled(canvas);
    return out;
}

} // namespace content
