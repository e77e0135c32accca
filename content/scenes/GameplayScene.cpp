#include "content/scenes/GameplayScene.h"

#include "content/bikes/BikeLibrary.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/GameplayGhost.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/GameplayPanels.h"
#include "content/scenes/GameplayWorld.h"
#include "content/scenes/UiParts.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/controlHub.h"
#include "game/play/GameManager.h"
#include "game/play/MusicDucking.h"
#include "game/play/SpeedoMeter.h"
#include "game/play/TutorialHint.h"
#include "game/menu/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace content {

using engine::GameObject;

namespace {
constexpr float kRiderBodyReach = 0.04f; // metres the rider's trigger reaches past the rider's solid box
constexpr float kEffectHeight = 150; // canvas units below the top where flip and checkpoint messages show
constexpr engine::Vector2 kEffectSize{460, 84};
constexpr engine::Color kEffectBacking{0.06f, 0.08f, 0.12f, 0.82f};
constexpr engine::Color kCheckpointGreen{0.45f, 0.95f, 0.45f, 1};
constexpr engine::Color kReviveBlue{0.5f, 0.8f, 1.0f, 1};
constexpr engine::Color kSeeThroughTube{0.3f, 0.45f, 0.7f, 0.22f};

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
    m.CoinSound->setLoop(true); // ticks on through the count; the result stops it at the payout
    m.FireWorkSound = source("FireWorkSound", "Fireworks");
    m.GoodJobSound = source("GoodJobSound", "GoodJob");
    engine::AudioSource* music = source("gamePlayeAudio", nullptr);
    music->setLoop(true);
    music->setIgnoreListenerPause(true); // the sound switch silences the game, the music switch the music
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

// A badge that pops up for a moment over the ride (the controller makes a copy at its anchor and
// removes it after a second): an icon and a word on a dark pill, so it reads over sky and track alike.
struct EffectLook {
    const char* name;
    const char* text;
    const char* icon;     // a shape of SpriteShapes
    engine::Color colour; // of the icon and the word
};

GameObject* effectTemplate(const EffectLook& look) {
    const std::string path = std::string("Effects/") + look.name;
    if (GameObject* made = engine::Resources::exists(path) ? engine::Resources::load(path) : nullptr) return made;
    auto o = GameObject::createDetached(look.name);
    auto* rect = o->addComponent<engine::RectLayout>();
    rect->setAnchors({0.5f, 1});
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, -kEffectHeight};
    rect->sizeDelta = kEffectSize;
    GameObject* pill = ui::fill("Box", o.get());
    auto* back = ui::backing(pill, kEffectBacking);
    back->cornerRadius = kEffectSize.y / 2;
    back->raycastTarget = false;
    auto* icon = ui::widget("Icon", pill, {0, 0.5f}, {18, 0}, {56, 56})->addComponent<engine::UiImage>();
    icon->sprite = engine::SpriteShapes::named(look.icon);
    icon->color = look.colour;
    icon->raycastTarget = false;
    ui::label(ui::widget("Word", pill, {0.5f, 0.5f}, {30, 0}, {kEffectSize.x - 110, kEffectSize.y}), look.text, 48,
              engine::TextAnchor::MiddleCenter, look.colour);
    o->addComponent<engine::ClipPlayer>(engine::ClipLibrary::badgePop());
    GameObject* raw = o.get();
    engine::Resources::add(path, std::move(o));
    return raw;
}

void addEffects(GameManager& m, GameObject* canvas) {
    GameObject* layer = ui::fill("Effects", canvas);
    m.posAnimFx = ui::widget("posAnimFx", layer, {0.5f, 1}, {0, -kEffectHeight}, {10, 10});
    m.flipAnimFx = effectTemplate({"FlipFx", "FLIP!", "star", ui::kAccent});
    m.chekpointAnimFx = effectTemplate({"CheckpointFx", "CHECKPOINT", "ring", kCheckpointGreen});
    m.reviveAnimFx = effectTemplate({"ReviveFx", "REVIVED", "arrow", kReviveBlue});
}

void addUi(GameManager& m) {
    GameObject* canvas = ui::canvas("Canvas");
    const GameplayHud hud = GameplayHud::build(canvas, &m);
    if (auto* meter = m.speedoMeter ? m.speedoMeter->getComponent<SpeedoMeter>() : nullptr) {
        meter->speedText = hud.speed;
        meter->rpmText = hud.rpm;
    }
    m.HUDPanel = hud.panel;
    if (GameObject* bikes = m.playerBike.get()) {
        for (size_t i = 0; i < bikes->childCount(); ++i) {
            GameObject* body = bikes->child(i)->findChild("RiderBody");
            if (auto* hint = body ? body->getComponent<TutorialHint>() : nullptr) hint->panel = hud.tutorial;
        }
    }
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
    m.x2Panel = panels.doubled;
    m.ratesUsPanel = panels.rateUs;
    m.UnLockBikePanel = panels.tryBike;
    m.UseCoinsText = panels.revivePrice;
    m.completeNumberText = panels.levelNumber;
    m.frontFlipText = panels.flips;
    m.totalTimeText = panels.time;
    m.completeCoinsText = panels.levelCoins;
    m.frontFlipCoinsText = panels.flipCoins;
    m.totalTimeCoinsText = panels.timeCoins;
    m.totalText = panels.total;
    m.starTextNeededText = panels.starHint;
    GameplayGhost::build(hud.panel, canvas, panels.complete, panels.pause);
}

// The rider's body: a trigger a little larger than the rider's solid box, so it meets what the rider
// is about to hit (the ground, when the bike comes down on its back) and BodyTrigger judges the touch.
// Checkpoints and the finish look for the rider by its tag, which moves over from the solid box.
void addRiderBody(GameObject& model) {
    GameObject* seat = model.findChild("RiderCollider");
    const auto* solid = seat ? seat->getComponent<engine::BoxCollider>() : nullptr;
    if (!solid) {
        engine::Log::warn("bike model '", model.name(), "' has no RiderCollider box: its rider cannot crash");
        return;
    }
    GameObject* body = GameObject::create("RiderBody", &model.transform());
    body->setLayer(seat->layer());
    body->transform().setLocalPosition(seat->transform().localPosition());
    body->transform().setLocalRotation(seat->transform().localRotation());
    auto* box = body->addComponent<engine::BoxCollider>();
    box->setSize(solid->size() + engine::Vector3::one() * (2 * kRiderBodyReach));
    box->setCenter(solid->center());
    box->setIsTrigger(true);
    body->setTag("Player");
    seat->setTag("Untagged");
    // No crash sound of its own: the bike's RideSounds plays the crash once the bike is crashed, and
    // RiderPose throws the ragdoll in the rider's skin at the same moment.
    body->addComponent<BodyTrigger>();
    body->addComponent<TutorialHint>(); // its line of controls is the HUD's (addUi)
}

// What a tube turns into while the rider is inside it: its own blue, faint enough to see the bike through.
std::shared_ptr<engine::Material> seeThroughTube(const char* name) {
    auto look = engine::Material::transparent(name, kSeeThroughTube);
    look->doubleSided = true; // seen from inside
    return look;
}

GameObject* addBikes() {
    GameObject* container = GameObject::create("PlayerBike");
    container->setActive(false); // the models wake only when the controller picks one
    BikeLibrary::buildModels(*container);
    for (size_t i = 0; i < container->childCount(); ++i) addRiderBody(*container->child(i));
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
    m->tubeTransparent = seeThroughTube("tube see-through");
    m->tubeTransparent1 = seeThroughTube("tube1 see-through");
    m->playerBike = addBikes();
    addSounds(*m);
    addUi(*m);
}

} // namespace content
