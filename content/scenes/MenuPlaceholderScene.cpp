/*
 * Builds a small menu scene in code: a 3D backdrop, then a canvas with a title, a note, one ride
 * button and a hidden quit question. The level to ride is chosen once, while the button is built,
 * and its click starts a fresh attempt, stores that level and loads the gameplay scene. Quitting
 * goes through a QuitConfirm on the canvas, which is handed the panel and both answer buttons. The
 * question is built last so that it covers the rest.
 */
#include "content/scenes/MenuPlaceholderScene.h"

#include "content/levels/LevelLibrary.h"
#include "game/menu/QuitConfirm.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr Color kAccent{1.0f, 0.55f, 0.1f, 1};
constexpr Color kButtonColour{0.12f, 0.14f, 0.2f, 0.92f};
constexpr Color kDimColour{0, 0, 0, 0.7f};
constexpr Color kBoxColour{0.1f, 0.12f, 0.17f, 1};

GameObject* widget(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    // `parent` must not be null here; it is dereferenced to reach its transform.
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* rect = o->addComponent<engine::RectLayout>();
    rect->anchoredPosition = position;  // from the canvas centre
    rect->sizeDelta = size;
    return o;
}

engine::Text* label(GameObject* o, const std::string& text, int size, Color colour) {
    auto* t = o->addComponent<engine::Text>(text);
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = colour;
    // Outlined by default, for text that stands over the 3D view; the answer buttons switch it off
    // for captions on their own plate.
    t->outline = true;
    t->outlineDistance = {2, -2};
    return t;
}

// A sky, a ground and a sun, so the menu shows the 3D view is alive behind it.
void addBackdrop() {
    // Render settings are global and may still hold another scene's values. The reset has to come
    // before the sky and fog, or it would wipe them.
    engine::RenderSettings::reset();
    engine::RenderSettings::setSky(engine::RenderSettings::sunsetSky());
    // Fog grows from 40 to 260 units away. The ground's far edge is at z = 100 + 120 = 220, about
    // 232 from the camera at -12, where the fog is at (232 - 40) / 220, some 87 percent, so the
    // edge fades out instead of ending sharply.
    engine::RenderSettings::setFog({engine::FogMode::Linear, {0.95f, 0.7f, 0.5f, 1}, 40, 260});
    GameObject* camera = GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->transform().setPositionAndRotation({0, 3, -12}, engine::Quaternion::euler(8, 0, 0));
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setRotation(engine::Quaternion::lookRotation(Vector3(-0.4f, -0.6f, 1.0f)));
    sun->addComponent<engine::Light>()->color = {1.0f, 0.85f, 0.7f, 1};
    GameObject* ground = GameObject::create("Ground");
    // Half a unit down, so that the top of the one-unit-high box lies at y = 0, 3 below the
    // camera.
    ground->transform().setPosition({0, -0.5f, 100});
    ground->transform().setLocalScale({400, 1, 240});
    ground->addComponent<engine::MeshRenderer>(engine::Mesh::create("menu ground", engine::MeshBuilder::box()),
                                               engine::Material::create("menu ground", {0.35f, 0.3f, 0.28f, 1}));
}

void addRideButton(GameObject* canvas) {
    GameObject* o = widget("RideButton", canvas, {0, -120}, {420, 84});
    auto* image = o->addComponent<engine::UiImage>();
    image->shape = engine::ImageShape::RoundedRectangle;
    image->color = kButtonColour;
    // Until the level row exists: the player's next level, or level 1 past the last one shipped.
    const int last = LevelLibrary::shippedCount();
    // With 20 levels shipped, for example, a CurrentLevel of 20 stays 20, while 21, 0 or a
    // negative number gives 1.
    const int level = MainMenu::CurrentLevel >= 1 && MainMenu::CurrentLevel <= last ? MainMenu::CurrentLevel : 1;
    auto* button = o->addComponent<engine::Button>();
    // `level` is captured by value, so the click starts the level the label names even if
    // CurrentLevel has changed since.
    button->onClick.addListener([level] {
        // A level started from the menu is a new attempt, whatever the last one left behind.
        GameManager::freshAttempt();
        // Written back before the scene loads, because the fallback may have picked 1 while
        // CurrentLevel held something else.
        MainMenu::CurrentLevel = level;
        engine::SceneManager::loadScene(SceneIndex::Gameplay);
    });
    GameObject* text = widget("Label", o, {0, 0}, {420, 84});
    label(text, "Ride level " + std::to_string(level), 34, kAccent);
}
// Wires one answer: `name` is also the caption, and `answer` the method called on a click. At -140
// and 140 the two buttons cover -260 to -20 and 20 to 260, inside the box's half width of 310.
GameObject* answerButton(const char* name, GameObject* box, float x, QuitConfirm* confirm, void (QuitConfirm::*answer)()) {
    GameObject* o = widget(name, box, {x, -62}, {240, 80});
    auto* image = o->addComponent<engine::UiImage>();
    image->shape = engine::ImageShape::RoundedRectangle;
    o->addComponent<engine::Button>()->onClick.addCall(confirm, answer);
    label(widget("Label", o, {0, 0}, {240, 80}), name, 38, Color::white())->outline = false;
    return o;
}

// The box the back key opens: a dim over the whole screen (it also keeps clicks off the menu behind), the
// question and the two answers. QuitConfirm shows and hides it and paints the focus.
void addQuitConfirm(GameObject* canvas) {
    // On the canvas and not on the panel, so that hiding the panel leaves the component active.
    auto* confirm = canvas->addComponent<QuitConfirm>();
    GameObject* panel = GameObject::create("QuitConfirm", &canvas->transform());
    panel->addComponent<engine::RectLayout>()->stretchToParent();
    panel->addComponent<engine::UiImage>()->color = kDimColour;
    GameObject* box = widget("Box", panel, {0, 0}, {620, 300});
    auto* frame = box->addComponent<engine::UiImage>();
    frame->shape = engine::ImageShape::RoundedRectangle;
    frame->cornerRadius = 16;
    frame->color = kBoxColour;
    label(widget("Question", box, {0, 62}, {580, 90}), "Quit Flipline?", 48, Color::white());
    confirm->yesButton = answerButton("Yes", box, -140, confirm, &QuitConfirm::Yes)->getComponent<engine::Button>();
    confirm->noButton = answerButton("No", box, 140, confirm, &QuitConfirm::No)->getComponent<engine::Button>();
    confirm->panel = panel;
    panel->setActive(false); // until the back key asks
}
} // namespace

// The scene argument is not used; objects are made through GameObject::create, which is given no
// scene.
void buildMenuPlaceholderScene(engine::Scene&) {
    addBackdrop();
    GameObject* canvas = GameObject::create("Canvas");
    // Positions and sizes are in these units from the centre: the title covers y 80 to 220, the
    // note 15 to 65 and the ride button -162 to -78, all within 360 of the middle.
    canvas->addComponent<engine::Canvas>()->referenceResolution = {1280, 720};
    label(widget("Title", canvas, {0, 150}, {1000, 140}), "FLIPLINE", 120, kAccent);
    label(widget("Note", canvas, {0, 40}, {1100, 50}), "The garage and the level row are on their way.", 30,
          Color::white());
    addRideButton(canvas);
    addQuitConfirm(canvas); // last: drawn over everything else
}

} // namespace content
