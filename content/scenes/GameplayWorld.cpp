#include "content/scenes/GameplayWorld.h"

#include "content/levels/LevelData.h"
#include "content/scenes/SceneList.h"
#include "platform/core/GameObject.h"
#include "game/play/CameraRotateSwitcher.h"
#include "platform/kit/CameraShake.h"
#include "platform/kit/FollowCamera.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Water.h"

#include <algorithm>
#include <string>

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kWaterMargin = 300;   // metres of water past each end of the level
constexpr float kWaterDepth = 400;    // metres across (z)
constexpr float kWaterFarSide = 120;  // metres the water's centre lies behind the track, away from the camera
constexpr float kFogStart = 70, kFogEnd = 360; // metres

// A side view a little above the bike: the track runs across the screen.
const Vector3 kCameraOffset{0, 2.6f, -13};  // metres from the bike
constexpr float kCameraPitch = 6;           // degrees down
constexpr float kFieldOfView = 52;          // degrees, vertical
constexpr float kCameraDamping = 0.12f;     // seconds
constexpr float kLookAheadSeconds = 0.35f;  // of the bike's velocity
constexpr float kLookAheadMetres = 5;       // keeps the bike inside the middle of the screen
constexpr float kLookAheadDamping = 0.6f;   // seconds: a heading reversal swings the view over gently
// In the air the camera backs off so the landing shows: 12 % more distance per metre of height, at most 60 %.
constexpr float kPullPerMetre = 0.12f;
constexpr float kPullMax = 0.6f;
constexpr float kRestHeight = 1.2f;         // metres: the bike's origin above the track when it rides
constexpr float kPullDamping = 0.5f;        // seconds
constexpr float kOrbitPitch = 20;          // degrees down: from the riding camera's height the bike sits mid-screen
constexpr float kClearance = 0.4f;          // metres kept in front of any solid between bike and camera
// What the camera looks down onto and keeps clear of: everything but the bike, the rider and triggers.
constexpr uint32_t kSolidLayers = ~((1u << kMotorcycleLayer) | (1u << kRagdollLayer) | (1u << 2));

float levelStart(const LevelData& level) { return level.track.front().points.front().x; }
float levelEnd(const LevelData& level) {
    float end = level.track.front().points.back().x;
    for (const TrackProfile& piece : level.track) end = std::max(end, piece.points.back().x);
    return end;
}

GameObject* water(const char* name, engine::WaterLook look, const LevelData* level) {
    GameObject* o = GameObject::create(name);
    auto* surface = o->addComponent<engine::Water>();
    surface->look = look;
    surface->depth = kWaterDepth;
    if (level) {
        const float from = levelStart(*level) - kWaterMargin, to = levelEnd(*level) + kWaterMargin;
        surface->width = to - from;
        o->transform().setPosition({(from + to) * 0.5f, level->waterHeight, kWaterFarSide});
    } else {
        surface->width = 2 * kWaterMargin;
        o->transform().setPosition({0, -20, kWaterFarSide});
    }
    return o;
}

GameObject* ridingCamera() {
    GameObject* o = GameObject::create("Main Camera");
    o->setTag("MainCamera");
    auto* cam = o->addComponent<engine::Camera>();
    cam->fieldOfView = kFieldOfView;
    cam->farClipPlane = 700;
    o->transform().setRotation(engine::Quaternion::euler(kCameraPitch, 0, 0));
    auto* follow = o->addComponent<engine::FollowCamera>();
    follow->setLookAt(false); // a steady side view; turning to the bike would swing the whole track around
    follow->setOffset(kCameraOffset);
    follow->setPositionDamping(kCameraDamping);
    follow->setLookAhead(kLookAheadSeconds, kLookAheadMetres, kLookAheadDamping);
    follow->setAirPullBack(kPullPerMetre, kPullMax, kRestHeight, kSolidLayers, kPullDamping);
    follow->setClearance(kSolidLayers, kClearance);
    o->addComponent<engine::CameraShake>(); // hard hits, spinning obstacles and falling stones shake the view
    return o;
}

// After the finish or a crash the view swaps to a camera circling the bike.
void addOrbit(GameObject& riding) {
    GameObject* around = GameObject::create("aroundCamera");
    auto* cam = around->addComponent<engine::Camera>();
    cam->fieldOfView = kFieldOfView;
    cam->farClipPlane = 700;
    around->setActive(false);
    auto* orbit = riding.addComponent<CameraRotateSwitcher>();
    orbit->backCamera = riding.getComponent<engine::Camera>();
    orbit->aroundCamera = cam;
    orbit->y = kOrbitPitch;
}

// The sun's colour, strength and the ambient light that go with a sky; a level may set its own.
struct SkyLight {
    engine::Color sun;
    float intensity;
    engine::Color ambient;
    Vector3 direction; // where the light travels
    float fogStart, fogEnd; // metres
};

SkyLight lightFor(const std::string& sky) {
    // From behind the camera's side and high up, so the bike's shadow falls on the track.
    const Vector3 high{0.35f, -1.0f, 0.45f}, low{0.6f, -0.45f, 0.65f};
    if (sky == "sunset") return {{1, 0.72f, 0.5f, 1}, 1.05f, {0.5f, 0.4f, 0.42f, 1}, low, kFogStart, kFogEnd};
    if (sky == "dawn") return {{1, 0.82f, 0.75f, 1}, 0.95f, {0.46f, 0.42f, 0.5f, 1}, low, kFogStart, kFogEnd};
    if (sky == "night") return {{0.55f, 0.65f, 0.95f, 1}, 0.55f, {0.2f, 0.23f, 0.34f, 1}, high, 50, 300};
    if (sky == "overcast") return {{0.9f, 0.92f, 0.95f, 1}, 0.75f, {0.5f, 0.52f, 0.56f, 1}, high, 45, 280};
    if (sky == "sunny") return {{1, 0.97f, 0.9f, 1}, 1.2f, {0.44f, 0.46f, 0.52f, 1}, high, kFogStart, kFogEnd};
    return {engine::Color::white(), 1.1f, {0.42f, 0.45f, 0.52f, 1}, high, kFogStart, kFogEnd};
}

void sun(const SkyLight& l) {
    GameObject* o = GameObject::create("Sun");
    o->transform().setRotation(engine::Quaternion::lookRotation(l.direction));
    auto* light = o->addComponent<engine::Light>();
    light->color = l.sun;
    light->intensity = l.intensity;
    light->shadowStrength = 0.6f;
}

SkyLight levelLight(const LevelData* level) {
    SkyLight l = lightFor(level ? level->sky : "day");
    if (!level) return l;
    const LevelAtmosphere& a = level->atmosphere;
    l.sun = a.sun.value_or(l.sun);
    l.intensity = a.intensity.value_or(l.intensity);
    l.ambient = a.ambient.value_or(l.ambient);
    l.fogStart = a.fogStart.value_or(l.fogStart);
    l.fogEnd = a.fogEnd.value_or(l.fogEnd);
    return l;
}
} // namespace

engine::SkySettings GameplayWorld::skyNamed(const std::string& name) {
    if (name == "sunset") return engine::RenderSettings::sunsetSky();
    if (name == "night") return engine::RenderSettings::nightSky();
    engine::SkySettings sky = engine::RenderSettings::daySky();
    if (name == "sunny") sky.kind = engine::SkyKind::Sunny;
    if (name == "overcast") {
        sky.top = {0.52f, 0.56f, 0.62f, 1};
        sky.horizon = {0.78f, 0.8f, 0.82f, 1};
        sky.bottom = {0.4f, 0.41f, 0.43f, 1};
    }
    if (name == "dawn") {
        sky.kind = engine::SkyKind::Sunny;
        sky.top = {0.36f, 0.42f, 0.7f, 1};
        sky.horizon = {0.96f, 0.74f, 0.7f, 1};
        sky.bottom = {0.38f, 0.32f, 0.36f, 1};
        sky.sunSize = 0.04f;
    }
    return sky;
}

engine::SkySettings GameplayWorld::everyThirdLevelSky() { return engine::RenderSettings::sunsetSky(); }

GameplayWorld GameplayWorld::build(const LevelData* level) {
    engine::RenderSettings::reset();
    const engine::SkySettings sky = skyNamed(level ? level->sky : "day");
    engine::RenderSettings::setSky(sky);
    const SkyLight light = levelLight(level);
    engine::RenderSettings::setFog({engine::FogMode::Linear, sky.horizon, light.fogStart, light.fogEnd});
    engine::RenderSettings::setAmbientLight(light.ambient);
    sun(light);
    GameplayWorld out;
    out.hdWater = water("hdWater", engine::WaterLook::Detailed, level);
    out.simpleWater = water("nonHDWater", engine::WaterLook::Simple, level);
    out.hdWater->setActive(false); // the level play controller picks one from the stored choice each frame
    out.camera = ridingCamera();
    addOrbit(*out.camera);
    return out;
}

} // namespace content
