/*
 * Assembles the panel shown after a crash, with two alternative views under one dimmed, initially
 * inactive parent. The plain view is built first, because the revive offer's controller keeps a
 * pointer to it. Buttons report either to the game manager, by a name string, or to that
 * controller, which also receives the countdown's ring and text. The price label is handed back to
 * the caller along with the panel.
 */
#include "content/scenes/FailScreen.h"

#include "content/scenes/PanelParts.h"
#include "content/scenes/UiParts.h"
#include "game/play/FailPanelControler.h"
#include "game/play/FailPanelLoading.h"
#include "game/play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using panel::kCentre;

namespace {
constexpr float kRingSize = 120;  // canvas units
// Shows wherever the gold ring above it has already emptied.
constexpr engine::Color kRingTrack{0.22f, 0.26f, 0.36f, 1};

// Returns the view so that the offer's controller can be pointed at it.
GameObject* addPlainView(GameObject* panelObject, GameManager* manager) {
    GameObject* view = panel::box("FailView", panelObject, {620, 340}, true);
    panel::title(view, "Crashed!", 30);
    ui::label(ui::widget("Hint", view, {0.5f, 1}, {0, -100}, {560, 40}), "Shake it off and go again", 28,
              TextAnchor::MiddleCenter, ui::kSubtle);
    engine::Button* retry = panel::dispatch("Retry", view, kCentre, {-150, -60}, "Retry", manager, "Retry", {260, 72});
    panel::dispatch("Home", view, kCentre, {150, -60}, "Home", manager, "Home", {260, 72});
    panel::focus(view, retry);
    return view;
}

// The time left: a track ring, the gold ring emptying clockwise from the top, the seconds inside.
void addCountdown(GameObject* offer, FailPanelControler& controler) {
    // The holder fixes the size; both rings fill it, so they line up exactly.
    GameObject* holder = ui::widget("Countdown", offer, {0.5f, 1}, {0, -136}, {kRingSize, kRingSize});
    auto* track = ui::fill("Track", holder)->addComponent<engine::UiImage>();
    track->sprite = engine::SpriteShapes::named("ring");
    track->color = kRingTrack;
    track->raycastTarget = false;
    // Same sprite as the track and made after it, so a full ring covers the track and a shrinking
    // one uncovers it.
    auto* ring = ui::fill("Ring", holder)->addComponent<engine::UiImage>();
    ring->sprite = engine::SpriteShapes::named("ring");
    ring->color = ui::kAccent;
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = engine::FillOrigin::Top;
    ring->raycastTarget = false;
    // The controller gets direct pointers to the ring and the text, so replacing either widget
    // means setting these again.
    controler.countdownRing = ring;
    controler.countdownText = ui::caption(holder, "8", 44);
}

// A big choice button: what it does on top, what it costs below.
engine::Button* choice(const char* name, GameObject* offer, float x, const char* what, GameManager* manager,
                       const char* buttonName, engine::Text** cost, const char* costText, float costX) {
    // Two of these sit side by side: at x -150 and 150 with a width of 280 they leave a gap of 20.
    GameObject* o = ui::widget(name, offer, {0.5f, 1}, {x, -276}, {280, 100});
    ui::backing(o, ui::kButton);
    auto* b = o->addComponent<engine::Button>();
    // The name is the argument Buttonsargs receives on a click, so it has to match what the
    // manager expects.
    b->onClick.addCall(manager, &GameManager::Buttonsargs, std::string(buttonName));
    ui::label(ui::widget("What", o, {0.5f, 1}, {0, -8}, {260, 44}), what, 32);
    *cost = ui::label(ui::widget("Cost", o, {0.5f, 0}, {costX, 8}, {100, 40}), costText, 28,
                      costX > 0 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter, ui::kAccent);
    return b;
}

// Writes the price label through price without a check, so the pointer must not be null.
GameObject* addOffer(GameObject* panelObject, GameManager* manager, GameObject* plainView, engine::Text** price) {
    GameObject* offer = panel::box("ReviveOffer", panelObject, {680, 490}, true);
    auto* controler = offer->addComponent<FailPanelControler>();
    controler->failPanel = plainView;
    panel::title(offer, "Keep riding?", 24, 46, 440);
    ui::label(ui::widget("Hint", offer, {0.5f, 1}, {0, -92}, {560, 40}), "Revive at the last checkpoint", 28,
              TextAnchor::MiddleCenter, ui::kSubtle);
    addCountdown(offer, *controler);
    engine::Button* coins = choice("UseCoins", offer, -150, "Revive", manager, "usecoins", price, "1500", 30);
    // Sits left of the price: the coin covers x -58 to -30, while the cost label, 100 wide around
    // 30, starts at -20 and is left-aligned because its offset is positive.
    panel::coin("Coin", coins->gameObject(), {0.5f, 0}, {-44, 14}, 28);
    // choice always writes its cost label through the pointer, so it needs a target even though
    // this one is not used afterwards.
    engine::Text* free = nullptr;
    choice("Video", offer, 150, "Watch video", manager, "reward", &free, "free", 0);
    panel::dispatch("Retry", offer, {0.5f, 0}, {0, 24}, "Retry", manager, "Retry", {240, 64});
    engine::Button* close = ui::button("Close", offer, {1, 1}, {-16, -16}, {64, 64}, "X", 32);
    // Closing goes to the offer's controller, not to the manager as the other buttons do.
    close->onClick.addCall(controler, &FailPanelControler::CrossBack);
    controler->btnBack = close->gameObject();
    // The back key is the level play controller's here: it swaps the offer for the plain view.
    panel::focus(offer, coins);
    return offer;
}
} // namespace

FailScreen FailScreen::build(GameObject* canvas, GameManager* manager) {
    FailScreen out;
    out.panel = ui::fill("LevelFailedPanel", canvas);
    out.panel->setActive(false);  // its components act when it opens, not while the scene is built
    out.panel->addComponent<engine::UiImage>()->color = ui::kDim;
    // Order matters twice here: the plain view must be child 0 of the panel, and addOffer needs
    // its pointer.
    GameObject* plain = addPlainView(out.panel, manager);
    addOffer(out.panel, manager, plain, &out.revivePrice);
    out.panel->addComponent<FailPanelLoading>();
    return out;
}

} // namespace content
