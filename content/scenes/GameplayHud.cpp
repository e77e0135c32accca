#include "content/scenes/GameplayHud.h"

#include "content/scenes/RideKeys.h"
#include "content/scenes/UiParts.h"
#include "game/play/GameManager.h"
#include "game/play/HideUI.h"
#include "game/play/HideUiControler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceHint.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace content {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr engine::Color kTrackColour{0.1f, 0.12f, 0.18f, 0.85f};
constexpr engine::Color kRideButton{0.12f, 0.15f, 0.22f, 0.78f};
constexpr engine::Color kTutorialBand{0.05f, 0.06f, 0.1f, 0.8f};
constexpr float kEdge = 24;       // canvas units from the screen's edges
constexpr float kBig = 170;       // throttle
constexpr float kMedium = 150;    // brake, leans
constexpr float kSmall = 120;     // nitro, jump
constexpr float kGap = 18;

struct RideButtonPlace {
    const char* name;
    engine::Action action;
    size_t key;               // row of kRideKeys
    Vector2 anchor;
    Vector2 offset;
    float size;
};

const RideButtonPlace kRideButtons[] = {
    {"LeanLeft", engine::Action::LeanLeft, 2, {0, 0}, {kEdge, kEdge}, kMedium},
    {"LeanRight", engine::Action::LeanRight, 3, {0, 0}, {kEdge + kMedium + kGap, kEdge}, kMedium},
    {"Throttle", engine::Action::Throttle, 0, {1, 0}, {-kEdge, kEdge}, kBig},
    {"Brake", engine::Action::Brake, 1, {1, 0}, {-kEdge - kBig - kGap, kEdge}, kMedium},
    {"Nitro", engine::Action::Nitro, 4, {1, 0}, {-kEdge, kEdge + kBig + kGap}, kSmall},
    {"Jump", engine::Action::Jump, 5, {1, 0}, {-kEdge - kSmall - kGap, kEdge + kBig + kGap}, kSmall},
};

void addRideButton(GameObject* hud, const RideButtonPlace& place) {
    GameObject* o = ui::widget(place.name, hud, place.anchor, place.offset, {place.size, place.size});
    ui::backing(o, kRideButton);
    o->addComponent<engine::ActionButton>()->action = place.action;
    const RideKey& key = kRideKeys[place.key];
    ui::label(ui::widget("Label", o, {0.5f, 0.5f}, {0, 14}, {place.size - 12, 40}), key.action, 26);
    engine::Text* keys = ui::label(ui::widget("Keys", o, {0.5f, 0.5f}, {0, -24}, {place.size - 12, 30}), key.keyboard,
                                   20, engine::TextAnchor::MiddleCenter, ui::kSubtle);
    // A finger or the mouse presses the button itself: no key to name then.
    auto* hint = keys->gameObject()->addComponent<engine::DeviceHint>();
    hint->keyboard = key.keyboard;
    hint->controller = key.controller;
}

// The controls on one line, named for the device in use (the keys the ride buttons show), under the
// progress bar on a dark band so that it reads over any sky. Tutorial zones show it (TutorialHint).
GameObject* addTutorialLine(GameObject* hud) {
    // kRideKeys rows: throttle, brake, lean left, lean right, nitro, jump (then pause, not shown).
    const auto line = [](const char* RideKey::*device, const std::string& leans) {
        const auto& k = kRideKeys;
        return std::string("Throttle ") + k[0].*device + "   Brake " + k[1].*device + "   Lean " + leans + "   Nitro " +
               k[4].*device + "   Jump " + k[5].*device;
    };
    const std::string keyboard = line(&RideKey::keyboard, std::string(kRideKeys[2].keyboard) + ", " + kRideKeys[3].keyboard);
    const std::string controller = line(&RideKey::controller, "the stick");
    // As wide as a 4:3 screen leaves room for (960 canvas units across).
    GameObject* band = ui::widget("TutorialHint", hud, {0.5f, 1}, {0, -112}, {930, 40});
    ui::backing(band, kTutorialBand)->cornerRadius = 20;
    engine::Text* text = ui::label(ui::fill("Controls", band), keyboard, 20);
    auto* hint = text->gameObject()->addComponent<engine::DeviceHint>();
    hint->keyboard = keyboard;
    hint->controller = controller;
    hint->pointer = "Hold the buttons: throttle and brake right, the leans left, nitro and jump above";
    band->setActive(false);
    return band;
}

engine::Slider* addProgress(GameObject* hud) {
    GameObject* o = ui::widget("Progress", hud, {0.5f, 1}, {0, -86}, {340, 20});
    ui::backing(o, kTrackColour)->cornerRadius = 10;
    GameObject* area = ui::fill("FillArea", o);
    GameObject* fill = ui::fill("Fill", area);
    ui::backing(fill, ui::kAccent)->cornerRadius = 10;
    auto* slider = o->addComponent<engine::Slider>();
    slider->fillRect = fill->getComponent<engine::RectLayout>();
    slider->setInteractable(false); // the bike moves it; a finger must not
    return slider;
}
} // namespace

GameplayHud GameplayHud::build(GameObject* canvas, GameManager* manager) {
    GameplayHud out;
    out.panel = ui::fill("HUDPanel", canvas);
    GameObject* hud = out.panel;

    engine::Button* pause = ui::button("Pause", hud, {0, 1}, {kEdge, -kEdge}, {84, 84}, "II", 38);
    pause->onClick.addCall(manager, &GameManager::Buttonsargs, std::string("Pause"));
    out.level = ui::label(ui::widget("LevelText", hud, {0, 1}, {kEdge + 100, -kEdge}, {180, 46}), "Level 1", 32,
                          engine::TextAnchor::MiddleLeft);
    ui::backing(ui::widget("CoinIcon", hud, {0, 1}, {kEdge + 102, -kEdge - 53}, {26, 26}), ui::kAccent, true);
    out.coins = ui::label(ui::widget("Coins", hud, {0, 1}, {kEdge + 138, -kEdge - 48}, {140, 36}), "0", 28,
                          engine::TextAnchor::MiddleLeft, ui::kAccent);
    out.timer = ui::label(ui::widget("Timer", hud, {0.5f, 1}, {0, -14}, {300, 64}), "00 : 00", 50);
    out.progress = addProgress(hud);
    // The speed and engine read-out, top right under the screen's edge, where no ride button sits.
    out.speed = ui::label(ui::widget("Speed", hud, {1, 1}, {-kEdge, -kEdge}, {260, 50}), "0.0 km/h", 40,
                          engine::TextAnchor::MiddleRight);
    out.rpm = ui::label(ui::widget("Rpm", hud, {1, 1}, {-kEdge, -kEdge - 50}, {260, 36}), "0 rpm", 28,
                        engine::TextAnchor::MiddleRight, ui::kSubtle);
    for (const RideButtonPlace& place : kRideButtons) addRideButton(hud, place);
    // P clears the screen of the touch controls (the keys and a controller still ride) and brings them
    // back. It lists the buttons, not the HUD, so it never shows the HUD of a ride that has ended.
    // The choice is kept across the reloads of a retry, a revive or the next level.
    auto* toggle = hud->addComponent<HideUiControler>();
    for (const RideButtonPlace& place : kRideButtons) toggle->obj.emplace_back(hud->findChild(place.name));
    toggle->keep = HideUI::kept();
    out.tutorial = addTutorialLine(hud);
    return out;
}

} // namespace content
