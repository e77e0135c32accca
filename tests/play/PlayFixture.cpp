/*
 * Builds the gameplay scene in code for the play tests and moves it forward frame by frame. Set-up
 * registers effect templates and scene builders, startLevel registers the level templates and
 * loads the gameplay scene, and the builder then wires a game manager to freshly made objects. The
 * builder reads `scene` and the level templates are made from `levelsMade`, so a test must change
 * both before it starts a level. Scene loads are recorded in `loads`, and the lookup helpers find
 * objects through the manager's own fields, so they need a started level.
 */
#include "PlayFixture.h"

#include "game/bike/BikeController.h"

#include "game/play/Checkpoint.h"
#include "game/play/FirstPosInlevel.h"
#include "game/menu/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using engine::GameObject;

namespace play_test {

namespace {

// A null parent leaves the object at the top of the scene. Activity is set before the caller adds
// components, so the components of an inactive object are added while it is already switched off.
GameObject* child(const char* name, GameObject* parent, bool active = true) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->setActive(active);
    return o;
}

engine::Text* text(const char* name, GameObject* parent) { return child(name, parent)->addComponent<engine::Text>(); }

// A null clip is allowed: the music source is made that way. Play-on-awake is turned off so that a
// sound is heard only when code starts it.
engine::AudioSource* sound(const char* name, GameObject* parent, engine::AudioClipPtr clip) {
    auto* source = child(name, parent)->addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(std::move(clip));
    return source;
}

std::unique_ptr<GameObject> effectTemplate(const char* name) { return GameObject::createDetached(name); }

// The root is detached, so it belongs to the caller through the returned pointer, while the parts
// made below hang on it through its transform.
std::unique_ptr<GameObject> levelTemplate(int level, const LevelLayout& layout) {
    auto root = GameObject::createDetached("Level" + std::to_string(level));
    if (layout.startPoint) {
        auto* start = GameObject::create("Start", &root->transform());
        start->transform().setPositionAndRotation(layout.start, engine::Quaternion::euler(layout.startEuler));
        // The marker component comes with the start object, so a layout without a start point has
        // neither of them.
        root->addComponent<FirstPosInlevel>()->pos = start;
    }
    if (layout.finish) {
        auto* finish = GameObject::create("Finish", &root->transform());
        finish->setTag("Complete");
        finish->transform().setPosition(layout.finishAt);
    }
    // Children are made in the order of the layout's vector, the order in which checkpoints() is
    // meant to list them.
    for (size_t i = 0; i < layout.checkpoints.size(); ++i) {
        auto* point = GameObject::create("Checkpoint" + std::to_string(i), &root->transform());
        point->transform().setPosition(layout.checkpoints[i]);
        point->addComponent<engine::BoxCollider>()->setIsTrigger(true);
        auto* marker = GameObject::create("Marker", &point->transform());
        auto* look = marker->addComponent<engine::MeshRenderer>();
        // The material is created inside the loop, so no two checkpoints share one and recolouring
        // one leaves the others as they were.
        look->setSharedMaterial(engine::Material::create("CheckpointIdle", engine::Color{1, 0, 0, 1}));
        point->addComponent<Checkpoint>()->objectToChangeColor = look;
    }
    return root;
}

} // namespace

void PlayFixture::SetUp() {
    GameFixture::SetUp();
    // Kept in the fixture because buildGameplay later hands it to the manager as SkyBoxNew when
    // the layout asks for it.
    everyThirdSky = engine::RenderSettings::nightSky();
    engine::RenderSettings::reset();
    engine::Prefs::setInt("Bike0", 1);
    // The first clips serve as music and clip 3 as the click and checkpoint sound, so
    // `scene.musicClips` must not exceed 4.
    for (int i = 0; i < 4; ++i) clips.push_back(engine::AudioClip::create("Music" + std::to_string(i), 4410, 1, 44100));
    // buildGameplay loads the effects by these exact names, so they must be registered before the
    // gameplay scene comes in.
    engine::Resources::add("Fx/Revive", effectTemplate("ReviveFx"));
    engine::Resources::add("Fx/Checkpoint", effectTemplate("CheckpointFx"));
    engine::Resources::add("Fx/Flip", effectTemplate("FlipFx"));
    engine::SceneManager::addScene("Splash", [](engine::Scene&) { GameObject::create("Splash"); });
    engine::SceneManager::addScene("Menu", [](engine::Scene&) { GameObject::create("Menu"); });
    // The builder runs when the scene loads, not here, which leaves a test time to change `scene`
    // after set-up.
    engine::SceneManager::addScene("Gameplay", [this](engine::Scene&) { buildGameplay(); });
    engine::SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
}

void PlayFixture::registerLevels() {
    for (const auto& [level, layout] : levelsMade) {
        engine::Resources::add("Level/Level" + std::to_string(level), levelTemplate(level, layout));
    }
}

void PlayFixture::startLevel(int level, int bikeIndex) {
    registerLevels();
    // Level and bike are static, so they can be set before the manager exists; they must be in
    // place before the frames below run the level start.
    MainMenu::CurrentLevel = level;
    MainMenu::CurrentBike = bikeIndex;
    loads.clear();
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    frames(2); // the load lands at the end of the first, the level starts in the second
    // Drops the load that startLevel itself caused, so a test finds in `loads` just what happened
    // afterwards. A different first entry is kept.
    if (!loads.empty() && loads.front() == SceneIndex::Gameplay) loads.erase(loads.begin());
}

void PlayFixture::run(float seconds) {
    // Counts in whole frames and rounds up: with frames of 1/60 s, 0.3 s takes about 18. Zero or
    // less runs none.
    for (float t = 0; t < seconds; t += game_test::kFrame) frames(1);
}

GameObject* PlayFixture::bike(int index) const { return gm().playerBike->child(static_cast<size_t>(index)); }

// Looks at direct children of the anchor's parent and compares the whole name; an inactive object
// adds 0 to the sum.
int PlayFixture::activeEffects(const std::string& name) const {
    const GameObject* holder = gm().posAnimFx->parent();
    int count = 0;
    for (size_t i = 0; i < holder->childCount(); ++i) {
        const GameObject* c = holder->child(i);
        count += c->name() == name && c->activeSelf();
    }
    return count;
}

std::vector<GameObject*> PlayFixture::checkpoints() const {
    std::vector<GameObject*> out;
    for (Checkpoint* c : gm().levels->getComponentsInChildren<Checkpoint>()) out.push_back(c->gameObject());
    return out;
}

void PlayFixture::buildGameplay() {
    GameObject* hud = child("HUD", nullptr);
    GameObject* fail = child("LevelFailed", nullptr, false);
    // Tests reach these two by position, the plain fail view as child 0 and the revive offer as
    // child 1, so their order must stay.
    child("FailView", fail);
    child("ReviveOffer", fail);
    GameObject* effects = child("Effects", nullptr);
    GameObject* bikes = child("Bikes", nullptr);
    for (int i = 0; i < scene.bikes; ++i) {
        // Bikes start inactive, and their order under the container is the index that bike()
        // takes.
        GameObject* model = child(("Bike" + std::to_string(i)).c_str(), bikes, false);
        auto* body = model->addComponent<engine::Rigidbody>();
        // With 200 kg and no gravity, the speed after a jump comes from the push alone, which the
        // jump test checks to 0.01 m/s.
        body->setMass(200);
        body->setUseGravity(false);
        // No wheels here: the controller switches itself off, its effects and body stay for the ride setters.
        auto* controller = model->addComponent<BikeController>();
        // Both effects start hidden, so a test can see the ride setters switch them on.
        controller->exhaust = child("Exhaust", model, false);
        controller->thruster = child("Thruster", model, false);
    }
    GameObject* camera = child("Main Camera", nullptr);
    camera->addComponent<engine::FollowCamera>();
    camera->addComponent<RecordingSwitcher>();

    child("SpeedoMeter", nullptr)->addComponent<RecordingSpeedDisplay>();

    auto* gmObject = child("GameManager", nullptr);
    // The fields are filled after the component is added. That works because the level start runs
    // in a later frame, when the wiring is complete.
    auto* g = gmObject->addComponent<GameManager>();
    g->LevelFailedPanel = fail;
    g->LevelCompletepanel = child("LevelComplete", nullptr, false);
    g->LevelPausePanel = child("Pause", nullptr, false);
    g->HUDPanel = hud;
    g->playerBike = bikes;
    g->mainCamera = camera;
    // Looked up by name because the speedometer line above ends in a component and keeps no
    // pointer to its object.
    g->speedoMeter = GameObject::find("SpeedoMeter");
    g->controlPanel = child("ControlChoice", nullptr);
    g->NotEnoughCoins = child("NotEnoughCoins", nullptr, false);
    g->target_time_for_3_stars = scene.threeStarTimes;
    g->btnComplete = child("CompleteButtons", nullptr);
    g->currentTimeText = text("Timer", hud);
    g->UseCoinsText = text("RevivePrice", fail);
    g->TotalCoinsText = text("Coins", hud);
    g->txtLevel = text("LevelCaption", hud);
    for (int i = 0; i < scene.musicClips; ++i) g->allmainAudioSound.push_back(clips[static_cast<size_t>(i)]);
    g->buttonsound = sound("Click", gmObject, clips[3]);
    g->chechkpointsound = sound("CheckpointSound", gmObject, clips[3]);
    g->gamePlayeAudio = sound("Music", gmObject, nullptr);
    g->playerDirection = child("Progress", hud)->addComponent<engine::Slider>();
    if (scene.skyForEveryThirdLevel) g->SkyBoxNew = everyThirdSky;
    g->flipAnimFx = engine::Resources::load("Fx/Flip");
    g->chekpointAnimFx = engine::Resources::load("Fx/Checkpoint");
    g->reviveAnimFx = engine::Resources::load("Fx/Revive");
    // The anchor's parent, Effects, is where activeEffects counts.
    g->posAnimFx = child("FxAnchor", effects);
    g->hdWater = child("WaterHD", nullptr);
    g->nonHDWater = child("Water", nullptr);
    g->UnLockBikePanel = child("TryBikeOffer", nullptr, false);
}

} // namespace play_test
