#pragma once
// The menu scene's controller: reads the saved progress when the scene starts,
// keeps the coin label, water and music current every frame, answers every
// menu button by name (buttonsargs), closes the topmost layer on the back key,
// and runs the garage (browse, buy, unlock all, try by video) and the level
// row (tile markers, stars, level start, unlock all levels). Other menu
// components reach it through `Instance`, valid only while the menu scene is
// loaded. The statics carry the chosen level and bike into the gameplay scene.
//
// Bikes are numbered from 0 in the order of `bikemodels`; levels from 1 in the
// order of the level row's tiles (the first child of `levels`). A stored bike
// or level number outside those ranges is logged and never used as an index.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AsyncOperation;
class AudioSource;
class Text;
class UiImage;
} // namespace engine
class QuitConfirm;

class MainMenu : public engine::Component {
public:
    template <class T> using Ref = engine::Ref<T>;
    using ObjectRef = Ref<engine::GameObject>;
    using TextRef = Ref<engine::Text>;
    using SoundRef = Ref<engine::AudioSource>;

    static constexpr int kBikePriceStep = 7500;      // coins: bike i costs i times this
    static constexpr int kUnlockAllBikesPrice = 70000; // coins, at most (see unlockAllBikes)
    static constexpr int kUnlockAllBikesCount = 5;   // bikes 0..4
    static constexpr int kUnlockAllLevelsPrice = 70000; // coins
    static constexpr float kShopButtonsPause = 0.5f; // seconds the browse buttons rest after a browse

    // Shared across scenes.
    static inline Ref<MainMenu> Instance;
    static inline int CurrentLevel = 0;       // 1-based level to play
    static inline int CurrentBike = 0;        // bike index ridden in the gameplay scene
    static inline bool toLevelSelection = false; // the next menu start opens the level row
    static inline int bikeindex = 0;          // bike on view in the garage
    static inline bool weeklyReward = false;  // the daily panel was opened once by the menu's animation
    static inline bool isLaunch = true;
    static inline bool animationend = false;

    // Scene references, in the order the scene sets them.
    ObjectRef mainmenuPanel;        // carries the animator mainmenubuttons enables
    ObjectRef garragePanel;         // children 1 and 2 carry the browse buttons
    ObjectRef DealPanel;            // coins for a video
    ObjectRef LevelSelectionPanel;
    ObjectRef LoadingPanel;
    ObjectRef SettingPanel;
    ObjectRef weeklyRewardPanel;
    ObjectRef mainMenuEnviornment;  // 3D backdrop of the main menu and garage
    ObjectRef levelselectionenviornement; // 3D backdrop of the level row
    ObjectRef Ridebtn;              // shown only for an owned bike
    std::vector<ObjectRef> bikemodels; // one per bike index
    TextRef Totalcoinstxt;
    std::vector<TextRef> Pricecoinstxt; // one per bike index
    ObjectRef levels;               // child 0 is the level row, one tile per level
    ObjectRef imgdetail;            // one child per bike index
    ObjectRef pricedetail;          // one child per bike index
    TextRef totalStar;
    int tempstar = 0;               // stars counted at start
    SoundRef mainmenumusic;
    SoundRef buttonsounds;
    ObjectRef unlockAllLevel;       // the unlock-all-levels button
    ObjectRef whBike;               // the garage and level shop's message popup
    TextRef iswhBuymoneytxt;        // its line
    ObjectRef objRewar;             // the reward popup
    TextRef numberReWar;            // its line
    ObjectRef hdWater;
    ObjectRef nonHDWater;
    Ref<QuitConfirm> quitConfirm;   // asked when the back key has nothing left to close
    Ref<engine::UiImage> loadingBar; // inside LoadingPanel: fills with the gameplay scene's load

    // Engine hooks.
    /// Asks for 30 frames per second and becomes the live controller.
    void awake() override;
    /// Reads the saved progress and opens the garage (or the level row after unlocking all levels).
    void start() override;
    /// Water, music, the unlock-all-levels button, the coin label and the back key.
    void update() override;
    void onDestroy() override;

    // Navigation (Part of the menu every screen shares).
    /// The menu's button dispatcher; an unknown name is logged and changes nothing.
    void buttonsargs(const std::string& btnName);
    /// Closes the topmost open layer (the scene's back button, the back key).
    void back_operation() { closeTopLayer(); }
    /// Writes the coin balance into Totalcoinstxt.
    void SetText();
    /// Enables the main menu panel's animator (an animation hook calls it).
    void mainmenubuttons();
    /// Adds coins (refused when the balance would overflow) and closes the coin offer.
    void AddCoin(int coin);
    /// The coin offer's video: pays `adsCoin` when watched to the end.
    void WatchVideoReward(int adsCoin);
    void OnAdsComplete(bool isDone);
    /// Hides the daily reward panel.
    void Closeit();
    void CloseDailyReward() { Closeit(); }

    // Garage.
    /// Shows bike `bikeindex`: model, price, details, price group and ride button.
    void ViewCarGara();
    /// Lets the browse buttons answer again.
    void shopButtons();
    /// Buys every locked bike of 0..4 at once; charges their prices, at most 70000 coins.
    void unlockAllBikes();
    /// Rides the bike on view for one level, for a video.
    void WatchVideoUnlockBike();
    void OnAdsCompleteUnlockBike(bool isDone);

    // Level row.
    /// Shows each tile's completed, next, selected or locked state.
    void changeMaterial();
    /// Starts level `levelNum` at once (the garage's try-bike video).
    void LoadLevel(int levelNum);
    /// Starts CurrentLevel, after a "StartGame" interstitial when the remote value asks for one.
    void LoadLevel();
    void InterVideoShow();
    void OnInterClose();
    void LoadGamePlay();
    /// Unlocks every level for 70000 coins and reopens the menu on the level row.
    void UnlockAllLevel();
    /// Picks the tile of `level` (a tap on it): the selected marker, the star counter, the click.
    void pickLevel(int level);
    /// Picks the tile `step` places along the row from the selected one (the row's arrow buttons, keys).
    void pickNeighbour(int step);

    /// Shows hdWater when `check`, else nonHDWater.
    void ChangeGraphicWater(bool check);

    // Queries.
    /// Number of bikes (the length of bikemodels).
    int bikeCount() const { return static_cast<int>(bikemodels.size()); }
    /// Shows `text` in the menu's message box.
    void showMessage(const std::string& text);
    /// True once a level start has begun (its scene is loading).
    bool levelStarting() const { return levelStarting_; }
    /// Number of levels (tiles in the level row).
    int levelCount() const;
    /// The tile of a level (1-based), or nullptr.
    engine::GameObject* levelTile(int level) const;
    /// Stored "Bike" + index is 1.
    static bool bikeOwned(int index);
    /// The price of a bike in coins.
    static int bikePrice(int index) { return index * kBikePriceStep; }
    /// The highest level finished (stored "Levels"), clamped to 0..levelCount() with a log line.
    int levelsDone(const char* reader) const;
    /// True when `level` may be played (at most one past the highest finished).
    bool levelPlayable(int level) const;
    /// False when the tile of `level` is marked unavailable (its level file did not read).
    bool levelAvailable(int level) const;
    /// How far the gameplay scene's load has come, 0..1 (0 before a start).
    float loadProgress() const;
    /// Plays the click sound.
    void click();

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

    /// Puts every static back to its initial value (a new run inside one process: tests).
    static void resetStatics();

private:
    /// What back_operation does; false when nothing was closed (the main menu is showing).
    bool closeTopLayer();
    static bool backKeyTakenByPanel();
    void play();
    void select();
    void quit();
    void showGarage();
    void showLevelSelection();
    void browse(int step);
    void buy();
    void setShopButtonsInteractable(bool interactable);
    void showReward(const std::string& text);
    void fillStars();
    /// The checks and panel changes both level starts share; false when the level cannot start.
    bool prepareLevelStart(int& level);
    void dailyRewardCheck();

    bool keepStoredBike_ = false; // the stored bike was out of range: show bike 0 without storing it
    bool levelStarting_ = false;  // a start is on its way: a second tap starts nothing more
    std::shared_ptr<engine::AsyncOperation> loading_; // the gameplay scene's load, once started
};
