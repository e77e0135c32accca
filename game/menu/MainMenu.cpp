/*
 * Turns saved progress into what the menu shows: start() reads the stored bike, level and star
 * values, range-checks them and sets up the panels, then update() polls preferences and the back
 * key every frame. Button names arrive in buttonsargs() and lead to handlers that switch panels,
 * and purchases must get past CoinBalance::spend before an unlock is stored. Level starts go
 * through prepareLevelStart(), which lets one start through per menu instance, and then load the
 * gameplay scene directly or after an interstitial closes. Ad callbacks are registered just before
 * an ad is shown, unregister themselves when they fire, and are swept up by onDestroy(). The
 * chosen level and bike are static, so they outlive the scene.
 */
#include "game/menu/MainMenu.h"

#include "game/menu/CoinBalance.h"
#include "game/menu/PlayScript.h"
#include "game/menu/QuitConfirm.h"
#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/FirstLogin.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "game/state/StoredSwitch.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

using engine::GameObject;
using engine::Log;
using engine::Prefs;

namespace {
constexpr int kMenuFrameRate = 30;  // frames per second a phone runs the menu at
constexpr int kDailyCards = 6;      // days 0..5
constexpr int kMaxStarsPerLevel = 3;
// Fixed text, not computed from levelCount(): 60 equals 20 levels at kMaxStarsPerLevel, so a row
// of another length needs a different suffix.
constexpr const char* kStarTotalSuffix = "/60";
constexpr const char* kRewardPrefix = "You have receive ";
constexpr const char* kNotEnoughMoney = "Not enough money";

// An empty reference is skipped, so a scene that leaves a panel unset still runs the rest of a
// panel switch.
void setActive(const MainMenu::ObjectRef& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
// An unset object counts as closed, which lets closeTopLayer() move on to the next layer.
bool isActive(const MainMenu::ObjectRef& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}
void setText(const MainMenu::TextRef& text, std::string value) {
    if (engine::Text* t = text.get()) t->setText(std::move(value));
}
/// Hides every child of `parent` and shows child `index` (when it exists).
void showOnlyChild(const GameObject* parent, int index) {
    if (!parent) return;
    // The counter is compared as an int so that an index of -1 matches no child and hides them
    // all; ViewCarGara() uses that to clear the prices of an owned bike.
    for (size_t i = 0; i < parent->childCount(); ++i) parent->child(i)->setActive(static_cast<int>(i) == index);
}
std::string unavailableLine(int level) {
    return "Level " + std::to_string(level) + " cannot be played: its level file did not load";
}
void setAnimatorEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* animator = object->getComponent<engine::Animator>()) animator->setEnabled(enabled);
}
} // namespace

// ---------------------------------------------------------------- engine hooks

void MainMenu::awake() {
    engine::Application::setTargetFrameRate(kMenuFrameRate);
    Instance = this;
    // The back key closes the menu's own layers first; the quit question comes when none is left.
    if (QuitConfirm* quitBox = quitConfirm.get()) quitBox->opensOnBack = false;
}

// The order matters: levelCount() bounds the level that is read, and bikeindex and CurrentLevel
// must be settled before ViewCarGara() and changeMaterial() draw from them.
void MainMenu::start() {
    GameConfig::maxLevel = levelCount();
    // The next level to play. With 20 tiles and all 20 finished this is 21, one past the row;
    // prepareLevelStart() and pickNeighbour() bring it back to 20.
    CurrentLevel = levelsDone("menu start") + 1;
    GameManager::isRespawn = false;
    tempstar = 0;
    // The time scale is engine-wide, so a value set during another scene would still apply here.
    engine::Time::setTimeScale(1);
    engine::AudioListener::setPause(!GameConfig::soundonoff);
    if (GameConfig::soundonoff) click();

    const int stored = Prefs::getInt(StoredKeys::BikeModels, 0);
    // With 5 bikes a stored 7 shows bike 0, and keepStoredBike_ stops the first ViewCarGara() from
    // overwriting the 7. Starting a level still stores the bike on view. An empty garage takes
    // this branch too, since 0 >= 0.
    if (stored < 0 || stored >= bikeCount()) {
        Log::warn("MainMenu: stored \"BikeModels\" is ", stored, " but the garage holds ", bikeCount(),
                  " bikes; showing bike 0 (the stored value is kept)");
        bikeindex = 0;
        keepStoredBike_ = true;
    } else {
        bikeindex = stored;
    }
    showOnlyChild(imgdetail.get(), bikeindex);
    fillStars();
    SetText();

    // Set by UnlockAllLevel() before it reloads this scene. It is cleared at once so that the next
    // ordinary menu start opens the garage again.
    if (toLevelSelection) {
        toLevelSelection = false;
        setActive(mainmenuPanel, false);
        setActive(garragePanel, false);
        setActive(LevelSelectionPanel, true);
        setActive(levelselectionenviornement, true);
        setActive(mainMenuEnviornment, false);
        // A bike lent for one ride is not taken into the level row a purchase reopened.
        if (!bikeOwned(bikeindex)) bikeindex = 0;
        // Goes through select() so that CurrentBike follows bikeindex as in a normal choice. If
        // the bike is not owned, select() shows its message and the panels set above stay as they
        // are.
        buttonsargs("select");
    } else {
        setActive(mainmenuPanel, false);
        setActive(garragePanel, true);
        setActive(mainMenuEnviornment, true);
        setActive(LevelSelectionPanel, false);
        setActive(levelselectionenviornement, false);
    }
    ViewCarGara();
    changeMaterial();
    AdsManager::Instance()->ShowBanner();
    dailyRewardCheck();
}

void MainMenu::update() {
    // Polled each frame, so flipping the stored switch changes the water without any notification.
    ChangeGraphicWater(StoredSwitches::waterHD().on());
    if (engine::AudioSource* music = mainmenumusic.get()) {
        if (!GameConfig::musiconoff) music->stop();
        else if (!music->isPlaying()) music->play();
    }
    // Compares the raw stored value, because levelsDone() would log a warning on every frame if
    // the value were out of range. A number above the row's length also means nothing is left to
    // unlock.
    if (Prefs::getInt(StoredKeys::Levels, 1) >= levelCount()) setActive(unlockAllLevel, false);
    SetText();
    // Stays at 0 until LoadGamePlay() has begun its asynchronous load; the direct loadScene()
    // starts never move the bar.
    if (engine::UiImage* bar = loadingBar.get()) bar->setFillAmount(loadProgress());

    // The key goes to the first taker: an open quit box, then a focused panel with its own back
    // button, then the topmost menu layer. The quit question opens when closeTopLayer() reports
    // that nothing was closed.
    if (engine::Input::backPressed()) {
        QuitConfirm* quitBox = quitConfirm.get();
        if (quitBox && quitBox->isOpen()) return; // the box answers the back key itself
        if (backKeyTakenByPanel()) return;
        if (!closeTopLayer() && quitBox) quitBox->Open();
    }
}

// The callbacks are bound to this object, so one still registered when the scene goes would be
// called on a destroyed menu. All three are removed whether or not an ad was pending.
void MainMenu::onDestroy() {
    AdsManager* ads = AdsManager::Instance();
    ads->onRewardAdsComplete.remove(this, &MainMenu::OnAdsComplete);
    ads->onRewardAdsComplete.remove(this, &MainMenu::OnAdsCompleteUnlockBike);
    ads->onAdsInterClose.remove(this, &MainMenu::OnInterClose);
    // Cleared only while it still points here, so a newer menu that has already taken Instance in
    // its awake() keeps it.
    if (Instance.get() == this) Instance.reset();
}

// ---------------------------------------------------------------- navigation

void MainMenu::buttonsargs(const std::string& btnName) {
    // Matching is exact and case-sensitive ("play" but "Quit"), so a button's name and the string
    // here must change together. Work that needs checks goes to a helper; plain panel switches are
    // done in place.
    if (btnName == "play") play();
    else if (btnName == "select") select();
    else if (btnName == "Quit") quit();
    else if (btnName == "Yes") engine::Device::quit();
    else if (btnName == "No") click();
    else if (btnName == "Setting") {
        click();
        setActive(SettingPanel, true);
    } else if (btnName == "GarrageBack") {
        click();
        setActive(garragePanel, false);
        setActive(mainmenuPanel, true);
        AdsManager::Instance()->ShowBanner();
    } else if (btnName == "Cashadd") {
        click();
        setActive(DealPanel, true);
    } else if (btnName == "LevelSelectionBack") {
        click();
        setActive(LevelSelectionPanel, false);
        setActive(garragePanel, true);
        setActive(levelselectionenviornement, false);
        setActive(mainMenuEnviornment, true);
    } else if (btnName == "SettingBack") {
        click();
        setActive(SettingPanel, false);
    } else if (btnName == "Dealbackbtn") {
        click();
        setActive(DealPanel, false);
        setActive(garragePanel, true);
    } else if (btnName == "Next") browse(+1);
    else if (btnName == "Prev") browse(-1);
    else if (btnName == "RateUs") click();
    else if (btnName == "levelNext") pickNeighbour(+1);
    else if (btnName == "levelPrev") pickNeighbour(-1);
    else if (btnName == "buy") buy();
    else Log::warn("MainMenu: no button named \"", btnName, "\"; ignored");
}

void MainMenu::play() {
    AnalyticsManager::Instance()->ClickPlayNow();
    setActive(mainmenuPanel, false);
    setActive(garragePanel, true);
    click();
}

void MainMenu::select() {
    if (!bikeOwned(bikeindex)) {
        // The ride button is hidden on a locked bike; a key or a script can still get here.
        showMessage("Buy this bike or try it with a video first");
        click();
        return;
    }
    // Copied only after the ownership test, because bikeindex may be a locked bike the player is
    // merely looking at. The video trial sets CurrentBike without that test.
    CurrentBike = bikeindex;
    setActive(LevelSelectionPanel, true);
    setActive(garragePanel, false);
    setActive(mainmenuPanel, false);
    setActive(levelselectionenviornement, true);
    setActive(mainMenuEnviornment, false);
    click();
    AdsManager::Instance()->ShowBanner();
}

void MainMenu::quit() {
    click();
    engine::Device::quit();
}

// A box with a back button of its own (a popup's OK, the rate-us "Not now") had the key pressed
// on it by the key navigation: the layers under it stay.
bool MainMenu::backKeyTakenByPanel() {
    const engine::UiSystem* ui = engine::UiSystem::current();
    const engine::FocusPanel* keys = ui ? ui->navigator().panel() : nullptr;
    // With no UI system or no focused panel this is false, so update() goes on to closeTopLayer().
    return keys && keys->backButton;
}

bool MainMenu::closeTopLayer() {
    // The order of these tests is the stacking order, and one call closes one layer. With Settings
    // open over the garage, the first press closes Settings, the second swaps the garage for the
    // main menu, and the third returns false.
    if (isActive(weeklyRewardPanel)) {
        setActive(weeklyRewardPanel, false);
    } else if (isActive(SettingPanel)) {
        setActive(SettingPanel, false);
    } else if (isActive(DealPanel)) {
        setActive(DealPanel, false);
    } else if (isActive(mainmenuPanel)) {
        return false;
    } else if (isActive(garragePanel)) {
        setActive(garragePanel, false);
        setActive(mainmenuPanel, true);
    } else if (isActive(LevelSelectionPanel)) {
        setActive(levelselectionenviornement, false);
        setActive(LevelSelectionPanel, false);
        setActive(garragePanel, true);
        // bikeindex is a public static, so it is checked before it indexes bikemodels. A missing
        // model or animator only skips the animation; the layer still counts as closed.
        if (bikeindex >= 0 && bikeindex < bikeCount()) {
            if (GameObject* bike = bikemodels[static_cast<size_t>(bikeindex)].get()) {
                if (auto* animator = bike->getComponent<engine::Animator>()) animator->setTrigger("play");
            }
        }
    } else {
        return false;
    }
    return true;
}

void MainMenu::SetText() { setText(Totalcoinstxt, std::to_string(CoinBalance::read())); }

void MainMenu::mainmenubuttons() { setAnimatorEnabled(mainmenuPanel.get(), true); }

void MainMenu::AddCoin(int coin) {
    CoinBalance::add(coin, "MainMenu.AddCoin");
    if (Instance) setActive(DealPanel, false);
}

void MainMenu::WatchVideoReward(int adsCoin) {
    // The completion callback receives only a bool, so the amount waits here until OnAdsComplete()
    // pays it out.
    GameConfig::videoAdsCoins = adsCoin;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsRewardedAvailable()) return;
    // A second tap before the video opens must not pay twice: one registration at most.
    ads->onRewardAdsComplete.remove(this, &MainMenu::OnAdsComplete);
    ads->onRewardAdsComplete.add(this, &MainMenu::OnAdsComplete);
    ads->ShowRewarded();
}

void MainMenu::OnAdsComplete(bool isDone) {
    // Unregistered before the result is looked at, so a video that was not finished leaves no
    // callback behind to pay for a later one.
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &MainMenu::OnAdsComplete);
    if (!isDone) return;
    AnalyticsManager::Instance()->HomeVideoCoin(CurrentLevel);
    AddCoin(GameConfig::videoAdsCoins);
    if (objRewar) showReward(kRewardPrefix + std::to_string(GameConfig::videoAdsCoins) + "Coin");
}

void MainMenu::Closeit() { setActive(weeklyRewardPanel, false); }

void MainMenu::click() {
    if (engine::AudioSource* sound = buttonsounds.get()) sound->play();
}

void MainMenu::showMessage(const std::string& text) {
    // The line is written before the popup is shown, so it does not open on the previous message.
    setText(iswhBuymoneytxt, text);
    setActive(whBike, true);
}

void MainMenu::showReward(const std::string& text) {
    setText(numberReWar, text);
    setActive(objRewar, true);
}

void MainMenu::ChangeGraphicWater(bool check) {
    setActive(hdWater, check);
    setActive(nonHDWater, !check);
}

// ---------------------------------------------------------------- garage

bool MainMenu::bikeOwned(int index) { return StoredSwitches::bikeOwned(index).on(); }

// Redraws all that depends on bikeindex, so callers set bikeindex first. An out-of-range value
// leaves the previous view untouched.
void MainMenu::ViewCarGara() {
    if (bikeindex < 0 || bikeindex >= bikeCount()) {
        Log::warn("MainMenu: bike ", bikeindex, " is not in the garage (", bikeCount(), " bikes); view unchanged");
        return;
    }
    for (int i = 0; i < bikeCount(); ++i) {
        if (GameObject* model = bikemodels[static_cast<size_t>(i)].get()) model->setActive(i == bikeindex);
    }
    // The label list is a separate scene array and may be shorter than bikemodels, hence its own
    // bounds check. Bike 3 reads 3 * 7500 = 22500.
    if (static_cast<size_t>(bikeindex) < Pricecoinstxt.size()) {
        setText(Pricecoinstxt[static_cast<size_t>(bikeindex)], std::to_string(bikePrice(bikeindex)));
    }
    const bool owned = bikeOwned(bikeindex);
    setActive(Ridebtn, owned);
    showOnlyChild(imgdetail.get(), bikeindex);
    showOnlyChild(pricedetail.get(), owned ? -1 : bikeindex);
    // Only an owned bike is stored, so looking at a locked one does not change what the next menu
    // start shows. A pending keepStoredBike_ uses up one such write instead.
    if (owned) {
        if (keepStoredBike_) keepStoredBike_ = false;
        else Prefs::setInt(StoredKeys::BikeModels, bikeindex);
    }
}

void MainMenu::browse(int step) {
    // An empty garage would make the modulo below divide by zero.
    if (bikeCount() == 0) return;
    setShopButtonsInteractable(false);
    click();
    keepStoredBike_ = false; // the player moved on: what is shown now may be stored
    // The remainder of a negative number is negative in C++, so the count is added before a second
    // modulo. With 5 bikes, Prev from 0 gives -1, then 4; Next from 4 gives 0.
    bikeindex = ((bikeindex + step) % bikeCount() + bikeCount()) % bikeCount();
    ViewCarGara();
    // Looked up by name, so "shopButtons" must stay in methods(); without that call the browse
    // buttons would remain disabled after the first browse.
    invoke("shopButtons", kShopButtonsPause);
}

void MainMenu::shopButtons() { setShopButtonsInteractable(true); }

void MainMenu::setShopButtonsInteractable(bool interactable) {
    const GameObject* panel = garragePanel.get();
    if (!panel) return;
    // The browse buttons are found by position, so reordering the garage panel's children in the
    // scene would make this act on other objects.
    for (size_t index : {size_t{1}, size_t{2}}) {
        const GameObject* holder = panel->child(index);
        if (auto* button = holder ? holder->getComponent<engine::Button>() : nullptr) button->setInteractable(interactable);
    }
}

void MainMenu::buy() {
    if (bikeindex < 0 || bikeindex >= bikeCount()) {
        Log::warn("MainMenu: buy asked for bike ", bikeindex, ", which the garage does not hold; ignored");
        return;
    }
    const int price = bikePrice(bikeindex);
    // Ownership is tested before spend(), because a successful spend() has already taken the
    // coins.
    if (bikeOwned(bikeindex)) {
        // Owned already (or a second tap of the same purchase): nothing to charge.
        showMessage("You already own this bike");
    } else if (!CoinBalance::spend(price, "MainMenu.buy")) {
        showMessage(kNotEnoughMoney);
    } else {
        AnalyticsManager::Instance()->UnlockBike(CurrentLevel, "Bike" + std::to_string(bikeindex));
        setText(iswhBuymoneytxt, "Unlocked a bike");
        // This stored value is what bikeOwned() reads, so the bike counts as owned from here on.
        // ViewCarGara() is not called, so the ride button and price group are updated by hand
        // below, and BikeModels is left for a later view or level start to store.
        Prefs::setInt(StoredKeys::BikeOwned(bikeindex), 1);
        setActive(Ridebtn, true);
        if (GameObject* prices = pricedetail.get()) {
            if (GameObject* group = prices->child(static_cast<size_t>(bikeindex))) group->setActive(false);
        }
        Prefs::setInt(StoredKeys::Bike, bikeindex);
        SetText();
        setActive(whBike, true);
    }
    click();
}

void MainMenu::unlockAllBikes() {
    // A garage with fewer bikes than the offer covers shortens the loops, so the indexes below
    // stay inside bikemodels.
    const int covered = std::min(kUnlockAllBikesCount, bikeCount());
    int price = 0;
    for (int i = 0; i < covered; ++i) {
        if (!bikeOwned(i)) price += bikePrice(i);
    }
    // Only missing bikes are charged for, up to the cap. With bikes 1 to 4 locked the sum is 7500
    // + 15000 + 22500 + 30000 = 75000, cut to 70000; with only 3 and 4 locked it is 52500, charged
    // in full.
    price = std::min(price, kUnlockAllBikesPrice);
    bool locked = false;
    // The price cannot tell whether anything is locked: bike 0 costs 0, so a sum of 0 may still
    // leave it to unlock.
    for (int i = 0; i < covered; ++i) locked = locked || !bikeOwned(i);

    if (!locked) {
        showMessage("You already own all these bikes");
    } else if (!CoinBalance::spend(price, "MainMenu.unlockAllBikes")) {
        showMessage(kNotEnoughMoney);
    } else {
        AnalyticsManager::Instance()->UnlockAllBike(CurrentLevel);
        setText(iswhBuymoneytxt, "Unlocked all bike");
        for (int i = 0; i < covered; ++i) {
            Prefs::setInt(StoredKeys::BikeOwned(i), 1);
            if (GameObject* prices = pricedetail.get()) {
                if (GameObject* group = prices->child(static_cast<size_t>(i))) group->setActive(false);
            }
        }
        // Bikes past the offer stay locked: the ride button follows the bike on view.
        setActive(Ridebtn, bikeOwned(bikeindex));
        Prefs::setInt(StoredKeys::Bike, bikeindex);
        SetText();
        setActive(whBike, true);
    }
    click();
}

void MainMenu::WatchVideoUnlockBike() {
    // Hiding the garage for a level that cannot start would leave an empty menu: ask first.
    if (!levelPlayable(std::min(CurrentLevel, levelCount()))) {
        showMessage("Level " + std::to_string(CurrentLevel) + " is locked: pick a level you can play first");
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsRewardedAvailable()) return;
    ads->onRewardAdsComplete.remove(this, &MainMenu::OnAdsCompleteUnlockBike);
    ads->onRewardAdsComplete.add(this, &MainMenu::OnAdsCompleteUnlockBike);
    ads->ShowRewarded();
}

void MainMenu::OnAdsCompleteUnlockBike(bool isDone) {
    AdsManager::Instance()->onRewardAdsComplete.remove(this, &MainMenu::OnAdsCompleteUnlockBike);
    if (!isDone) return;
    int level = CurrentLevel;
    // The checks run again after the video, and another start may have begun meanwhile. The local
    // copy may come back lowered to the last level and reaches CurrentLevel only on success.
    if (!prepareLevelStart(level)) return;
    AnalyticsManager::Instance()->VideoTryBike(CurrentLevel, std::to_string(bikeindex));
    // The bike is lent, not bought: no ownership value is written, so it is locked again on the
    // next visit.
    CurrentBike = bikeindex;
    setActive(mainMenuEnviornment, false);
    setActive(garragePanel, false);
    CurrentLevel = level;
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
}

// ---------------------------------------------------------------- level row

int MainMenu::levelCount() const {
    // The tiles themselves define how many levels there are, so adding a tile adds a level.
    // Without a row the count is 0 and the loops over levels do nothing.
    const GameObject* parent = levels.get();
    const GameObject* row = parent ? parent->child(0) : nullptr;
    return row ? static_cast<int>(row->childCount()) : 0;
}

GameObject* MainMenu::levelTile(int level) const {
    const GameObject* parent = levels.get();
    const GameObject* row = parent ? parent->child(0) : nullptr;
    // Level 1 is child 0. Numbers below 1 are turned away here, since level - 1 would otherwise
    // become a huge size_t.
    if (!row || level < 1) return nullptr;
    return row->child(static_cast<size_t>(level - 1));
}

int MainMenu::levelsDone(const char* reader) const {
    const int stored = Prefs::getInt(StoredKeys::Levels, 0);
    const int count = levelCount();
    // With 20 tiles a stored 25 is read as 20 and a stored -3 as 0. The preference is not
    // rewritten, so the warning returns on each read; the reader argument only tells the log who
    // asked.
    if (stored < 0 || stored > count) {
        Log::warn("MainMenu (", reader, "): stored \"Levels\" is ", stored, ", outside 0..", count,
                  "; read as ", std::clamp(stored, 0, count), " (the stored value is kept)");
        return std::clamp(stored, 0, count);
    }
    return stored;
}

// With 4 levels finished, 1 to 5 pass. With all 20 finished, 21 passes too, so callers must hold
// the level to levelCount() themselves.
bool MainMenu::levelPlayable(int level) const { return level >= 1 && level <= levelsDone("level check") + 1; }

bool MainMenu::levelAvailable(int level) const {
    const GameObject* tile = levelTile(level);
    const auto* script = tile ? tile->getComponent<PlayScript>() : nullptr;
    // A tile without a PlayScript counts as available; only a script that says otherwise blocks
    // the level.
    return !script || script->available;
}

float MainMenu::loadProgress() const { return loading_ ? loading_->progress : 0; }

void MainMenu::fillStars() {
    for (int level = 1; level <= levelCount(); ++level) {
        int stars = Prefs::getInt(StoredKeys::Star(level), 0);
        if (stars < 0 || stars > kMaxStarsPerLevel) {
            Log::warn("MainMenu: stored \"", StoredKeys::Star(level), "\" is ", stars, ", outside 0..3; read as ",
                      std::clamp(stars, 0, kMaxStarsPerLevel));
            stars = std::clamp(stars, 0, kMaxStarsPerLevel);
        }
        // The loop stays within levelCount(), so the tile exists. Two stars show children 0 and 1
        // of the group and hide the rest.
        if (const GameObject* group = levelTile(level)->findChild("stars")) {
            for (size_t i = 0; i < group->childCount(); ++i) group->child(i)->setActive(static_cast<int>(i) < stars);
        }
        // Adds to the running total, which is why start() zeroes tempstar first; a second call
        // without that would count every star twice.
        tempstar += stars;
    }
    setText(totalStar, std::to_string(tempstar) + kStarTotalSuffix);
}

// Works in two passes: the first gives each tile its locked, finished or next state and stops the
// marker animators, the second puts the selected marker on CurrentLevel. The previous selection is
// thus cleared without being remembered.
void MainMenu::changeMaterial() {
    const int done = levelsDone("tile markers");
    for (int level = 1; level <= levelCount(); ++level) {
        GameObject* tile = levelTile(level);
        const int index = level - 1;
        // index counts from 0 while done is a number of levels. With done = 4, indexes 0 to 3 are
        // finished, index 4 (level 5) is next, and 5 upwards are locked.
        if (index > done) {
            for (size_t i = 0; i < tile->childCount(); ++i) tile->child(i)->setActive(false);
            if (GameObject* lock = tile->findChild("phao")) lock->setActive(true);
            // The tile still takes taps under its lock, so a tap on it says why it cannot be played.
            if (const auto* script = tile->getComponent<PlayScript>(); script && script->numberLevel) {
                script->numberLevel->setActive(true);
            }
            continue;
        }
        GameObject* arrows = tile->findChild("arow");
        if (!arrows) continue;
        for (size_t i = 0; i < 3; ++i) {
            if (GameObject* marker = arrows->child(i)) {
                // Child 1 marks a finished level and child 0 the next one; child 2, the selected
                // marker, is left hidden here for the second pass.
                marker->setActive(index < done ? i == 1 : i == 0);
                setAnimatorEnabled(marker, false);
            }
        }
    }
    // With every level finished CurrentLevel is one past the row, so no tile is marked as
    // selected.
    if (CurrentLevel < 1 || CurrentLevel > levelCount()) return;
    GameObject* selected = levelTile(CurrentLevel);
    GameObject* arrows = selected ? selected->findChild("arow") : nullptr;
    if (!arrows || !levelPlayable(CurrentLevel)) return; // a locked tile keeps only its lock
    for (size_t i = 0; i < 3; ++i) {
        if (GameObject* marker = arrows->child(i)) marker->setActive(i == 2);
    }
    setAnimatorEnabled(arrows->child(2), true);
}

void MainMenu::pickLevel(int level) {
    if (level < 1 || level > levelCount()) {
        Log::warn("MainMenu: a tile asked for level ", level, ", outside 1..", levelCount(), "; ignored");
        return;
    }
    // The choice is taken even for a locked level, so the row can move across it;
    // prepareLevelStart() is what refuses to start it.
    CurrentLevel = level;
    changeMaterial();
    GameManager::star = 3;
    click();
    if (!levelPlayable(level)) {
        // With 4 levels finished, a tap on level 9 says to finish level 5 first.
        showMessage("Level " + std::to_string(level) + " is locked: finish level " +
                    std::to_string(levelsDone("tile pick") + 1) + " first");
    } else if (!levelAvailable(level)) {
        showMessage(unavailableLine(level));
    }
}

void MainMenu::pickNeighbour(int step) {
    const int count = levelCount();
    // std::clamp needs its lower bound not above the upper one, so an empty row must leave before
    // the clamps to 1..count.
    if (count == 0) return click();
    // With every level done nothing is selected (one past the last): the first press takes the last tile.
    if (CurrentLevel < 1 || CurrentLevel > count) return pickLevel(std::clamp(CurrentLevel, 1, count));
    // At level 20 of 20 a step of +1 clamps back to 20, which the next line treats as the end of
    // the row.
    const int to = std::clamp(CurrentLevel + step, 1, count);
    if (to == CurrentLevel) return click(); // at an end of the row: nothing further that way
    pickLevel(to);
}

// The level is passed by reference so that the caller gets the number actually started. It may be
// changed even when the start is then refused, so callers pass a copy and store it only on
// success.
bool MainMenu::prepareLevelStart(int& level) {
    AdsManager::Instance()->HideBanner();
    if (levelStarting_) return false;
    const int count = levelCount();
    if (level > count) level = count; // one past the last finished level plays the last one
    if (!levelPlayable(level)) {
        showMessage("Level " + std::to_string(level) + " is locked: finish level " +
                    std::to_string(levelsDone("level start") + 1) + " first");
        Log::info("MainMenu: level ", level, " is locked; not started");
        return false;
    }
    if (!levelAvailable(level)) {
        showMessage(unavailableLine(level));
        Log::warn("MainMenu: level ", level, "'s file did not load; not started");
        return false;
    }
    // Raised only once every check has passed, so a refused start can be tried again. Nothing
    // lowers it: it lasts as long as this menu object.
    levelStarting_ = true;
    Prefs::setInt(StoredKeys::BikeModels, bikeindex);
    setActive(LoadingPanel, true);
    setActive(levelselectionenviornement, false);
    setActive(LevelSelectionPanel, false);
    // A new attempt: whatever an attempt left behind without "Retry", "Home" or "Next" (a trip
    // to the background) offers no revive at its checkpoint and no time already ridden.
    GameManager::freshAttempt();
    click();
    if (engine::AudioSource* music = mainmenumusic.get()) music->stop();
    return true;
}

void MainMenu::LoadLevel(int levelNum) {
    if (!prepareLevelStart(levelNum)) return;
    CurrentLevel = levelNum;
    engine::SceneManager::loadScene(SceneIndex::Gameplay);
}

void MainMenu::LoadLevel() {
    int level = CurrentLevel;
    if (!prepareLevelStart(level)) return;
    CurrentLevel = level;
    AnalyticsManager::Instance()->ClickLetGo();
    // Both branches end in LoadGamePlay(): directly, or through InterVideoShow() with the load
    // waiting for the ad to close.
    if (GameConfig::interStartGame == 1) InterVideoShow();
    else LoadGamePlay();
}

void MainMenu::InterVideoShow() {
    AdsManager* ads = AdsManager::Instance();
    // Without an ad to show no close event would come, so the load starts right away instead of
    // leaving the player on the loading panel.
    if (!ads->IsInterstitialAvailable()) return LoadGamePlay();
    ads->onAdsInterClose.remove(this, &MainMenu::OnInterClose);
    ads->onAdsInterClose.add(this, &MainMenu::OnInterClose);
    AnalyticsManager::Instance()->ShowInter("StartGame", CurrentLevel);
    ads->ShowInterstitial();
}

void MainMenu::OnInterClose() {
    // Removed before loading, so that a later interstitial's close event does not start the
    // gameplay scene again.
    AdsManager::Instance()->onAdsInterClose.remove(this, &MainMenu::OnInterClose);
    LoadGamePlay();
}

// The returned handle is kept because loadProgress() reads it for the loading bar.
void MainMenu::LoadGamePlay() { loading_ = engine::SceneManager::loadSceneAsync(SceneIndex::Gameplay); }

void MainMenu::UnlockAllLevel() {
    const int count = levelCount();
    if (levelsDone("unlock all levels") >= count) {
        showMessage("Every level is unlocked already");
    } else if (!CoinBalance::spend(kUnlockAllLevelsPrice, "MainMenu.UnlockAllLevel")) {
        showMessage(kNotEnoughMoney);
    } else {
        AnalyticsManager::Instance()->UnlockAllLevel();
        // Unlocking is stored as having finished every level, so levelPlayable() accepts each tile
        // and changeMaterial() marks them as finished.
        Prefs::setInt(StoredKeys::Levels, count);
        setText(iswhBuymoneytxt, "Unlocked all Levels");
        // Must be set before the scene is loaded, because the new menu's start() reads it. Being
        // static, it survives the change of object.
        toLevelSelection = true;
        engine::SceneManager::loadScene(SceneIndex::Menu);
        SetText();
        setActive(whBike, true);
    }
    changeMaterial();
    click();
}

// ---------------------------------------------------------------- daily reward

void MainMenu::dailyRewardCheck() {
    const auto days = FirstLogin::daysElapsed(engine::Clock::today(), "daily reward check");
    if (!days || *days < 0) return; // no date to count from, or the clock went back: nothing is due
    // Limits the scan to the cards that exist: on day 2 cards 0 to 2 are checked, on day 9 cards 0
    // to 5. An unclaimed card from an earlier day therefore still opens the panel.
    const int last = std::min(*days, kDailyCards - 1);
    for (int day = 0; day <= last; ++day) {
        if (!StoredSwitches::dailyClaimed(day).on()) {
            setActive(weeklyRewardPanel, true);
            return;
        }
    }
}

// ---------------------------------------------------------------- names and statics

const engine::MethodTable& MainMenu::methods() const {
    // Built once and shared by all instances. These strings are how methods are called by name, as
    // browse() does with "shopButtons", so renaming a method must not change its string unnoticed.
    // LoadLevel is overloaded, and the cast picks the version without arguments.
    static const auto table = engine::MethodTable::of<MainMenu>({
        {"mainmenubuttons", &MainMenu::mainmenubuttons},
        {"Closeit", &MainMenu::Closeit},
        {"CloseDailyReward", &MainMenu::CloseDailyReward},
        {"ViewCarGara", &MainMenu::ViewCarGara},
        {"shopButtons", &MainMenu::shopButtons},
        {"unlockAllBikes", &MainMenu::unlockAllBikes},
        {"WatchVideoUnlockBike", &MainMenu::WatchVideoUnlockBike},
        {"changeMaterial", &MainMenu::changeMaterial},
        {"LoadLevel", static_cast<void (MainMenu::*)()>(&MainMenu::LoadLevel)},
        {"InterVideoShow", &MainMenu::InterVideoShow},
        {"OnInterClose", &MainMenu::OnInterClose},
        {"LoadGamePlay", &MainMenu::LoadGamePlay},
        {"UnlockAllLevel", &MainMenu::UnlockAllLevel},
        {"SetText", &MainMenu::SetText},
        {"back_operation", &MainMenu::back_operation},
    });
    return table;
}

const engine::FieldTable& MainMenu::fields() const {
    using engine::field;
    using M = MainMenu;
    // Pairs each scene-set member with its name and chains to the base component's fields. The
    // names keep the members' spelling, so renaming a member calls for care with its string.
    static const auto table = engine::FieldTable::of<MainMenu>(
        {
            field("mainmenuPanel", &M::mainmenuPanel),
            field("garragePanel", &M::garragePanel),
            field("DealPanel", &M::DealPanel),
            field("LevelSelectionPanel", &M::LevelSelectionPanel),
            field("LoadingPanel", &M::LoadingPanel),
            field("SettingPanel", &M::SettingPanel),
            field("weeklyRewardPanel", &M::weeklyRewardPanel),
            field("mainMenuEnviornment", &M::mainMenuEnviornment),
            field("levelselectionenviornement", &M::levelselectionenviornement),
            field("Ridebtn", &M::Ridebtn),
            field("bikemodels", &M::bikemodels),
            field("Totalcoinstxt", &M::Totalcoinstxt),
            field("Pricecoinstxt", &M::Pricecoinstxt),
            field("levels", &M::levels),
            field("imgdetail", &M::imgdetail),
            field("pricedetail", &M::pricedetail),
            field("totalStar", &M::totalStar),
            field("tempstar", &M::tempstar),
            field("mainmenumusic", &M::mainmenumusic),
            field("buttonsounds", &M::buttonsounds),
            field("unlockAllLevel", &M::unlockAllLevel),
            field("whBike", &M::whBike),
            field("iswhBuymoneytxt", &M::iswhBuymoneytxt),
            field("objRewar", &M::objRewar),
            field("numberReWar", &M::numberReWar),
            field("hdWater", &M::hdWater),
            field("nonHDWater", &M::nonHDWater),
            field("quitConfirm", &M::quitConfirm),
            field("loadingBar", &M::loadingBar),
        },
        &Component::fields());
    return table;
}

// These values must match the initialisers in the class, and a new static needs a line here or it
// would carry over into the next run. Statics of GameConfig and GameManager are not touched.
void MainMenu::resetStatics() {
    Instance.reset();
    CurrentLevel = 0;
    CurrentBike = 0;
    toLevelSelection = false;
    bikeindex = 0;
    weeklyReward = false;
    isLaunch = true;
    animationend = false;
}
