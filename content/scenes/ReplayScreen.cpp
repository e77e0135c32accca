/*
 * Builds the replay bar on the canvas and puts the viewer and its camera on a separate holder,
 * then ties the two together. Control runs from the slider and buttons into ReplayViewer through
 * listeners that capture its bare pointer, so the holder must live as long as the bar can be used.
 * In return the viewer is given the clock, slider, labels, speed backings, camera and panel that
 * it works on. The bar is hidden once everything is wired.
 */
#include "content/scenes/ReplayScreen.h"

#include "content/scenes/UiParts.h"
#include "game/ghost/ReplayViewer.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

#include <cstdio>
#include <string>

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {
constexpr float kBarHeight = 190;   // canvas units
constexpr float kButtonWidth = 92;  // nine across fit the narrowest (4:3) screen, 960 units
constexpr float kButtonGap = 10;
constexpr float kButtonHeight = 64;
constexpr int kButtonText = 24;
constexpr float kSliderWidth = 880;
constexpr float kFieldOfView = 52; // degrees, as the riding camera

engine::Slider* addScrub(GameObject* bar) {
    GameObject* o = ui::widget("Scrub", bar, {0.5f, 1}, {0, -64}, {kSliderWidth, 26});
    ui::backing(o, {0.1f, 0.12f, 0.18f, 1})->cornerRadius = 13;
    GameObject* area = ui::fill("FillArea", o);
    GameObject* fill = ui::fill("Fill", area);
    ui::backing(fill, ui::kAccent)->cornerRadius = 13;
    // Made after the fill area, so the handle is drawn over the fill.
    GameObject* handleArea = ui::fill("HandleArea", o);
    GameObject* handle = ui::widget("Handle", handleArea, {0, 0.5f}, {0, 0}, {34, 34});
    ui::backing(handle, ui::kText, true);
    // The handle is anchored to the left edge of its area; the centre pivot makes its position
    // mean its middle, not its side.
    handle->getComponent<engine::RectLayout>()->pivot = {0.5f, 0.5f};
    auto* slider = o->addComponent<engine::Slider>();
    slider->fillRect = fill->getComponent<engine::RectLayout>();
    slider->handleRect = handle->getComponent<engine::RectLayout>();
    return slider;
}

engine::Button* control(GameObject* row, const std::string& name, int index, const std::string& text) {
    // Nine buttons and eight gaps come to 908 units, which fits in 960. Index 0 is centred at
    // -408, each step adds 102, index 4 falls on 0 and index 8 on 408. The Buttons row repeats
    // this sum for its width, so the two must change together.
    const float span = 9 * kButtonWidth + 8 * kButtonGap;
    const float x = -span / 2 + kButtonWidth / 2 + static_cast<float>(index) * (kButtonWidth + kButtonGap);
    return ui::button(name, row, {0.5f, 0.5f}, {x, 0}, {kButtonWidth, kButtonHeight}, text, kButtonText);
}

// Relies on ui::button naming the label's object "Text".
engine::Text* labelOf(engine::Button* b) { return b->gameObject()->findChild("Text")->getComponent<engine::Text>(); }

void addCamera(GameObject* holder, ReplayViewer* viewer) {
    GameObject* o = GameObject::create("ReplayCamera", &holder->transform());
    auto* cam = o->addComponent<engine::Camera>();
    cam->fieldOfView = kFieldOfView;
    cam->farClipPlane = 700;
    cam->depth = 10;
    // The camera's object starts off, so building the screen does not change what the player sees;
    // the viewer reaches it through its camera field.
    o->setActive(false);
    viewer->camera = cam;
}
} // namespace

ReplayScreen ReplayScreen::build(GameObject* canvas, GameObject* holder) {
    ReplayScreen out;
    out.viewer = holder->addComponent<ReplayViewer>();
    ReplayViewer* v = out.viewer;
    addCamera(holder, v);
    out.panel = ui::widget("ReplayPanel", canvas, {0.5f, 0}, {0, 0}, {0, kBarHeight});
    auto* rect = out.panel->getComponent<engine::RectLayout>();
    // Anchored to both bottom corners, the bar takes its width from the canvas. The zero in
    // sizeDelta then means no extra width, not an empty bar.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->sizeDelta = {0, kBarHeight};
    ui::backing(out.panel, ui::kPanel)->cornerRadius = 0;
    ui::label(ui::widget("Title", out.panel, {0, 1}, {24, -10}, {300, 40}), "Replay", 30, TextAnchor::MiddleLeft, ui::kAccent);
    v->clock = ui::label(ui::widget("Clock", out.panel, {1, 1}, {-24, -10}, {420, 40}), "", 28, TextAnchor::MiddleRight);
    v->scrub = addScrub(out.panel);
    // The slider's value is handed on as seconds, so its range has to be in seconds as well.
    v->scrub->addValueListener([v](float seconds) { v->slid(seconds); });

    GameObject* row = ui::widget("Buttons", out.panel, {0.5f, 0}, {0, 20}, {9 * kButtonWidth + 8 * kButtonGap, kButtonHeight});
    control(row, "Back5", 0, "-5 s")->onClick.addListener([v] { v->step(-ReplayViewer::kStepSeconds); });
    // The label starts as "Pause", the action a press would have while a replay runs; the viewer
    // keeps the label so it can change the word.
    engine::Button* play = control(row, "Play", 1, "Pause");
    play->onClick.addListener([v] { v->togglePlay(); });
    v->playLabel = labelOf(play);
    control(row, "On5", 2, "+5 s")->onClick.addListener([v] { v->step(ReplayViewer::kStepSeconds); });
    // Speeds take slots 3 to 6, between the step buttons and the camera. A fifth speed would land
    // on slot 7, on top of Camera.
    for (size_t i = 0; i < ReplayViewer::kSpeeds.size(); ++i) {
        const float speed = ReplayViewer::kSpeeds[i];
        char text[16];
        // Speeds below one keep two significant digits, so 0.25 reads "0.25x", while the rest are
        // rounded to whole numbers and 2 reads "2x". A speed of 1.5 would also read "2x", and
        // since the text is part of the object's name, both would clash.
        std::snprintf(text, sizeof text, speed < 1 ? "%.2gx" : "%.0fx", static_cast<double>(speed));
        engine::Button* b = control(row, std::string("Speed") + text, 3 + static_cast<int>(i), text);
        // The speed is captured by value, so each button keeps its own after the loop has moved
        // on.
        b->onClick.addListener([v, speed] { v->setSpeed(speed); });
        // Added in the order of kSpeeds, so a backing and its speed share the same index.
        v->speedBackings.push_back(b->gameObject()->getComponent<engine::UiImage>());
    }
    engine::Button* cam = control(row, "Camera", 7, "Orbit");
    cam->onClick.addListener([v] { v->toggleCamera(); });
    v->cameraLabel = labelOf(cam);
    engine::Button* close = control(row, "Close", 8, "Close");
    close->onClick.addListener([v] { v->close(); });

    auto* focus = out.panel->addComponent<engine::FocusPanel>();
    focus->firstSelected = play;
    // The back key presses Close, so it leaves by the same v->close() as a tap.
    focus->backButton = close;
    v->panel = out.panel;
    out.panel->setActive(false);
    return out;
}

} // namespace content
