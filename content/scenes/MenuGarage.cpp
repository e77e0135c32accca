#include "content/scenes/MenuGarage.h"

#include "content/bikes/BikeBuilder.h"
#include "content/bikes/BikeLibrary.h"
#include "content/scenes/MenuParts.h"
#include "game/bike/BikeAudio.h"
#include "game/bike/BikeController.h"
#include "game/bike/BikeRotationScript.h"
#include "game/bike/RideSounds.h"
#include "game/menu/GiftControler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/WorldLabel.h"
#include "game/play/GarageCamera.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Water.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace content::menu {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTurntableRadius = 1.7f;   // metres
constexpr float kTurntableTop = 0.12f;     // metres above the floor
constexpr float kBikeYaw = 70;             // degrees: the turntable starts on a three-quarter view
constexpr float kCameraSwipe = 60;         // InspectCamera's swipe sensitivity (its own default swings it 4x as far)
constexpr float kTurntableSpin = 0.6f;     // degrees per frame of turn added a second: about 18 degrees a second
const Vector3 kGarageCamera{0, 1.45f, -5.2f}; // metres
constexpr float kGarageCameraPitch = 9;    // degrees down onto the bike
constexpr float kGarageFieldOfView = 42;   // degrees, vertical
const Vector3 kGiftPlace{2.3f, 5.5f, 1.8f}; // metres: it drops from over the top of the view onto the floor
constexpr Vector2 kSideBox{300, 220};      // canvas units, the details and price boxes
constexpr Vector2 kBrowseButton{88, 120};

// The model without what makes it ride: the controller stays off, the body does not fall,
// the wheel colliders do not probe the turntable, and the engine is not started (the menu's
// music is what the garage plays).
void stillModel(BikeController& bike) {
    bike.setEnabled(false);
    GameObject& root = *bike.gameObject();
    if (auto* body = root.getComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    for (auto* wheel : root.getComponentsInChildren<engine::WheelCollider>()) wheel->setEnabled(false);
    if (auto* engineSound = root.getComponent<BikeAudio>()) engineSound->setEnabled(false);
    if (auto* rideSounds = root.getComponent<RideSounds>()) rideSounds->setEnabled(false);
    if (auto* synth = root.getComponent<engine::EngineSoundSynth>()) synth->setEnabled(false);
    for (auto* source : root.getComponentsInChildren<engine::AudioSource>()) source->setEnabled(false);
}

// The wheels are drawn resting on their springs: lift the model so they touch the turntable.
float standingHeight(const BikeTuning& t) { return kTurntableTop + BikeBuilder::rideHeight(t); }

// The garage holds a place per bike file, as the gameplay scene's container does, so indices agree.
int bikeFileCount() {
    int count = 0;
    while (count < BikeData::kModels && std::filesystem::exists(BikeLibrary::fileOf(BikeLibrary::shippedFolder(), count))) {
        ++count;
    }
    return count;
}

void addBikes(MainMenu& m, GameObject* turntable) {
    GameObject* models = GameObject::create("Bikes", &turntable->transform());
    for (int i = 0; i < bikeFileCount(); ++i) {
        const BikeData* read = BikeLibrary::shipped(i);
        if (!read) { // refused (logged by the library): an empty place keeps the bikes after it on their indices
            GameObject* empty = GameObject::create("Bike" + std::to_string(i), &models->transform());
            empty->setActive(false);
            m.bikemodels.push_back(empty);
            continue;
        }
        const BikeData& data = *read;
        BikeController* bike = BikeBuilder::build(data, models);
        stillModel(*bike);
        bike->transform().setLocalPosition({0, standingHeight(data.tuning), 0});
        bike->gameObject()->setActive(false); // the garage shows the one on view
        m.bikemodels.push_back(bike->gameObject());
    }
}

std::shared_ptr<engine::AnimatorController> giftAnimations() {
    auto controller = std::make_shared<engine::AnimatorController>("GiftBox");
    auto lid = [](const char* name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->addLinear("Lid", "localEulerAngles.x", {{0.0f, from}, {0.35f, to}});
        return clip;
    };
    controller->addState("idle");
    controller->addState("open", lid("GiftOpen", 0, -115));
    controller->addState("close", lid("GiftClose", -115, 0));
    return controller;
}

GiftControler* addGiftBox(GameObject* backdrop) {
    GameObject* box = solid("GiftBox", backdrop, Shape::Box, {0.85f, 0.15f, 0.2f, 1}, kGiftPlace, {0.55f, 0.45f, 0.55f});
    box->setTag("GiftButton");
    box->addComponent<engine::BoxCollider>();
    solid("Ribbon", box, Shape::Box, {1, 0.85f, 0.3f, 1}, {0, 0, 0}, {0.22f, 1.02f, 1.02f});
    GameObject* lid = GameObject::create("Lid", &box->transform());
    lid->transform().setLocalPosition({0, 0.5f, 0.5f}); // hinged at the back top edge
    solid("Top", lid, Shape::Box, {0.95f, 0.2f, 0.25f, 1}, {0, 0.08f, -0.5f}, {1.08f, 0.18f, 1.08f});
    GameObject* effect = GameObject::create("OpenEffect", &box->transform());
    effect->transform().setLocalPosition({0, 0.6f, 0});
    effect->transform().setLocalEulerAngles({-90, 0, 0});
    engine::ParticleSettings burst = engine::ParticleSettings::preset(engine::ParticlePreset::Confetti);
    burst.playOnAwake = false;
    burst.looping = false;
    burst.duration = 0.3f;  // seconds: a puff as it lands or opens, not a shower
    burst.lifetimeMax = std::min(burst.lifetimeMax, 1.4f);
    burst.lifetimeMin = std::min(burst.lifetimeMin, burst.lifetimeMax);
    burst.gravity = std::max(burst.gravity, 3.0f); // metres per second squared: it falls back onto the box
    // Metres per second: a puff about the box, kept below the buttons over it (at full speed it rose
    // past the top of a 4:3 screen, under "Unlock all bikes").
    burst.speedMin = 1.2f;
    burst.speedMax = 2.4f;
    auto* sparks = effect->addComponent<engine::ParticleSystem>(burst);
    auto* gift = box->addComponent<GiftControler>();
    gift->anim = box->addComponent<engine::Animator>(giftAnimations());
    gift->effOpen = sparks;
    return gift;
}

GameObject* water(const char* name, GameObject* parent, engine::WaterLook look) {
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* surface = o->addComponent<engine::Water>();
    surface->look = look;
    surface->width = 400;
    surface->depth = 300;
    o->transform().setPosition({0, -0.6f, 160});
    return o;
}

GameObject* garageBackdrop(MainMenu& m, GiftControler** gift) {
    GameObject* backdrop = GameObject::create("GarageBackdrop");
    GameObject* camera = GameObject::create("GarageCamera", &backdrop->transform());
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>()->fieldOfView = kGarageFieldOfView;
    // Home is the main menu's view; the garage brings the camera closer, to kGarageCamera.
    camera->transform().setPositionAndRotation(kGarageCamera - InspectCamera::kGarageOffset,
                                               engine::Quaternion::euler(kGarageCameraPitch, 0, 0));
    // Its swipe leans the camera a little while the drag turns the bike (the turntable's view below):
    // at this gain a steady drag swings it about a fifth of a degree a frame per unit of "Mouse X".
    camera->addComponent<InspectCamera>()->xSpeed = kCameraSwipe;

    GameObject* floor =
        castsNoShadow(solid("Floor", backdrop, Shape::Box, {0.3f, 0.32f, 0.36f, 1}, {0, -0.25f, 4}, {16, 0.5f, 16}));
    floor->addComponent<engine::BoxCollider>(); // the gift box lands on it
    castsNoShadow(solid("BackWall", backdrop, Shape::Box, {0.2f, 0.22f, 0.28f, 1}, {0, 2.2f, 9}, {16, 5, 0.4f}));
    GameObject* turntable = GameObject::create("Turntable", &backdrop->transform());
    turntable->transform().setLocalEulerAngles({0, kBikeYaw, 0});
    // A drag (mouse, finger) or the right stick turns the bike on view; left alone it spins slowly.
    auto* view = turntable->addComponent<BikeRotationScript>();
    view->target = backdrop;
    view->autoRotateOn = true;
    view->autoRotateSpeed = kTurntableSpin;
    view->yMinLimit = view->yMaxLimit = 0; // the turntable only turns about the vertical
    solid("Plate", turntable, Shape::Cylinder, {0.55f, 0.58f, 0.64f, 1}, {0, kTurntableTop * 0.5f, 0},
          {2 * kTurntableRadius, kTurntableTop, 2 * kTurntableRadius});
    solid("Rim", turntable, Shape::Cylinder, {1.0f, 0.62f, 0.18f, 1}, {0, kTurntableTop * 0.5f - 0.01f, 0},
          {2 * kTurntableRadius + 0.12f, kTurntableTop * 0.8f, 2 * kTurntableRadius + 0.12f});
    addBikes(m, turntable);
    *gift = addGiftBox(backdrop);
    m.hdWater = water("hdWater", backdrop, engine::WaterLook::Detailed);
    m.nonHDWater = water("nonHDWater", backdrop, engine::WaterLook::Simple);
    return backdrop;
}

std::string stat(const char* what, float value, const char* unit) {
    return std::string(what) + "  " + std::to_string(static_cast<int>(value + 0.5f)) + " " + unit;
}

// The bike's name from its file, as a caption ("Trail bike"); its number when it has none.
std::string caption(const BikeData* data, size_t index) {
    if (!data || data->title.empty()) return "Bike " + std::to_string(index + 1);
    std::string title = data->title;
    title.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(title.front())));
    return title;
}

void addDetails(MainMenu& m, GameObject* panel) {
    GameObject* details = ui::widget("Details", panel, {0, 0}, {kEdge, kAboveBanner}, kSideBox);
    for (size_t i = 0; i < m.bikemodels.size(); ++i) {
        const BikeData* data = BikeLibrary::shipped(static_cast<int>(i));
        GameObject* card = ui::fill("Detail" + std::to_string(i), details);
        ui::backing(card, ui::kPanel);
        ui::label(ui::widget("Name", card, {0.5f, 1}, {0, -14}, {270, 44}), caption(data, i), 34, TextAnchor::MiddleLeft,
                  ui::kAccent);
        if (!data) {
            ui::label(ui::widget("Line0", card, {0.5f, 1}, {0, -66}, {270, 36}), "Its file did not load", 24,
                      TextAnchor::MiddleLeft, ui::kSubtle);
            continue;
        }
        const BikeTuning& t = data->tuning;
        const std::string lines[] = {
            stat("Power", t.EngineTorque * 20, "N m"), // the controller's drive scale
            stat("Weight", t.mass, "kg"),
            stat("Air lean", t.inAirRotationSpeed * 2, "N m"), // factor x 100 x the 0.02 s step
        };
        for (size_t l = 0; l < 3; ++l) {
            ui::label(ui::widget("Line" + std::to_string(l), card, {0.5f, 1}, {0, -66 - 42 * float(l)}, {270, 36}),
                      lines[l], 24, TextAnchor::MiddleLeft, ui::kSubtle);
        }
    }
    m.imgdetail = details;
}

void addPrices(MainMenu& m, GameObject* panel) {
    GameObject* prices = ui::widget("Prices", panel, {1, 0}, {-kEdge, kAboveBanner}, kSideBox);
    for (size_t i = 0; i < m.bikemodels.size(); ++i) {
        GameObject* group = ui::fill("Price" + std::to_string(i), prices);
        ui::backing(group, ui::kPanel);
        ui::backing(ui::widget("Coin", group, {0.5f, 1}, {-112, -18}, {34, 34}), ui::kAccent, true);
        m.Pricecoinstxt.push_back(ui::label(ui::widget("Price", group, {0.5f, 1}, {24, -12}, {224, 46}), "0", 36,
                                            TextAnchor::MiddleLeft, ui::kAccent));
        dispatch("Buy", group, {0.5f, 0}, {0, 76}, {270, 56}, "Buy", &m, "buy");
        ui::button("Try", group, {0.5f, 0}, {0, 12}, {270, 52}, "Try with a video", 24)
            ->onClick.addCall(&m, &MainMenu::WatchVideoUnlockBike);
    }
    m.pricedetail = prices;
}

// Keys reach the gift box through a button without a look of its own that rides over the box
// (the focus ring shows around it); pointers pass through it to the box itself.
void giftButton(GameObject* panel, GiftControler* gift) {
    // A little smaller than the box and a little above its middle: on a 4:3 screen the box lies
    // just over the price card, and a full-size ring crossed the price.
    GameObject* o = ui::widget("Gift", panel, {0, 0}, {0, 0}, {90, 90});
    o->getComponent<engine::RectLayout>()->pivot = {0.5f, 0.5f};
    auto* follow = o->addComponent<WorldLabel>();
    follow->target = gift->gameObject();
    follow->offset = {0, 0.06f, 0}; // metres
    auto* look = o->addComponent<engine::UiImage>();
    look->color = {0, 0, 0, 0};
    look->raycastTarget = false;
    o->addComponent<engine::Button>()->onClick.addCall(gift, &GiftControler::OpenGift);
    gift->keyButton = o;
    o->setActive(false); // until the box lies on the floor
}

void garagePanel(MainMenu& m, GameObject* canvas, GiftControler* gift) {
    GameObject* panel = ui::fill("GaragePanel", canvas);
    m.garragePanel = panel;
    // Children 1 and 2 are the browse buttons: they rest for a moment after each browse.
    ui::label(ui::widget("Title", panel, {0.5f, 1}, {0, -kEdge}, {300, 56}), "GARAGE", 44, TextAnchor::MiddleCenter,
              ui::kAccent);
    dispatch("Next", panel, {1, 0.5f}, {-kEdge, 40}, kBrowseButton, ">", &m, "Next", 56);
    dispatch("Prev", panel, {0, 0.5f}, {kEdge, 40}, kBrowseButton, "<", &m, "Prev", 56);
    addDetails(m, panel);
    addPrices(m, panel);
    engine::Button* ride = dispatch("RideButton", panel, {0.5f, 0}, {0, kAboveBanner}, {260, 84}, "RIDE", &m, "select", 44);
    ride->gameObject()->getComponent<engine::UiImage>()->color = kGood;
    m.Ridebtn = ride->gameObject();
    dispatch("Back", panel, {0, 1}, {kEdge, -kUnderTopBar}, {170, 56}, "Back", &m, "GarrageBack");
    ui::button("UnlockAll", panel, {1, 1}, {-kEdge, -kUnderTopBar}, {300, 56}, "Unlock all bikes", 26)
        ->onClick.addCall(&m, &MainMenu::unlockAllBikes);
    giftButton(panel, gift);
    // Ride first (on a bike not owned the top-left button); MainMenu answers the back key.
    focus(panel, ride, nullptr, canvas->findChild("TopBar"));
}
} // namespace

void buildGarage(MainMenu& m, GameObject* canvas) {
    GiftControler* gift = nullptr;
    m.mainMenuEnviornment = garageBackdrop(m, &gift);
    garagePanel(m, canvas, gift);
}

} // namespace content::menu
