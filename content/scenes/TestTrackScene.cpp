/*
 * Assembles the ride scene from parts built elsewhere and adds the camera and the on-screen
 * display itself. Control runs once, top to bottom, in buildTestTrackScene(): looks, scenery and
 * its colliders, the bike, then the camera and display that need the bike's rider. The rider
 * pointer is the link between the parts, since the camera follows its object, the display reads it
 * and the finish line receives both rider and display.
 */
#include "content/scenes/TestTrackScene.h"

#include "content/scenes/TestTrackBike.h"
#include "content/scenes/TestTrackColliders.h"
#include "content/scenes/TestTrackHud.h"
#include "content/scenes/TestTrackLayout.h"
#include "content/scenes/TestTrackRider.h"
#include "content/scenes/TestTrackScenery.h"
#include "platform/core/GameObject.h"
#include "platform/kit/FollowCamera.h"
#include "platform/render/Camera.h"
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
constexpr engine::Color kHudColour{1, 1, 1, 1};
constexpr engine::Color kAccent{1.0f, 0.55f, 0.1f, 1};
constexpr engine::Color kBannerBack{0.05f, 0.06f, 0.1f, 0.8f};
const Vector3 kCameraOffset{0, 2.4f, -12};     // metres: beside the track, a little above
// At 12 m away, 7 degrees down drops the line of sight by about 1.5 m, so from 2.4 m up the view
// centres roughly 0.9 m above the followed point.
constexpr float kCameraPitch = 7;              // degrees down: a side view that shows the road
constexpr float kCameraDamping = 0.15f;        // seconds
constexpr float kLookAheadSeconds = 0.4f;     // of the bike's velocity, so more of the road ahead shows
constexpr float kLookAheadMetres = 9;

void addCamera(GameObject& bike) {
    GameObject* o = GameObject::create("Main Camera");
    o->setTag("MainCamera");
    auto* camera = o->addComponent<engine::Camera>();
    camera->fieldOfView = 50;
    // Metres. The linear fog set in TestTrackScenery::setLooks() is full at 320, so pieces fade
    // out well before this plane could cut them off.
    camera->farClipPlane = 600;
    o->transform().setRotation(engine::Quaternion::euler(kCameraPitch, 0, 0));
    auto* follow = o->addComponent<engine::FollowCamera>();
    follow->setLookAt(false);  // a steady side view: turning to the bike would swing the road around
    follow->setOffset(kCameraOffset);
    follow->setPositionDamping(kCameraDamping);
    follow->setLookAhead(kLookAheadSeconds, kLookAheadMetres, 0.5f);
    follow->setTarget(&bike);
}

// The anchor doubles as the pivot, so a position is measured from the matching corner of the
// parent. "Time" has anchor {1, 1} and position {-32, -24}: its top right corner lies 32 units
// left of the canvas's right edge and 24 below the top.
GameObject* widget(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* rect = o->addComponent<engine::RectLayout>();
    rect->setAnchors(anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

engine::Text* label(GameObject* o, const char* text, int size, engine::TextAnchor alignment, Color colour) {
    auto* t = o->addComponent<engine::Text>(text);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = colour;
    t->outline = true;
    t->outlineDistance = {2, -2};
    return t;
}

TestTrackHud* addHud(TestTrackRider* rider) {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>()->referenceResolution = {1280, 720};
    auto* hud = canvas->addComponent<TestTrackHud>();
    hud->rider = rider;
    hud->speedText = label(widget("Speed", canvas, {0, 1}, {32, -24}, {400, 60}), "0.0 km/h", 44,
                           engine::TextAnchor::UpperLeft, kHudColour);
    hud->timeText = label(widget("Time", canvas, {1, 1}, {-32, -24}, {300, 60}), "00:00", 44,
                          engine::TextAnchor::UpperRight, kHudColour);
    label(widget("Help", canvas, {0.5f, 0}, {0, 16}, {1240, 36}),
          "Up/W throttle   Down/S brake   Left/Right lean   Space hop   Return restart   Esc menu", 20,
          engine::TextAnchor::LowerCenter, {0.9f, 0.92f, 0.95f, 1});
    // Centred 80 units above the middle and 120 high, so it covers 20 to 140 units above the
    // centre.
    GameObject* banner = widget("FinishBanner", canvas, {0.5f, 0.5f}, {0, 80}, {720, 120});
    banner->addComponent<engine::UiImage>()->color = kBannerBack;
    GameObject* line = widget("Text", banner, {0.5f, 0.5f}, {0, 0}, {720, 120});
    hud->finishText = label(line, "", 56, engine::TextAnchor::MiddleCenter, kAccent);
    hud->finishBanner = banner;
    // Hidden last, once the display holds both the banner and its still empty text, so either can
    // be reached while nothing shows.
    banner->setActive(false);
    return hud;
}

} // namespace

// The order matters: setLooks() resets the render settings before anything is drawn with them,
// build() creates the objects that addSolids() works on, and the rider must exist before the
// camera, the display and the finish line take it.
void buildTestTrackScene(engine::Scene&) {
    TestTrackScenery::setLooks();
    TestTrackColliders::addSolids(TestTrackScenery::build());
    TestTrackRider* rider = TestTrackBike::build({TestTrackLayout::kStartX, 0, 0});
    addCamera(*rider->gameObject());
    TestTrackColliders::addFinishLine(rider, addHud(rider));
}

} // namespace content
