/*
 * Runs a level attempt from scene load to the end of the ride. start() checks the level and bike,
 * makes the level and places the bike; update() then drives timer, music, water and back key until
 * isCompleted is set. Buttons arrive by name in Buttonsargs, and retry, next and revive work by
 * loading a scene, which replaces this object. What must outlive that load sits in statics: a
 * revive sets isRespawn and keeps currentTimer and lastPointPosition, while retry and next clear
 * all three first.
 */
#include "game/play/GameManager.h"

#include "game/bike/BikeController.h"
#include "game/play/CameraSwitcher.h"
#include "game/play/FailPanel.h"
#include "game/play/LevelResult.h"
#include "game/play/SpeedDisplay.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameConfig.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredCoins.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredSwitch.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/FollowCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>

using engine::GameObject;
using engine::Log;
using engine::Prefs;

namespace {
constexpr float kPauseFreezeDelay = 0.1f; // seconds: the pause panel shows before time stops
constexpr float kFailedDelay = 0.7f;      // seconds
constexpr float kEffectLifetime = 1.0f;   // seconds an animation effect stays
// As a force, its effect depends on the physics step: over a 0.02 s step it adds 2000
// newton-seconds, over 0.01 s half that, so changing the step changes the jump.
constexpr float kJumpForce = 10000.0f * 10.0f; // newtons, for one physics step
constexpr float kTwoStarShare = 0.175f;   // of the three-star time
constexpr int kRevivePriceBase = 1500;    // coins
constexpr int kRevivePricePerThirdLevel = 1000; // coins more every three levels

std::string levelPath(int level) { return "Level/Level" + std::to_string(level); }

void setActive(const GameManager::ObjectRef& object, bool active) {
    // A null reference is skipped, so a scene may leave out a panel or effect.
    if (GameObject* o = object.get()) o->setActive(active);
}
bool isActive(const GameManager::ObjectRef& object) {
    const GameObject* o = object.get();
    // A null reference counts as inactive, so the back key treats a panel the scene lacks as
    // closed.
    return o && o->activeSelf();
}
void setText(const GameManager::TextRef& text, std::string value) {
    if (engine::Text* t = text.get()) t->setText(std::move(value));
}
} // namespace

// ---------------------------------------------------------------- engine hooks

void GameManager::awake() { instance = this; }

// The steps depend on each other: the checks come before anything is made, the level must exist
// before the bike can be placed, and the bike must be placed before the camera snaps and the music
// is chosen.
void GameManager::start() {
    if (const std::string missing = missingBeforeLoad(); !missing.empty()) return abandonLevelStart(missing);
    const int level = MainMenu::CurrentLevel;
    prepareAttempt(level);
    if (!makeLevel(level)) return;
    // Used without a null check because missingBeforeLoad has already shown that CurrentBike names
    // an existing child.
    GameObject* bike = activeBike();
    bike->setActive(true);
    if (GameObject* meter = speedoMeter.get()) {
        if (auto* display = meter->getComponent<SpeedDisplay>()) display->linkToBike(bikeController());
    }
    if (GameObject* camera = mainCamera.get()) {
        if (auto* follow = camera->getComponent<engine::FollowCamera>()) follow->setTarget(bike);
    }
    if (engine::Slider* progress = playerDirection.get()) {
        // makeLevel returned true only with both objects set. The length is measured from the
        // level's start, not from the bike, so the bar keeps the same scale after a respawn at a
        // checkpoint.
        progress->setMaxValue(
            engine::Vector3::distance(playerbikepos->transform().position(), complete->transform().position()));
    }
    placeBike(*bike);
    // The camera jumped to the bike when it was given it, before the bike stood at the level's start:
    // on a level that starts high it would float in from far below for the first second.
    if (GameObject* camera = mainCamera.get()) {
        if (auto* follow = camera->getComponent<engine::FollowCamera>()) follow->snap();
    }
    CoinsToRevive = revivePrice(level);
    setText(UseCoinsText, std::to_string(CoinsToRevive));
    // Must follow placeBike, which moves numberMainSound on for a fresh attempt; called earlier,
    // it would pick the previous attempt's clip.
    chooseMusic();
    if (GameObject* camera = mainCamera.get()) {
        if (auto* switcher = camera->getComponent<CameraSwitcher>()) switcher->cameraTarget(bike);
    }
    if (level % 3 == 0 && SkyBoxNew) engine::RenderSettings::setSky(*SkyBoxNew);
}

void GameManager::update() {
    // The stored switch is read again every frame, so a changed setting shows without any
    // notification.
    ChangeGraphicWater(StoredSwitches::waterHD().on());
    if (engine::AudioSource* music = gamePlayeAudio.get()) {
        // musiconoff is true when music is on. A source found silent while music is on is started
        // again.
        if (!GameConfig::musiconoff) music->stop();
        else if (!music->isPlaying()) music->play();
    }
    if (!isCompleted && isTimeRun) {
        currentTimer += engine::Time::deltaTime();
        setText(currentTimeText, timerText(currentTimer));
    }
    if (engine::Input::backPressed()) {
        // The back key toggles: it closes an open pause panel, and otherwise opens one unless the
        // fail or result panel is up.
        if (isActive(LevelPausePanel)) Buttonsargs("Resume");
        else if (!isActive(LevelFailedPanel) && !isActive(LevelCompletepanel)) Buttonsargs("Pause");
        // Once the revive offer has been shown, the back key also turns it down by swapping the
        // offer view for the plain fail view.
        if (isFailRewarded) {
            if (GameObject* panel = LevelFailedPanel.get()) {
                if (GameObject* offer = panel->child(1)) offer->setActive(false);
                if (GameObject* plain = panel->child(0)) plain->setActive(true);
            }
        }
    }
    // The controller the player rides with went away: stop before the bike rides on without them.
    if (engine::Input::controllerLost()) pauseIfRiding();
    // Read from storage every frame, so coins spent or earned elsewhere appear by themselves;
    // GameConfig::coinInit is the balance when none is stored.
    setText(TotalCoinsText, std::to_string(Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit)));
}

void GameManager::onApplicationFocus(bool focused) {
    // Only losing focus acts; getting it back does not resume the ride, so the player has to do
    // that.
    if (!focused) pauseIfRiding();
}

void GameManager::pauseIfRiding() {
    // Without this test, a second focus loss would click again and queue another gameHault, and a
    // pause panel could open over the fail or result panel.
    if (isActive(LevelPausePanel) || isActive(LevelFailedPanel) || isActive(LevelCompletepanel)) return;
    Buttonsargs("Pause");
}

// ------------------------------------------------------------- level start

std::string GameManager::missingBeforeLoad() const {
    const int level = MainMenu::CurrentLevel;
    // Levels count from 1 and the list from 0: with 10 times listed, level 10 uses index 9 and
    // level 11 is refused. The test for values below 1 comes first because a negative number cast
    // to size_t becomes huge. prepareAttempt indexes the list relying on this check.
    if (level < 1 || static_cast<size_t>(level) > target_time_for_3_stars.size()) {
        return "it has no 3-star time (the scene lists " + std::to_string(target_time_for_3_stars.size()) + " levels)";
    }
    // This only shows that the resource exists; makeLevel still handles one that fails to load.
    if (!engine::Resources::exists(levelPath(level))) return "there is no level resource of that name";
    const GameObject* bikes = playerBike.get();
    if (!bikes) return "the scene has no bike container";
    const int bike = MainMenu::CurrentBike;
    // The negative test again precedes the cast. Passing it is what lets the next check, and later
    // start(), use the child without a null test.
    if (bike < 0 || static_cast<size_t>(bike) >= bikes->childCount()) {
        return "bike " + std::to_string(bike) + " has no model (the bike container holds " +
               std::to_string(bikes->childCount()) + ")";
    }
    // A bike file the loader refused leaves an empty model in its place: nothing there can ride.
    if (!bikes->child(static_cast<size_t>(bike))->getComponent<engine::Rigidbody>()) {
        return "bike " + std::to_string(bike) + " has no body to ride (its file was refused; the messages are in the log)";
    }
    return {};
}

void GameManager::prepareAttempt(int level) {
    GameConfig::interCompleteShow = false;
    setActive(btnComplete, false);
    isTimeRun = false;
    AdsManager::Instance()->ShowBanner();
    setText(txtLevel, "Level " + std::to_string(level));
    isCompleted = false;
    // The scene before this one may have been left with time stopped by a pause or a revive video.
    engine::Time::setTimeScale(1);
    // currentTimer is not cleared here: after a revive it still holds the seconds ridden before
    // the crash, and the display continues from them.
    setText(currentTimeText, timerText(currentTimer));
    // Needs a level from 1 to the length of the list, which missingBeforeLoad has checked.
    target_time_for_2_stars = twoStarTime(target_time_for_3_stars[static_cast<size_t>(level - 1)]);
    if (engine::AudioSource* music = gamePlayeAudio.get()) {
        if (GameConfig::musiconoff) music->play(); else music->stop();
    }
    // soundonoff is true when sound is on, hence the negation.
    engine::AudioListener::setPause(!GameConfig::soundonoff);
    isPause = 0;
    engine::Application::setScreenNeverSleeps(true);
}

bool GameManager::makeLevel(int level) {
    // The start point registers itself with `instance` while the level is made.
    instance = this;
    GameObject* templ = engine::Resources::load(levelPath(level));
    if (!templ) {
        abandonLevelStart("its level resource would not load");
        return false;
    }
    levels = engine::instantiate(*templ);
    complete = GameObject::findWithTag("Complete");
    // The start point arrived through FirstPosInlevel during instantiate and the finish was found
    // by its tag. start() and placeBike use these without null checks, so a level lacking either
    // must not get past this line.
    if (playerbikepos && complete) return true;
    // The level is already in the scene at this point, so it is taken out again before the return
    // to the menu.
    engine::destroy(levels.get());
    levels.reset();
    abandonLevelStart(!playerbikepos ? "the level has no start point" : "the level has no object tagged \"Complete\"");
    return false;
}

void GameManager::chooseMusic() {
    engine::AudioSource* music = gamePlayeAudio.get();
    if (!music || allmainAudioSound.empty()) return;
    // The modulo keeps the index inside this scene's list even though the static was counted in
    // another scene: index 4 with three clips plays clip 1.
    music->setClip(allmainAudioSound[static_cast<size_t>(numberMainSound) % allmainAudioSound.size()]);
    // A source keeps playing the clip it had; the level's own clip starts now, not when that one ends.
    if (GameConfig::musiconoff) music->play();
}

// Both callers must return right after this. The scene change is requested here, but the level has
// no usable bike, start or finish to go on with.
void GameManager::abandonLevelStart(const std::string& what) {
    const int level = MainMenu::CurrentLevel;
    Log::error("Level ", level, " (resource \"", levelPath(level), "\") cannot start: ", what,
               "; back to the menu");
    isCompleted = true; // nothing rides, nothing counts
    // A failure in missingBeforeLoad comes before prepareAttempt has reset the clock, so a time
    // scale of 0 from the last scene is undone here.
    engine::Time::setTimeScale(1);
    engine::SceneManager::loadScene(SceneIndex::Menu);
}

void GameManager::placeBike(GameObject& bike) {
    const engine::Transform& start = playerbikepos->transform();
    engine::Vector3 position = start.position();
    // The flag is consumed here, so it covers one scene load; left set, the next plain reload
    // would also place the bike at lastPointPosition.
    if (isRespawn) {
        isRespawn = false;
        initAnimFx(reviveAnimFx.get());
        // Only x and y come from the checkpoint; depth and rotation stay those of the start. A
        // start at (0, 2, 5) and a checkpoint at (120, 8, 4) put the bike at (120, 8, 5).
        position = {lastPointPosition.x, lastPointPosition.y, position.z};
    } else {
        GameConfig::checkStart = false;
        if (!allmainAudioSound.empty()) {
            // Only a fresh attempt moves the music on; a revive keeps its clip. With three clips
            // the index goes from 0 to 1, 2 and back to 0, and with one clip it stays at 0.
            numberMainSound += 1;
            if (numberMainSound >= static_cast<int>(allmainAudioSound.size())) numberMainSound = 0;
        }
    }
    bike.transform().setPositionAndRotation(position, start.rotation());
}

GameObject* GameManager::activeBike() const {
    const GameObject* bikes = playerBike.get();
    // CurrentBike is tested for a negative value before the cast, which would turn it into a huge
    // index.
    if (!bikes || MainMenu::CurrentBike < 0) return nullptr;
    return bikes->child(static_cast<size_t>(MainMenu::CurrentBike));
}

BikeController* GameManager::bikeController() const {
    GameObject* bike = activeBike();
    return bike ? bike->getComponent<BikeController>() : nullptr;
}

engine::Rigidbody* GameManager::bikeBody() const {
    // The controller's own m_body is preferred; the Rigidbody on the bike object serves when there
    // is no controller or its m_body is unset.
    if (BikeController* controller = bikeController(); controller && controller->m_body) return controller->m_body.get();
    GameObject* bike = activeBike();
    return bike ? bike->getComponent<engine::Rigidbody>() : nullptr;
}


float GameManager::twoStarTime(float threeStarSeconds) {
    // Only the added share is rounded, so a fraction in the three-star time survives: 40 s gives 7
    // and a result of 47 s, and 30.5 s gives 5.3375, rounded to 5, and a result of 35.5 s.
    const float share = threeStarSeconds * kTwoStarShare;
    return threeStarSeconds + engine::Mathf::round(share);
}

// The integer division comes first and makes the steps: levels 1 and 2 cost 1500, levels 3 to 5
// cost 2500, and levels 6 to 8 cost 3500.
int GameManager::revivePrice(int level) { return (level / 3) * kRevivePricePerThirdLevel + kRevivePriceBase; }

std::string GameManager::timerText(float seconds) { return engine::NumberText::timerText(seconds); }

// ------------------------------------------------------------- frame helpers

void GameManager::ChangeGraphicWater(bool check) {
    setActive(hdWater, check);
    setActive(nonHDWater, !check);
}

void GameManager::initAnimFx(GameObject* anim) {
    const GameObject* anchor = posAnimFx.get();
    if (!anim || !anchor) return;
    // The effect becomes a sibling of the anchor; an anchor without a parent gives an effect
    // without one.
    engine::Transform* parent = anchor->parent() ? &anchor->parent()->transform() : nullptr;
    GameObject* fx = engine::instantiate(*anim, anchor->transform().position(), anchor->transform().rotation(), parent);
    // A revived bike reappears at the checkpoint's x and y, so both effects can be due at the same
    // spot. The checkpoint effect gives way if a revive effect is still among the siblings.
    if (anim == chekpointAnimFx.get() && parent) {
        // Instances are recognised by their name, the template's plus "(Clone)". Without a revive
        // template the name is empty, and the test in the loop then matches nothing.
        const std::string reviveClone = reviveAnimFx ? reviveAnimFx->name() + "(Clone)" : std::string();
        const GameObject& holder = parent->gameObject();
        for (size_t i = 0; i < holder.childCount(); ++i) {
            const GameObject* child = holder.child(i);
            if (child != fx && !reviveClone.empty() && child->name() == reviveClone) {
                // The copy is only hidden; the delayed destroy below still removes it.
                fx->setActive(false);
                break;
            }
        }
    }
    engine::destroy(fx, kEffectLifetime);
}

// pause() schedules this by its name as a string, so the name must stay the same there, in
// resume's cancelInvoke and in methods().
void GameManager::gameHault() {
    isPause += 1;
    engine::Time::setTimeScale(0);
}

void GameManager::Load() { engine::SceneManager::loadScene(panelIndex); }

void GameManager::Load1() {
    MainMenu::CurrentLevel += 1;
    reloadScene();
}

// ------------------------------------------------------------- ride setters

// Once the ride has ended its input is over: a throttle press must not start the timer again.
void GameManager::isThrottledefine(bool forward) {
    if (rideOver()) return;
    if (!isTimeRun) isTimeRun = true;
    isThrottleforward = forward;
    // The exhaust object follows the throttle; without a bike controller only the flag changes.
    if (BikeController* bike = bikeController()) setActive(bike->exhaust, forward);
}

void GameManager::isbrakedefine(bool brake) {
    if (!rideOver()) isBrakebackward = brake;
}
void GameManager::isLeftdefine(bool left) {
    if (!rideOver()) isleftside = left;
}
void GameManager::isrightdefine(bool right) {
    if (!rideOver()) isRightside = right;
}

void GameManager::isNitrodefine(bool nitro) {
    if (rideOver()) return;
    isNitro = nitro;
    if (BikeController* bike = bikeController()) setActive(bike->thruster, nitro);
}

void GameManager::jump() {
    // isJump works as a latch: it is set here and nothing in this class clears it, so further
    // presses do nothing until it is reset from outside.
    if (isJump || rideOver()) return;
    isJump = true;
    if (engine::Rigidbody* body = bikeBody()) body->addForce({0, kJumpForce, 0}, engine::ForceMode::Force);
}

void GameManager::select_a_control(int control) {
    // Writes the same stored key that toggleControl flips between 0 and 1.
    Prefs::setInt(StoredKeys::control, control);
    setActive(controlPanel, false);
    engine::Time::setTimeScale(1);
}

void GameManager::cancel() { invoke("Faileddelay", kFailedDelay); }

void GameManager::Faileddelay() {
    // Counts 1, 2, 0 in turn, and only from level 2 on.
    if (MainMenu::CurrentLevel >= 2) isFail = (isFail + 1) % 3;
}

// ------------------------------------------------------------- buttons

void GameManager::Buttonsargs(const std::string& btnName) {
    // Names are compared exactly, including case ("Retry" but "reward"). Renaming one here without
    // changing its callers leaves a button that only logs a warning. pauseIfRiding and update also
    // come in through these names.
    if (btnName == "Retry") retry();
    else if (btnName == "Home") home();
    else if (btnName == "Pause") pause();
    else if (btnName == "Resume") resume();
    else if (btnName == "Next") next();
    else if (btnName == "reward") reward();
    else if (btnName == "WatchVideo") watchVideo();
    else if (btnName == "control") toggleControl();
    else if (btnName == "usecoins") useCoins();
    else Log::warn("GameManager: no button named \"", btnName, "\"; ignored");
}

void GameManager::click() {
    if (engine::AudioSource* sound = buttonsound.get()) sound->play();
}

// The reload brings a new manager with its fields at their initial or scene values; only the
// statics carry over.
void GameManager::reloadScene() { engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex()); }

void GameManager::retry() {
    // The statics are cleared before the reload because the next start() reads them: the timer
    // text from currentTimer, the bike's place from isRespawn.
    isRespawn = false;
    star = 3;
    lastPointPosition = engine::Vector3::zero();
    AnalyticsManager::Instance()->Replay(MainMenu::CurrentLevel);
    currentTimer = 0;
    // A tried bike is lent for one ride: a retry on it goes back to the garage.
    if (StoredSwitches::bikeOwned(MainMenu::CurrentBike).on()) reloadScene();
    else engine::SceneManager::loadScene(SceneIndex::Menu);
    click();
}

void GameManager::home() {
    click();
    panelIndex = SceneIndex::Menu;
    isPause = 0;
    // A press from the pause panel comes with time stopped, and the menu would otherwise open
    // frozen.
    engine::Time::setTimeScale(1);
    click();
    // isRespawn and star keep their values here; freshAttempt is what resets them together with
    // the timer and checkpoint.
    lastPointPosition = engine::Vector3::zero();
    currentTimer = 0;
    engine::SceneManager::loadScene(SceneIndex::Menu);
}

void GameManager::pause() {
    click();
    if (engine::AudioSource* music = gamePlayeAudio.get()) music->stop();
    setActive(HUDPanel, false);
    // The ride buttons disappear with the HUD, so the release of a held one may not arrive; a
    // throttle left on would drive the bike after resuming.
    isRightside = isThrottleforward = isBrakebackward = isleftside = false;
    setActive(LevelPausePanel, true);
    // The method is looked up by name, so it has to stay listed in methods().
    invoke("gameHault", kPauseFreezeDelay);
}

void GameManager::resume() {
    // A resume inside the pause's short delay must not let the freeze land afterwards.
    cancelInvoke("gameHault");
    if (GameConfig::musiconoff) {
        if (engine::AudioSource* music = gamePlayeAudio.get()) music->play();
    }
    // Undoes a freeze that has already landed; the cancel above deals with one still waiting.
    engine::Time::setTimeScale(1);
    // The riding display came down with the end of the ride; a pause after it does not bring it back.
    setActive(HUDPanel, !rideOver());
    setActive(LevelPausePanel, false);
    click();
}

void GameManager::next() {
    click();
    isRespawn = false;
    currentTimer = 0;
    MainMenu::CurrentLevel += 1;
    lastPointPosition = engine::Vector3::zero();
    const bool bikeOwned = StoredSwitches::bikeOwned(MainMenu::CurrentBike).on();
    // CurrentLevel has already gone up, so with a maxLevel of 30, finishing level 30 compares 31
    // and leads to the menu. Below that limit an owned bike rides on, and so does one not owned
    // while UnLockBikePanel is open; with that panel closed it goes back to the menu.
    if ((!isActive(UnLockBikePanel) && !bikeOwned) || MainMenu::CurrentLevel > GameConfig::maxLevel) {
        engine::SceneManager::loadScene(SceneIndex::Menu);
    } else {
        reloadScene();
    }
}

void GameManager::reward() {
    // Refuses a second video, and also a video while a coin revive is waiting for its reload.
    if (reviving()) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsRewardedAvailable()) return;
    // The pending state and both handlers must be in place before ShowRewarded, because the result
    // can arrive before that call returns.
    reviveVideo_.begin();
    ads->onAdsShow.add(this, &GameManager::onReviveVideoOpened);
    ads->onRewardAdsComplete.add(this, &GameManager::OnAdsComplete);
    ads->ShowRewarded();
    // The video may have ended already (a show that failed at once); then the clock stays on.
    if (!reviveVideo_.out) return;
    engine::Time::setTimeScale(0);
    startCoroutine(giveUpUnopenedReviveVideo());
}

void GameManager::onReviveVideoOpened() { reviveVideo_.markOpened(); }

engine::Routine GameManager::giveUpUnopenedReviveVideo() {
    // Waits in real time because reward() has set the time scale to 0; a wait in game time would
    // not end.
    co_await engine::Wait::realSeconds(PendingAd::kOpenLimitSeconds);
    // A video that has opened or finished by now is left to OnAdsComplete.
    if (!reviveVideo_.unopened()) co_return;
    Log::warn("GameManager: the revive video did not open within ", PendingAd::kOpenLimitSeconds,
              " s; the offer goes on without it");
    if (AdsManager* ads = AdsManager::existing()) {
        // With the handlers gone, a result that comes late no longer reaches this object and
        // cannot start a revive after the offer has gone on.
        ads->onRewardAdsComplete.remove(this, &GameManager::OnAdsComplete);
        ads->onAdsShow.remove(this, &GameManager::onReviveVideoOpened);
    }
    // Makes reviving() false again, so the player can still ask for another video or pay with
    // coins.
    reviveVideo_.end();
    engine::Time::setTimeScale(1);
}

void GameManager::watchVideo() {
    // One revive per attempt in flight: the reload it asked for has not happened yet.
    if (reviving_) return;
    // Nothing sets this back to false; the manager of the reloaded scene starts with its own
    // false.
    reviving_ = true;
    click();
    // Each revive costs one star, down to zero: 3, 2, 1, 0.
    if (star > 0) star -= 1;
    // Must be set before the reload, since the next scene's placeBike reads it. The timer and
    // checkpoint are deliberately not cleared, unlike in retry().
    isRespawn = true;
    reloadScene();
}

void GameManager::toggleControl() {
    int control = Prefs::getInt(StoredKeys::control, 0);
    if (control != 0 && control != 1) {
        Log::warn("GameManager: stored \"control\" is ", control, ", expected 0 or 1; read as 0");
        control = 0;
    }
    // An unexpected stored value such as 7 was read as 0 above, so it is replaced by 1.
    Prefs::setInt(StoredKeys::control, control == 0 ? 1 : 0);
}

void GameManager::useCoins() {
    // This has to come before the payment. watchVideo would also refuse a second revive, but only
    // after the coins had been taken.
    if (reviving()) return;
    click();
    // A balance equal to the price is enough: 2500 coins pay for a price of 2500.
    if (StoredCoins::balance() < CoinsToRevive) {
        setActive(NotEnoughCoins, true);
        return;
    }
    AnalyticsManager::Instance()->ReviveByCoinShow(MainMenu::CurrentLevel, CoinsToRevive);
    StoredCoins::take(CoinsToRevive);
    watchVideo();
}

// ------------------------------------------------------------- finish, crash, revive video

void GameManager::levelComplete() {
    // A finish reported after a crash (or by content with no detector) follows the one gate.
    if (rideEnding == RideEnding::Crash) return;
    // A ride already ended as Finish passes both tests, so a caller may call endRide itself and
    // then come here for the result panel.
    if (rideEnding == RideEnding::None) endRide(RideEnding::Finish);
    if (GameObject* panel = LevelCompletepanel.get()) {
        if (auto* result = panel->getComponent<LevelResult>()) return result->levelComplete();
    }
    // No result panel yet: the ride ends where it is, showing the time ridden.
    isCompleted = true;
    setText(currentTimeText, timerText(currentTimer));
}

void GameManager::levelFailed() {
    if (GameObject* panel = LevelFailedPanel.get()) {
        if (auto* fail = panel->getComponent<FailPanel>()) fail->levelFailed();
    }
}

void GameManager::OnAdsComplete(bool isDone) {
    // Done before any early return, because the clock must run again however the video ended.
    engine::Time::setTimeScale(1);
    AdsManager* ads = AdsManager::Instance();
    // Both handlers come off here, since reward() adds them anew for each video.
    ads->onRewardAdsComplete.remove(this, &GameManager::OnAdsComplete);
    ads->onAdsShow.remove(this, &GameManager::onReviveVideoOpened);
    // end() stands first on purpose: it closes the pending state even when isDone is false. With
    // the operands swapped, a video broken off early would leave reviving() true and block further
    // revives.
    if (!reviveVideo_.end() || !isDone) return;
    AnalyticsManager::Instance()->ReviveVideoShow(MainMenu::CurrentLevel);
    watchVideo();
}

bool GameManager::endRide(RideEnding how) {
    // The first ending wins: a finish reported after a crash returns false and rideEnding stays
    // Crash. A level start that was abandoned has also set isCompleted, so it returns false there
    // with rideEnding still None.
    if (rideOver() || how == RideEnding::None) return false;
    rideEnding = how;
    isCompleted = true;
    isThrottleforward = isNitro = isleftside = isRightside = false;
    setActive(HUDPanel, false);
    return true;
}

// Touches statics only, so it needs no live manager. numberMainSound is left alone, which keeps
// the music moving on from level to level.
void GameManager::freshAttempt() {
    currentTimer = 0;
    lastPointPosition = engine::Vector3::zero();
    isRespawn = false;
    star = 3;
}

void GameManager::onDestroy() {
    // The manager outlives every scene: leave nothing on its lists that points here.
    AdsManager* ads = AdsManager::existing();
    // Null means there is no ads manager and so no list to leave.
    if (!ads) return;
    ads->onRewardAdsComplete.remove(this, &GameManager::OnAdsComplete);
    ads->onAdsShow.remove(this, &GameManager::onReviveVideoOpened);
}

// ------------------------------------------------------------- names and statics

const engine::MethodTable& GameManager::methods() const {
    // Methods that are called by name are found here. invoke needs "gameHault" and "Faileddelay";
    // dropping either entry would break the pause freeze or the delayed step after cancel().
    static const auto table = engine::MethodTable::of<GameManager>({
        {"gameHault", &GameManager::gameHault},
        {"Load", &GameManager::Load},
        {"Load1", &GameManager::Load1},
        {"PlayS", &GameManager::PlayS},
        {"jump", &GameManager::jump},
        {"cancel", &GameManager::cancel},
        {"Faileddelay", &GameManager::Faileddelay},
        {"levelComplete", &GameManager::levelComplete},
        {"levelFailed", &GameManager::levelFailed},
    });
    return table;
}

const engine::FieldTable& GameManager::fields() const {
    using engine::copyOnly;
    using engine::field;
    using G = GameManager;
    // Clips, materials and the sky come from code-built scenes only; everything else a scene file can set.
    static const auto table = engine::FieldTable::of<GameManager>(
        {
            field("speedoMeter", &G::speedoMeter),
            field("LevelFailedPanel", &G::LevelFailedPanel),
            field("LevelCompletepanel", &G::LevelCompletepanel),
            field("LevelPausePanel", &G::LevelPausePanel),
            field("HUDPanel", &G::HUDPanel),
            field("ratesUsPanel", &G::ratesUsPanel),
            field("levels", &G::levels),
            field("playerBike", &G::playerBike),
            field("playerbikepos", &G::playerbikepos),
            field("mainCamera", &G::mainCamera),
            field("controlPanel", &G::controlPanel),
            field("NotEnoughCoins", &G::NotEnoughCoins),
            field("panelIndex", &G::panelIndex),
            field("isPause", &G::isPause),
            field("front_flips", &G::front_flips),
            field("back_flips", &G::back_flips),
            field("target_time_for_3_stars", &G::target_time_for_3_stars),
            field("target_time_for_2_stars", &G::target_time_for_2_stars),
            field("btnComplete", &G::btnComplete),
            field("x2Panel", &G::x2Panel),
            field("frontFlipText", &G::frontFlipText),
            field("completeNumberText", &G::completeNumberText),
            field("totalTimeText", &G::totalTimeText),
            field("frontFlipCoinsText", &G::frontFlipCoinsText),
            field("completeCoinsText", &G::completeCoinsText),
            field("totalTimeCoinsText", &G::totalTimeCoinsText),
            field("totalText", &G::totalText),
            field("starTextNeededText", &G::starTextNeededText),
            field("currentTimeText", &G::currentTimeText),
            field("UseCoinsText", &G::UseCoinsText),
            field("TotalCoinsText", &G::TotalCoinsText),
            field("txtLevel", &G::txtLevel),
            field("isThrottleforward", &G::isThrottleforward),
            field("isNitro", &G::isNitro),
            field("isBrakebackward", &G::isBrakebackward),
            field("isleftside", &G::isleftside),
            field("isRightside", &G::isRightside),
            field("isFailRewarded", &G::isFailRewarded),
            copyOnly("allmainAudioSound", &G::allmainAudioSound),
            field("CompleteSound", &G::CompleteSound),
            field("FailedSound", &G::FailedSound),
            field("chechkpointsound", &G::chechkpointsound),
            field("buttonsound", &G::buttonsound),
            field("gamePlayeAudio", &G::gamePlayeAudio),
            field("CoinSound", &G::CoinSound),
            field("FireWorkSound", &G::FireWorkSound),
            field("GoodJobSound", &G::GoodJobSound),
            field("playerDirection", &G::playerDirection),
            copyOnly("tubeTransparent", &G::tubeTransparent),
            copyOnly("tubeTransparent1", &G::tubeTransparent1),
            copyOnly("SkyBoxNew", &G::SkyBoxNew),
            field("isCompleted", &G::isCompleted),
            field("isFinished", &G::isFinished),
            field("CoinsToRevive", &G::CoinsToRevive),
            field("complete", &G::complete),
            field("flipAnimFx", &G::flipAnimFx),
            field("chekpointAnimFx", &G::chekpointAnimFx),
            field("reviveAnimFx", &G::reviveAnimFx),
            field("posAnimFx", &G::posAnimFx),
            field("isJump", &G::isJump),
            field("isTimeRun", &G::isTimeRun),
            field("hdWater", &G::hdWater),
            field("nonHDWater", &G::nonHDWater),
            field("UnLockBikePanel", &G::UnLockBikePanel),
            field("staranimated", &G::staranimated),
            field("lives", &G::lives),
            field("throttleButton", &G::throttleButton),
            field("brakeButton", &G::brakeButton),
            field("leftRightButton", &G::leftRightButton),
            field("jumpButton", &G::jumpButton),
            field("credits", &G::credits),
            field("backFlip", &G::backFlip),
            field("frontFlip", &G::frontFlip),
            field("completeCoins", &G::completeCoins),
            field("levelNumber", &G::levelNumber),
            field("backFlipText", &G::backFlipText),
            field("backFlipCoinsText", &G::backFlipCoinsText),
            field("lifeText", &G::lifeText),
            field("isTutorialInProgress", &G::isTutorialInProgress),
        },
        &Component::fields());
    // rideEnding, reviving_ and reviveVideo_ are not listed, so this table offers no way to set
    // them. A new member that a scene should set needs its own entry, under the exact name the
    // scene uses.
    return table;
}

// Goes further than freshAttempt: it also drops the live instance, the music index and the
// remaining counters. A static added to the class needs a line here, or its value leaks into the
// next run in the same process.
void GameManager::resetStatics() {
    instance.reset();
    currentTimer = 0;
    star = 3;
    isRespawn = false;
    lastPointPosition = engine::Vector3::zero();
    numberMainSound = 0;
    isFail = 0;
    isComplete = 0;
    isRewardPanelShown = false;
}
