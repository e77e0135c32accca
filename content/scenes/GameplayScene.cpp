#include "content/scenes/GameplayScene.h"

#include "content/bikes/BikeLibrary.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/GameplayPanels.h"
#include "content/scenes/GameplayWorld.h"
#include "content/scenes/UiParts.h"
#include "game/bike/controlHub.h"
#include "game/play/GameManager.h"
#include "game/play/MusicDucking.h"
#include "game/play/SpeedoMeter.h"
#include "game/menu/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace content {

using engine::GameObject;

namespace {
constexpr float kEffectHeight = 150; // canvas units below the top where flip and checkpoint messages show

void addSounds(GameManager& m) {
    GameObject* audio = GameObject::create("Audio", &m.transform());
    auto source = [&](const char* name, const char* clip) {
        auto* s = GameObject::create(name, &audio->transform())->addComponent<engine::AudioSource>();
        if (clip) s->setClip(engine::SoundBank::clip(clip));
        s->setPlayOnAwake(false); // each is played when its moment comes, not all at once as the level wakes
        return s;
    };
    m.CompleteSound = source("CompleteSound", "Complete");
    m.FailedSound = source("FailedSound", "Failed");
    m.chechkpointsound = source("chechkpointsound", "Checkpoint");
    m.buttonsound = source("buttonsound", "ButtonClick");
    m.CoinSound = source("CoinSound", "CoinTick");
    m.FireWorkSound = source("FireWorkSound", "Fireworks");
    m.GoodJobSound = source("GoodJobSound", "GoodJob");
    engine::AudioSource* music = source("gamePlayeAudio", nullptr);
    music->setLoop(true);
    m.gamePlayeAudio = music;
    m.allmainAudioSound = engine::SoundBank::levelMusic();
    auto* duck = audio->addComponent<MusicDucking>();
    duck->music = music;
    duck->voices = {m.GoodJobSound, m.CompleteSound, m.FailedSound};
    // The controller starts the music before it picks the level's clip: give it the one playing now.
    if (!m.allmainAudioSound.empty()) {
        music->setClip(m.allmainAudioSound[static_cast<size_t>(GameManager::numberMainSound) % m.allmainAudioSound.size()]);
    }
}

// A message that shows for a moment over the ride (the controller makes a copy and removes it after a second).
GameObject* effectTemplate(const char* name, const char* text) {
    const std::string path = std::string("Effects/") + name;
    if (GameObject* made = engine::Resources::exists(path) ? engine::Resources::load(path) : nullptr) return made;
    auto o = GameObject::createDetached(name);
    GameObject* box = ui::widget("Box", o.get(), {0.5f, 0.5f}, {0, 0}, {520, 80});
    ui::label(box, text, 54, engine::TextAnchor::MiddleCenter, ui::kAccent);
    o->addComponent<engine::RectLayout>()->setAnchors({0.5f, 1});
    o->getComponent<engine::RectLayout>()->pivot = {0.5f, 1};
    o->getComponent<engine::RectLayout>()->anchoredPosition = {0, -kEffectHeight};
    o->getComponent<engine::RectLayout>()->sizeDelta = {520, 80};
    GameObject* raw = o.get();
    engine::Resources::add(path, std::move(o));
    return raw;
}

void addEffects(GameManager& m, GameObject* canvas) {
    GameObject* layer = ui::fill("Effects", canvas);
    m.posAnimFx = ui::widget("posAnimFx", layer, {0.5f, 1}, {0, -kEffectHeight}, {10, 10});
    m.flipAnimFx = effectTemplate("FlipFx", "FLIP!");
    m.chekpointAnimFx = effectTemplate("CheckpointFx", "CHECKPOINT");
    m.reviveAnimFx = effectTemplate("ReviveFx", "REVIVED");
}

void addUi(GameManager& m) {
    GameObject* canvas = ui::canvas("Canvas");
    const GameplayHud hud = GameplayHud::build(canvas, &m);
    if (auto* meter = m.speedoMeter ? m.speedoMeter->getComponent<SpeedoMeter>() : nullptr) {
        meter->speedText = hud.speed;
        meter->rpmText = hud.rpm;
    }
    m.HUDPanel = hud.panel;
    m.currentTimeText = hud.timer;
    m.TotalCoinsText = hud.coins;
    m.txtLevel = hud.level;
    m.playerDirection = hud.progress;
    addEffects(m, canvas);
    const GameplayPanels panels = GameplayPanels::build(canvas, &m);
    m.LevelPausePanel = panels.pause;
    m.controlPanel = panels.control;
    m.NotEnoughCoins = panels.notEnoughCoins;
    m.LevelFailedPanel = panels.failed;
    m.LevelCompletepanel = panels.complete;
    m.btnComplete = panels.completeButtons;
    m.UseCoinsText = panels.revivePrice;
    m.completeNumberText = panels.levelNumber;
    m.frontFlipText = panels.flips;
    m.totalTimeText = panels.time;
    m.completeCoinsText = panels.levelCoins;
    m.frontFlipCoinsText = panels.flipCoins;
    m.totalTimeCoinsText = panels.timeCoins;
    m.totalText = panels.total;
    m.starTextNeededText = panels.starHint;
}

GameObject* addBikes() {
    GameObject* container = GameObject::create("PlayerBike");
    container->setActive(false); // the models wake only when the controller picks one
    BikeLibrary::buildModels(*container);
    container->setActive(true);
    return container;
}
} // namespace

void buildGameplayScene(engine::Scene&) {
    const GameplayWorld world = GameplayWorld::build(LevelLibrary::shipped(MainMenu::CurrentLevel));
    GameObject* scenario = GameObject::create("gameScenario");
    scenario->addComponent<controlHub>();
    scenario->addComponent<SpeedoMeter>(); // the level start links it to the ridden bike

    GameObject* holder = GameObject::create("GameManager");
    auto* m = holder->addComponent<GameManager>();
    m->speedoMeter = scenario;
    m->mainCamera = world.camera;
    m->hdWater = world.hdWater;
    m->nonHDWater = world.simpleWater;
    m->SkyBoxNew = GameplayWorld::everyThirdLevelSky();
    m->target_time_for_3_stars = LevelLibrary::threeStarTimes();
    m->playerBike = addBikes();
    addSounds(*m);
    addUi(*m);
}

} // namespace content
