#include "content/scenes/MenuLevelRow.h"

#include "content/levels/LevelLibrary.h"
#include "content/scenes/MenuParts.h"
#include "game/ghost/KeptRideButtons.h"
#include "game/menu/CameraSelectLevel.h"
#include "game/menu/LevelSelectControler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/PlayScript.h"
#include "game/menu/Rotate.h"
#include "game/menu/WorldLabel.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content::menu {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kOneRowAtMost = 10;          // tiles; more make two rows
constexpr float kColumnStep = 1.15f;       // metres between tile centres across
constexpr float kRowStep = 1.25f;          // metres between the rows
constexpr float kTileSize = 0.9f;          // metres
constexpr float kRowHeight = 1.7f;         // metres: the middle of the row above the ground
constexpr float kCameraDistance = 6.2f;    // metres in front of the row
constexpr float kCameraDrop = 0.16f;       // metres below the row's middle: the row sits a little above the screen's
constexpr float kFieldOfView = 50;         // degrees, vertical
constexpr float kNarrowestAspect = 4.0f / 3.0f;  // the camera must reach every tile from here up (a 4:3 screen)
constexpr float kEdgeMargin = 0.35f;       // metres of board kept in view past the last tile
const Color kTile{0.2f, 0.32f, 0.55f, 1};
const Color kBrokenTile{0.38f, 0.16f, 0.16f, 1};
const Color kGold{1.0f, 0.8f, 0.2f, 1};

std::shared_ptr<engine::AnimatorController> markerPulse() {
    auto clip = std::make_shared<engine::AnimationClip>("MarkerPulse");
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"}) {
        clip->addLinear("", axis, {{0.0f, 1.0f}, {0.5f, 1.12f}, {1.0f, 1.0f}});
    }
    auto controller = std::make_shared<engine::AnimatorController>("TileMarker");
    controller->addState("pulse", clip, {1, true});
    return controller;
}

GameObject* marker(const char* name, GameObject* arrows, const std::shared_ptr<engine::AnimatorController>& pulse) {
    GameObject* o = GameObject::create(name, &arrows->transform());
    auto* animator = o->addComponent<engine::Animator>(pulse);
    animator->setEnabled(false); // the menu turns it on for the selected tile
    o->setActive(false);
    return o;
}

void addMarkers(GameObject* tile, const std::shared_ptr<engine::AnimatorController>& pulse) {
    GameObject* arrows = GameObject::create("arow", &tile->transform());
    GameObject* next = marker("NextMarker", arrows, pulse);
    solid("Bar", next, Shape::Box, {0.2f, 0.85f, 0.35f, 1}, {0, -0.55f, -0.02f}, {kTileSize, 0.09f, 0.14f});
    GameObject* done = marker("DoneMarker", arrows, pulse);
    GameObject* badge = solid("Badge", done, Shape::Cylinder, {0.25f, 0.75f, 1.0f, 1}, {0.36f, 0.36f, -0.1f}, {0.2f, 0.04f, 0.2f});
    badge->transform().setLocalEulerAngles({90, 0, 0});
    GameObject* selected = marker("SelectedMarker", arrows, pulse);
    solid("Frame", selected, Shape::Box, ui::kAccent, {0, 0, 0.05f}, {kTileSize + 0.16f, kTileSize + 0.16f, 0.08f});
    GameObject* spin = solid("Spin", selected, Shape::Box, kGold, {0, 0.66f, -0.05f}, {0.16f, 0.16f, 0.16f});
    spin->transform().setLocalEulerAngles({45, 0, 45});
    spin->addComponent<Rotate>();
}

void addStars(GameObject* tile) {
    GameObject* stars = GameObject::create("stars", &tile->transform());
    for (int i = 0; i < 3; ++i) {
        GameObject* star = solid("Star" + std::to_string(i), stars, Shape::Box, kGold,
                                 {0.24f * float(i - 1), -0.3f, -0.09f}, {0.12f, 0.12f, 0.04f});
        star->transform().setLocalEulerAngles({0, 0, 45});
        star->setActive(false); // the menu shows the ones earned
    }
}

void addLock(GameObject* tile) {
    GameObject* lock = GameObject::create("phao", &tile->transform());
    // The cover wraps the whole tile: the tile stays there under it to take taps (a tap says why it is locked).
    solid("Cover", lock, Shape::Box, {0.12f, 0.13f, 0.17f, 1}, {0, 0, 0}, {kTileSize + 0.02f, kTileSize + 0.02f, 0.14f});
    // Low on the tile, clear of the number over its middle.
    solid("Body", lock, Shape::Box, {0.7f, 0.72f, 0.78f, 1}, {0, -0.28f, -0.11f}, {0.3f, 0.2f, 0.06f});
    GameObject* shackle = solid("Shackle", lock, Shape::Ring, {0.7f, 0.72f, 0.78f, 1}, {0, -0.17f, -0.11f}, {0.26f, 0.26f, 0.26f});
    shackle->transform().setLocalEulerAngles({90, 0, 0});
    lock->setActive(false); // shown on locked tiles only
}

PlayScript* addTile(GameObject* row, const RowLayout& layout, int index, bool available,
                    const std::shared_ptr<engine::AnimatorController>& pulse) {
    GameObject* tile = GameObject::create("Tile" + std::to_string(index + 1), &row->transform());
    tile->transform().setLocalPosition({layout.tileX(index), layout.tileY(index), 0});
    GameObject* pick = solid("Pick", tile, Shape::Box, available ? kTile : kBrokenTile, {0, 0, 0}, {kTileSize, kTileSize, 0.12f});
    pick->setTag("Level1");
    pick->addComponent<engine::BoxCollider>();
    addStars(tile);
    addMarkers(tile, pulse);
    addLock(tile);
    auto* script = tile->addComponent<PlayScript>();
    script->numberLevel = pick;
    script->available = available;
    return script;
}

// The number over each tile: a label on the screen that follows its tile while the camera pans.
void addLabel(PlayScript& tile, GameObject* labels, int level) {
    GameObject* o = ui::widget("Label" + std::to_string(level), labels, {0, 0}, {0, 0}, {110, 56});
    o->getComponent<engine::RectLayout>()->pivot = {0.5f, 0.5f};
    auto* follow = o->addComponent<WorldLabel>();
    follow->target = tile.gameObject();
    follow->offset = {0, 0.12f, -0.1f};
    tile.textLevel = ui::label(o, std::to_string(level), 40, TextAnchor::MiddleCenter, ui::kText);
    tile.textLevel->raycastTarget = false; // a tap goes through to the tile itself
    if (!tile.available) {
        ui::label(ui::widget("Unavailable", o, {0.5f, 0}, {0, -24}, {110, 26}), "unavailable", 18, TextAnchor::MiddleCenter,
                  ui::kText)->raycastTarget = false;
    }
    // Keys and controllers reach the tile through its number: Return picks it.
    o->addComponent<engine::Button>()->onClick.addCall(&tile, &PlayScript::Pick);
}

GameObject* levelBackdrop(MainMenu& m, const RowLayout& layout, GameObject* labels) {
    GameObject* backdrop = GameObject::create("LevelBackdrop");
    GameObject* camera = GameObject::create("LevelCamera", &backdrop->transform());
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    camera->transform().setPosition({0, kRowHeight - kCameraDrop, -kCameraDistance});
    camera->addComponent<CameraSelectLevel>()->travel = layout.cameraTravel;

    castsNoShadow(solid("Ground", backdrop, Shape::Box, {0.3f, 0.5f, 0.32f, 1}, {0, -0.25f, 20}, {200, 0.5f, 60}));
    const float boardWidth = float(layout.columns) * kColumnStep + 0.5f;
    const float boardHeight = float(layout.rows) * kRowStep + 0.5f;
    solid("Board", backdrop, Shape::Box, {0.36f, 0.25f, 0.16f, 1}, {0, kRowHeight, 0.2f}, {boardWidth, boardHeight, 0.12f});
    for (float x : {-0.42f * boardWidth, 0.42f * boardWidth}) {
        solid("Post", backdrop, Shape::Box, {0.3f, 0.2f, 0.12f, 1}, {x, 0.5f * (kRowHeight - 0.5f * boardHeight), 0.3f},
              {0.2f, kRowHeight - 0.5f * boardHeight + 0.2f, 0.2f});
    }
    for (int i = 0; i < 6; ++i) {
        const float x = -40.0f + 16.0f * float(i);
        castsNoShadow(solid("Hill", backdrop, Shape::Sphere, {0.25f, 0.42f, 0.3f, 1}, {x, -2, 45 + 4.0f * float(i % 2)}, {24, 12, 10}));
    }

    GameObject* levels = GameObject::create("Levels", &backdrop->transform());
    levels->transform().setLocalPosition({0, kRowHeight, 0});
    GameObject* row = GameObject::create("Row", &levels->transform());
    row->addComponent<LevelSelectControler>();
    const auto pulse = markerPulse();
    const int count = LevelLibrary::fileCount(LevelLibrary::shippedFolder());
    for (int i = 0; i < count; ++i) {
        const bool available = LevelLibrary::shipped(i + 1) != nullptr; // a file that does not read is logged there
        addLabel(*addTile(row, layout, i, available, pulse), labels, i + 1);
    }
    m.levels = levels;
    backdrop->setActive(false); // the garage shows first
    return backdrop;
}

void levelPanel(MainMenu& m, GameObject* canvas, GameObject** labels) {
    GameObject* panel = ui::fill("LevelSelectionPanel", canvas);
    m.LevelSelectionPanel = panel;
    *labels = ui::fill("TileLabels", panel);
    ui::label(ui::widget("Title", panel, {0.5f, 1}, {0, -kEdge}, {300, 56}), "LEVELS", 44,
              TextAnchor::MiddleCenter, ui::kAccent);
    dispatch("Back", panel, {0, 1}, {kEdge, -kUnderTopBar}, {170, 56}, "Back", &m, "LevelSelectionBack");
    engine::Button* unlock = ui::button("UnlockAllLevels", panel, {1, 1}, {-kEdge, -kUnderTopBar}, {300, 56},
                                        "Unlock all levels", 26);
    unlock->onClick.addCall(&m, &MainMenu::UnlockAllLevel);
    m.unlockAllLevel = unlock->gameObject();
    // On a plate of its own: the grass behind is bright.
    GameObject* hint = ui::widget("Hint", panel, {0.5f, 0}, {0, kAboveBanner + 96}, {640, 34});
    ui::backing(hint, ui::kPanel)->cornerRadius = 10;
    ui::label(hint, "Tap a level, or drag to look along the row", 22, TextAnchor::MiddleCenter, ui::kSubtle);
    dispatch("levelPrev", panel, {0.5f, 0}, {-250, kAboveBanner}, {110, 84}, "<", &m, "levelPrev", 52);
    engine::Button* start = ui::button("Start", panel, {0.5f, 0}, {0, kAboveBanner}, {300, 84}, "START", 44);
    start->gameObject()->getComponent<engine::UiImage>()->color = kGood;
    start->onClick.addCall(&m, static_cast<void (MainMenu::*)()>(&MainMenu::LoadLevel));
    dispatch("levelNext", panel, {0.5f, 0}, {250, kAboveBanner}, {110, 84}, ">", &m, "levelNext", 52);
    // Beside Back, on the row of Back and "Unlock all levels" (the tiles take the middle of the
    // screen); shown only while the selected level has a kept ride.
    auto* kept = panel->addComponent<KeptRideButtons>();
    kept->menu = &m;
    engine::Button* watch = ui::button("WatchBestRide", panel, {0, 1}, {kEdge + 180, -kUnderTopBar}, {200, 56},
                                       "Watch best ride", 24);
    watch->onClick.addCall(kept, &KeptRideButtons::Watch);
    kept->watchButton = watch->gameObject();
    engine::Button* exported = ui::button("ExportBestRide", panel, {0, 1}, {kEdge + 390, -kUnderTopBar}, {200, 56},
                                          "Export best ride", 24);
    exported->onClick.addCall(kept, &KeptRideButtons::Export);
    kept->exportButton = exported->gameObject();
    focus(panel, start, nullptr, canvas->findChild("TopBar")); // MainMenu answers the back key
    panel->setActive(false);
}
} // namespace

RowLayout RowLayout::of(int count) {
    RowLayout layout;
    layout.columns = std::max(1, count <= kOneRowAtMost ? count : (count + 1) / 2);
    layout.rows = std::max(1, (count + layout.columns - 1) / layout.columns);
    const float halfView = kCameraDistance * std::tan(0.5f * kFieldOfView * 3.14159265f / 180) * kNarrowestAspect;
    const float halfRow = 0.5f * float(layout.columns - 1) * kColumnStep + 0.5f * kTileSize + kEdgeMargin;
    layout.cameraTravel = std::max(0.8f, halfRow - halfView);
    return layout;
}

float RowLayout::tileX(int index) const {
    const int column = index % columns;
    return (float(column) - 0.5f * float(columns - 1)) * kColumnStep;
}

float RowLayout::tileY(int index) const {
    const int row = index / columns;
    return (0.5f * float(rows - 1) - float(row)) * kRowStep;
}

void buildLevelRow(MainMenu& m, GameObject* canvas) {
    GameObject* labels = nullptr;
    levelPanel(m, canvas, &labels);
    m.levelselectionenviornement = levelBackdrop(m, RowLayout::of(LevelLibrary::fileCount(LevelLibrary::shippedFolder())), labels);
}

} // namespace content::menu
