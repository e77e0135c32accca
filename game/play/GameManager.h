#pragma once
// The gameplay scene's level play controller: starts the chosen level with the
// chosen bike, runs the riding timer, music, water, back key and coin display
// every frame, keeps the ride flags the bike controller reads, and answers
// every button of the scene. Other gameplay components reach it through
// `instance`; the statics carry one level attempt across the scene reloads of
// a revive (see the state dump, which lists them by name).
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"

#include "game/play/PendingAd.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Rigidbody;
class Slider;
class Text;
} // namespace engine

class BikeController;

class GameManager : public engine::Component {
public:
    template <class T> using Ref = engine::Ref<T>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using SoundRef = engine::Ref<engine::AudioSource>;

    // One level attempt, across the reloads of a revive.
    static inline Ref<GameManager> instance;
    static inline float currentTimer = 0;                 // seconds ridden in this attempt
    static inline int star = 3;
    static inline bool isRespawn = false;                 // the next level start places the bike at the checkpoint
    static inline engine::Vector3 lastPointPosition{};    // world metres; x == 0 means no checkpoint reached
    static inline int numberMainSound = 0;                // index into allmainAudioSound
    static inline int isFail = 0;
    static inline int isComplete = 0;
    static inline bool isRewardPanelShown = false;

    // Scene references and values, in the order the scene sets them.
    ObjectRef speedoMeter;          // speed display (a SpeedDisplay on it) and the control hub
    ObjectRef LevelFailedPanel;     // child 0 the plain fail view, child 1 the revive offer
    ObjectRef LevelCompletepanel;
    ObjectRef LevelPausePanel;
    ObjectRef HUDPanel;             // ride buttons, timer, coins: hidden when the ride ends or pauses
    ObjectRef ratesUsPanel;
    ObjectRef levels;               // the level instance made at level start
    ObjectRef playerBike;           // bike models as children, in bike-index order, all inactive
    ObjectRef playerbikepos;        // the level's start point (set by FirstPosInlevel)
    ObjectRef mainCamera;           // FollowCamera, camera switcher, animator
    ObjectRef controlPanel;
    ObjectRef NotEnoughCoins;
    int panelIndex = 0;             // build index Load() loads
    int isPause = 0;                // times gameHault ran
    int front_flips = 0;
    int back_flips = 0;
    std::vector<float> target_time_for_3_stars; // seconds, index = level number - 1
    float target_time_for_2_stars = 0;          // seconds, of the current level
    ObjectRef btnComplete;
    ObjectRef x2Panel;
    TextRef frontFlipText, completeNumberText, totalTimeText, frontFlipCoinsText, completeCoinsText,
        totalTimeCoinsText, totalText, starTextNeededText;
    TextRef currentTimeText;        // riding timer on the HUD
    TextRef UseCoinsText;           // revive price
    TextRef TotalCoinsText;         // coin balance on the HUD
    TextRef txtLevel;               // "Level N"
    bool isThrottleforward = false;
    bool isNitro = false;
    bool isBrakebackward = false;
    bool isleftside = false;
    bool isRightside = false;
    bool isFailRewarded = false;    // the revive offer has been shown in this attempt
    std::vector<engine::AudioClipPtr> allmainAudioSound; // music, one clip per level in turn
    SoundRef CompleteSound, FailedSound, chechkpointsound, buttonsound, gamePlayeAudio, CoinSound,
        FireWorkSound, GoodJobSound;
    Ref<engine::Slider> playerDirection; // progress to the finish: max set here, value by the bike
    std::shared_ptr<engine::Material> tubeTransparent, tubeTransparent1;
    std::optional<engine::SkySettings> SkyBoxNew; // the sky of every third level
    bool isCompleted = false;       // the ride has ended (finish or crash); stops the timer
    bool isFinished = false;
    int CoinsToRevive = 0;
    ObjectRef complete;             // the level's finish (tag "Complete")
    ObjectRef flipAnimFx, chekpointAnimFx, reviveAnimFx; // effect templates
    ObjectRef posAnimFx;            // where effects appear; its parent becomes theirs
    bool isJump = false;            // a jump is under way; the bike clears it on landing
    bool isTimeRun = false;         // the timer runs (from the first throttle press)
    ObjectRef hdWater, nonHDWater;  // exactly one is active
    ObjectRef UnLockBikePanel;      // the try-bike offer

    /// How the ride of this attempt ended; the first ending is the only one.
    enum class RideEnding { None, Finish, Crash };
    RideEnding rideEnding = RideEnding::None;

    // Kept for the scenes that set them; the game reads none of these.
    ObjectRef staranimated, lives, throttleButton, brakeButton, leftRightButton, jumpButton, credits, backFlip,
        frontFlip;
    int completeCoins = 0;
    int levelNumber = 0;
    TextRef backFlipText, backFlipCoinsText, lifeText;
    bool isTutorialInProgress = false;

    // Engine hooks.
    /// Becomes the live controller (before the level components that look for it wake).
    void awake() override;
    /// The level start: loads and places everything, or sends the player back to the menu.
    void start() override;
    /// Water, music, timer, back key and coin balance, in that order.
    void update() override;
    /// A window that loses focus mid-ride opens the pause panel, as the back key would (so does
    /// unplugging the controller in use, seen in update).
    void onApplicationFocus(bool focused) override;

    // Level start and frame helpers.
    /// Activates hdWater when `check`, else nonHDWater; the other goes inactive.
    void ChangeGraphicWater(bool check);
    /// Shows an effect template at posAnimFx for one second (no checkpoint effect over a revive effect).
    void initAnimFx(engine::GameObject* anim);
    /// The pause freeze: counts the pause and stops time.
    void gameHault();
    /// Loads the scene `panelIndex`.
    void Load();
    /// Loads the active scene again one level further on.
    void Load1();
    /// Reachable from scene content; does nothing.
    void PlayS() {}
    /// Drops its handlers from the ads manager's lists (a reloaded scene must not be called back).
    void onDestroy() override;

    // Ride setters (true on press, false on release).
    void isThrottledefine(bool forward);
    void isbrakedefine(bool brake);
    void isLeftdefine(bool left);
    void isrightdefine(bool right);
    void isNitrodefine(bool nitro);
    /// One upward push of the bike; ignored while a jump is under way.
    void jump();
    /// Stores the chosen control scheme and closes the choice panel.
    void select_a_control(int control);
    /// The fail panel's animation hook; only steps an unread counter later.
    void cancel();
    void Faileddelay();

    /// The button dispatcher of the gameplay scene; an unknown name is logged and ignored.
    void Buttonsargs(const std::string& btnName);

    // Calls of the finish, the crash and the revive video.
    /// The finish was reached: the result panel takes over (or, without one, the timer stops).
    void levelComplete();
    /// No effect; the crash handling opens the fail panel itself.
    void levelFailed();
    /// The revive video closed; `isDone` when it was watched to the end.
    void OnAdsComplete(bool isDone);

    /// Ends the ride: the timer stops, the riding display goes and ride input is ignored from
    /// now on. False, changing nothing, when the ride had already ended (or never started).
    bool endRide(RideEnding how);
    /// True once the ride has ended.
    bool rideOver() const { return isCompleted; }
    /// True while a revive is under way (paid, or its video out): a second one is refused.
    bool reviving() const { return reviving_ || reviveVideo_.out; }
    /// A level started afresh from the menu: no checkpoint, no time ridden, no revive pending,
    /// a full three stars (whatever an attempt left behind when it was not ended by a button).
    static void freshAttempt();

    /// The active bike model (child CurrentBike of playerBike), or nullptr.
    engine::GameObject* activeBike() const;
    /// The active bike's controller, or nullptr.
    BikeController* bikeController() const;
    /// The active bike's rigid body (its controller's m_body), or nullptr.
    engine::Rigidbody* bikeBody() const;

    /// True once this attempt passed a checkpoint; a checkpoint at exactly x = 0 reads as none.
    static bool checkpointReached() { return lastPointPosition.x != 0; }

    /// "mm : ss" of a riding time; the whole time is rounded first, so 59.7 s reads "01 : 00".
    static std::string timerText(float seconds);
    /// The two-star time of a level with this three-star time (seconds).
    static float twoStarTime(float threeStarSeconds);
    /// The revive price of a level in coins.
    static int revivePrice(int level);

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

    /// Puts every static back to its initial value (a new run inside one process: tests).
    static void resetStatics();

private:
    /// The reason the current level cannot start before anything is made, or empty.
    std::string missingBeforeLoad() const;
    /// Level start steps before the level is made (texts, times, music, time scale).
    void prepareAttempt(int level);
    /// Makes the level; false (back to the menu) when it has no start point or finish.
    bool makeLevel(int level);
    /// The music clip of this attempt.
    void chooseMusic();
    /// Logs why the level cannot start and returns to the menu; nothing stored changes.
    void abandonLevelStart(const std::string& what);
    void placeBike(engine::GameObject& bike);
    /// "Pause", unless a panel that owns the screen (pause, fail, result) is up.
    void pauseIfRiding();
    void click();
    void reloadScene();
    void pause();
    void resume();
    void retry();
    void home();
    void next();
    void reward();
    void watchVideo();
    void toggleControl();
    void useCoins();
    void onReviveVideoOpened();
    engine::Routine giveUpUnopenedReviveVideo();

    bool reviving_ = false;  // the revive's reload has been asked for
    PendingAd reviveVideo_;
};
