/*
 * Builds the menu scene's objects in one pass: fog, light and sky first, then the MainMenu
 * component, its two audio sources, and the canvas with its screens. The one MainMenu component is
 * handed to the sound, overlay, panel, garage and level row builders, so it has to exist before
 * them. The overlays are made before the main panels because buildMainPanels takes them as an
 * argument, and their place in the canvas is put right at the end.
 */
#include "content/scenes/MenuScene.h"

#include "content/scenes/MenuGarage.h"
#include "content/scenes/MenuLevelRow.h"
#include "content/scenes/MenuPanels.h"
#include "content/scenes/MenuParts.h"
#include "content/scenes/UiParts.h"
#include "game/menu/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace content {

using engine::GameObject;

namespace {
void addLightAndSky() {
    engine::RenderSettings::reset();
    const engine::SkySettings sky = engine::RenderSettings::sunsetSky();
    engine::RenderSettings::setSky(sky);
    // The fog takes the sky's horizon colour, so far objects fade into the sky instead of ending
    // at a visible edge.
    engine::RenderSettings::setFog({engine::FogMode::Linear, sky.horizon, 40, 220});
    engine::RenderSettings::setAmbientLight({0.45f, 0.45f, 0.5f, 1});
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setRotation(engine::Quaternion::lookRotation(engine::Vector3(-0.35f, -0.8f, 0.5f)));
    auto* light = sun->addComponent<engine::Light>();
    light->color = {1.0f, 0.9f, 0.78f, 1};
    light->shadowStrength = 0.5f;
}

void addSounds(MainMenu& m) {
    GameObject* audio = GameObject::create("Audio", &m.transform());
    auto* music = GameObject::create("mainmenumusic", &audio->transform())->addComponent<engine::AudioSource>();
    music->setClip(engine::SoundBank::clip("MenuMusic"));
    music->setLoop(true);
    music->setIgnoreListenerPause(true); // the sound switch silences the menu's sounds, the music switch the music
    m.mainmenumusic = music; // the menu starts it on its first frame when music is on
    auto* click = GameObject::create("buttonsounds", &audio->transform())->addComponent<engine::AudioSource>();
    click->setClip(engine::SoundBank::clip("ButtonClick"));
    // Without this the click could sound once as the scene opens, before a button is pressed.
    click->setPlayOnAwake(false);
    m.buttonsounds = click;
}
} // namespace

void buildMenuScene(engine::Scene&) {
    menu::beginBuild();
    addLightAndSky();
    auto* m = GameObject::create("MainMenu")->addComponent<MainMenu>();
    addSounds(*m);
    GameObject* canvas = ui::canvas("Canvas");
    GameObject* overlays = menu::buildOverlays(*m, canvas);
    menu::buildMainPanels(*m, canvas, overlays);
    menu::buildGarage(*m, canvas);
    menu::buildLevelRow(*m, canvas);
    // Has to stay after the last builder that adds to the canvas: with five children the overlays
    // move to index 4, and a screen added later would cover them.
    overlays->transform().setSiblingIndex(static_cast<int>(canvas->childCount()) - 1); // drawn over every screen
}

} // namespace content
