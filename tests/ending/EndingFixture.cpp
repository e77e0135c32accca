/*
 * Builds and drives a small gameplay scene for tests of how a ride ends. SetUp prepares the ads,
 * registers three scenes and stores a template for each level; startLevel then loads the gameplay
 * scene, whose builder creates the objects and wires them to a GameManager. The accessors find
 * several objects by child position, so they depend on the order in which the builder creates
 * them. Each gameplay load builds new objects, while the animator's state counter and the list of
 * loads belong to the fixture and last through reloads.
 */
#include "EndingFixture.h"

#include "game/play/FailPanelControler.h"
#include "game/play/FailPanelLoading.h"
#include "game/play/FirstPosInlevel.h"
#include "game/play/ResultPanel.h"
#include "game/services/AdsManager.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/kit/StarReveal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Text.h"

#include <algorithm>

using engine::GameObject;

namespace ending_test {

namespace {

// A null parent makes a scene root. The active flag is set before returning, so components the
// caller adds join an object already in its starting state.
GameObject* child(const char* name, GameObject* parent, bool active = true) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->setActive(active);
    return o;
}

engine::Text* text(const char* name, GameObject* parent) { return child(name, parent)->addComponent<engine::Text>(); }

engine::AudioSource* sound(const char* name, GameObject* parent) {
    auto* source = child(name, parent)->addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    // 4410 samples at 44100 per second make a clip of 0.1 s.
    source->setClip(engine::AudioClip::create(name, 4410, 1, 44100));
    return source;
}

// The caller owns the detached tree and hands it to Resources. It holds a start point and a finish
// 100 units along x, with no ground between them.
std::unique_ptr<GameObject> levelTemplate(int level) {
    auto root = GameObject::createDetached("Level" + std::to_string(level));
    auto* start = GameObject::create("Start", &root->transform());
    start->transform().setPosition({0, 1, 0});
    root->addComponent<FirstPosInlevel>()->pos = start;
    auto* finish = GameObject::create("Finish", &root->transform());
    finish->setTag("Complete");
    finish->transform().setPosition({100, 1, 0});
    return root;
}

/// Counts how often the count object's animator enters each state.
class StateCounter : public engine::StateBehaviour {
public:
    void onStateEnter(engine::Animator&, const std::string& state) override { ++entered[state]; }
    // A state that was not entered has no key here, so look it up with find or count rather than
    // at.
    std::map<std::string, int> entered;
};

// Trigger _1 leads to One, _2 to Two and _3 to Three. The transitions start from any state, so a
// trigger works whichever state came before. Idle carries no recorder and so does not appear in
// the counts.
engine::ControllerPtr countController(const std::shared_ptr<engine::StateBehaviour>& recorder) {
    auto controller = std::make_shared<engine::AnimatorController>("Count");
    controller->addState("Idle");
    const std::pair<const char*, const char*> steps[] = {{"_1", "One"}, {"_2", "Two"}, {"_3", "Three"}};
    for (const auto& [trigger, state] : steps) {
        controller->addParameter(trigger, engine::ParameterType::Trigger);
        controller->addState(state);
        controller->addBehaviour(state, recorder);
        controller->addAnyStateTransition(state, {engine::AnimatorCondition::trigger(trigger)});
    }
    return controller;
}

} // namespace

void EndingFixture::SetUp() {
    // Must come first: the lines below use the preferences and the folder the base fixture
    // provides.
    GameFixture::SetUp();
    engine::Prefs::setInt("Bike0", 1);
    engine::AdSdk::settings().loadDelaySeconds = 0;
    engine::AdSdk::settings().rewardedSeconds = 0.5;
    engine::AdSdk::settings().autoCloseSeconds = -1;
    // Written before loadSettings, which reads its settings from this folder.
    game_test::writeText(folder.path() / "ads.json", R"({"appKey": "ending-test"})");
    engine::AdSdk::loadSettings(folder.path());
    // Set again after the load, so these values hold whatever loadSettings did to the earlier
    // ones.
    engine::AdSdk::settings().loadDelaySeconds = 0;
    engine::AdSdk::settings().rewardedSeconds = 0.5;
    engine::AdSdk::settings().autoCloseSeconds = -1;
    // Comes after the settings, so the ads manager starts with them already in place.
    AdsManager::Instance()->Init();
    countRecorder_ = std::make_shared<StateCounter>();
    // Scenes are registered by name but loaded by SceneIndex, so the order of these three calls
    // must match it.
    engine::SceneManager::addScene("Splash", [](engine::Scene&) { GameObject::create("Splash"); });
    engine::SceneManager::addScene("Menu", [](engine::Scene&) { GameObject::create("Menu"); });
    engine::SceneManager::addScene("Gameplay", [this](engine::Scene&) { buildGameplay(); });
    // This callback and the Gameplay builder keep a pointer to the fixture and must not be called
    // after it is gone.
    engine::SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
    // One template per entry in threeStarTimes, numbered from 1. Entries a test adds after SetUp
    // get no template.
    for (int level = 1; level <= static_cast<int>(threeStarTimes.size()); ++level) {
        engine::Resources::add("Level/Level" + std::to_string(level), levelTemplate(level));
    }
}

void EndingFixture::startLevel(int level, int bike) {
    // Level and bike are passed through statics, so both are set before the load. The scene has
    // templates for levels 1 to 6 and models for bikes 0 and 1.
    MainMenu::CurrentLevel = level;
    MainMenu::CurrentBike = bike;
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
    frames(2); // the load lands at the end of the first, the level starts in the second
    // Forgets the load just made, so a test sees only the loads its ride causes.
    loads.clear();
}

void EndingFixture::run(float seconds) {
    // A part of a frame counts as a whole one, and zero or less runs none. It counts frames, so it
    // ends even while the game's clock is stopped.
    for (float t = 0; t < seconds; t += game_test::kFrame) frames(1);
}

// Needs a loaded gameplay scene; neither the GameManager nor the component is checked for null.
ResultPanel& EndingFixture::result() const { return *gm().LevelCompletepanel->getComponent<ResultPanel>(); }
FailPanelControler& EndingFixture::offer() const { return *offerObject()->getComponent<FailPanelControler>(); }
GameObject* EndingFixture::failView() const { return gm().LevelFailedPanel->child(0); }
GameObject* EndingFixture::offerObject() const { return gm().LevelFailedPanel->child(1); }
// Lines is the panel's first child and Counter the second child of Lines, after Stars.
GameObject* EndingFixture::countObject() const { return gm().LevelCompletepanel->child(0)->child(1); }
// Goes up from the total's text to its row, whose first child is the marker.
GameObject* EndingFixture::endMarker() const { return gm().totalText->gameObject()->parent()->child(0); }

// A missing reference gives a marker text, so it can be told apart from a text that is empty.
std::string EndingFixture::shown(const GameManager::TextRef& t) { return t ? t->text() : "<no text>"; }
// Reads the object's own flag, so an object switched on inside a hidden panel still counts as
// active. A null reference counts as inactive.
bool EndingFixture::active(const GameManager::ObjectRef& object) { return object && object->activeSelf(); }

std::vector<std::string> EndingFixture::events() const {
    std::vector<std::string> names;
    for (const engine::AnalyticsEvent& e : engine::AnalyticsSdk::events()) names.push_back(e.name);
    return names;
}

int EndingFixture::eventCount(const std::string& name) const {
    const std::vector<std::string> all = events();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
}

const std::map<std::string, int>& EndingFixture::countStates() const {
    // The cast holds because SetUp stores a StateCounter here. The header knows just the base
    // type, as the class is private to this file.
    return static_cast<const StateCounter&>(*countRecorder_).entered;
}

// Runs on each load of the scene. Inserting a child ahead of the existing ones shifts the
// positions the accessors rely on.
void EndingFixture::buildGameplay() {
    GameObject* hud = child("HUD", nullptr);

    GameObject* complete = child("LevelComplete", nullptr, false);
    complete->addComponent<ResultPanel>();
    GameObject* lines = child("Lines", complete);
    GameObject* stars = child("Stars", lines);
    for (int i = 0; i < 3; ++i) child(("Star" + std::to_string(i)).c_str(), stars);
    stars->addComponent<engine::StarReveal>()->setEnabled(false);
    GameObject* counter = child("Counter", lines, false);
    // Every build reuses the same recorder, so counts add up over reloads within a test.
    counter->addComponent<engine::Animator>(countController(countRecorder_));
    GameObject* totalRow = child("TotalRow", complete);
    child("EndMarker", totalRow, false);

    GameObject* fail = child("LevelFailed", nullptr, false);
    fail->addComponent<FailPanelLoading>();
    // The plain view has to be created before the revive offer: failView takes child 0 and
    // offerObject child 1.
    GameObject* plain = child("FailView", fail, false);
    GameObject* revive = child("ReviveOffer", fail, false);
    GameObject* close = child("Close", revive);
    auto* controler = revive->addComponent<FailPanelControler>();
    controler->failPanel = plain;
    controler->btnBack = close;

    GameObject* x2 = child("X2Done", nullptr, false);
    GameObject* x2Box = child("Box", x2);
    child("Caption", x2Box);
    child("Icon", x2Box);

    GameObject* bikes = child("Bikes", nullptr);
    for (int i = 0; i < 2; ++i) {
        GameObject* model = child(("Bike" + std::to_string(i)).c_str(), bikes, false);
        auto* body = model->addComponent<engine::Rigidbody>();
        body->setMass(200);
        // The level templates have no ground, so gravity would make the bike fall.
        body->setUseGravity(false);
    }

    GameObject* gmObject = child("GameManager", nullptr);
    // The component exists before its references do; all of them are filled in before this builder
    // returns.
    auto* g = gmObject->addComponent<GameManager>();
    g->LevelFailedPanel = fail;
    g->LevelCompletepanel = complete;
    g->LevelPausePanel = child("Pause", nullptr, false);
    g->HUDPanel = hud;
    g->ratesUsPanel = child("RatesUs", nullptr, false);
    g->playerBike = bikes;
    g->NotEnoughCoins = child("NotEnoughCoins", nullptr, false);
    // Taken at each build, so a test can change the times after SetUp and before startLevel.
    g->target_time_for_3_stars = threeStarTimes;
    g->btnComplete = child("CompleteButtons", complete, false);
    g->x2Panel = x2;
    // The texts under Lines are added after Stars and Counter, which keep positions 0 and 1.
    g->completeNumberText = text("LevelNumber", lines);
    g->frontFlipText = text("Flips", lines);
    g->totalTimeText = text("Time", lines);
    g->completeCoinsText = text("LevelCoins", lines);
    g->frontFlipCoinsText = text("FlipCoins", lines);
    g->totalTimeCoinsText = text("TimeCoins", lines);
    g->starTextNeededText = text("StarsNeeded", lines);
    g->starTextNeededText->setText("Three stars!");
    // Added after EndMarker, which must stay the row's first child.
    g->totalText = text("Total", totalRow);
    // No GameManager field refers to this text; it is reachable as the third child of Box, after
    // Caption and Icon.
    text("DoubledTotal", x2Box);
    g->currentTimeText = text("Timer", hud);
    g->UseCoinsText = text("RevivePrice", revive);
    g->TotalCoinsText = text("Coins", hud);
    g->txtLevel = text("LevelCaption", hud);
    g->CompleteSound = sound("Complete", gmObject);
    g->FailedSound = sound("Failed", gmObject);
    g->gamePlayeAudio = sound("Music", gmObject);
    g->CoinSound = sound("CoinCount", gmObject);
    g->FireWorkSound = sound("Fireworks", gmObject);
    g->GoodJobSound = sound("GoodJob", gmObject);
    g->UnLockBikePanel = child("TryBikeOffer", nullptr, false);
}

} // namespace ending_test
