/*
 * Builds a small menu scene in code and gives the tests ways to drive and read it. SetUp() stores
 * the starting prefs and ad settings and registers three scenes; loading "Menu" runs buildMenu().
 * A scene-loaded subscriber records each index in `loads`, which loadMenu() empties last, so tests
 * see just the loads that follow. The readers go through MainMenu::Instance and therefore need a
 * loaded menu.
 */
#include "MenuFixture.h"

#include "game/state/SceneIndex.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using engine::GameObject;

namespace menu_test {

namespace {

// A null parent makes a root object. `active` sets the object's own flag, the same one the readers
// below check, whatever its parents are.
GameObject* child(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->setActive(active);
    return o;
}

engine::Text* text(const std::string& name, GameObject* parent) {
    return child(name, parent)->addComponent<engine::Text>();
}

// Stars, markers and lock start hidden, so whatever a test finds shown was switched on by the menu
// code. The markers must be created in the order next, done, selected, because tileState() reads
// them by position.
GameObject* tile(int level, GameObject* row) {
    GameObject* t = child("Tile" + std::to_string(level), row);
    GameObject* stars = child("stars", t);
    for (int i = 0; i < 3; ++i) child("Star" + std::to_string(i), stars, false);
    GameObject* arrows = child("arow", t);
    for (const char* marker : {"NextMarker", "DoneMarker", "SelectedMarker"}) child(marker, arrows, false);
    child("phao", t, false);
    child("Label", t);
    return t;
}

} // namespace

void MenuFixture::SetUp() {
    GameFixture::SetUp();
    // Bike 0 is owned from the start, so "select" works in tests that do not set up a bike of
    // their own.
    engine::Prefs::setInt("Bike0", 1);
    // First launch today with today's reward claimed: the daily panel stays shut unless a test opens it.
    engine::Prefs::setString("FirstLogin", "01/05/2027");
    engine::Prefs::setInt("DailyClaimDay0", 1);
    engine::AdSdk::settings().appKey = "test-app-key";
    engine::AdSdk::settings().loadDelaySeconds = 0;
    engine::AdSdk::settings().rewardedSeconds = 0.5;
    engine::AdSdk::settings().autoCloseSeconds = 0;
    // Scenes are added by name but loaded by SceneIndex, so the order of these three calls has to
    // agree with it.
    engine::SceneManager::addScene("Splash", [](engine::Scene&) { GameObject::create("Splash"); });
    // The menu is rebuilt from the current `layout` on each load, including reloads the menu asks
    // for itself, as after unlocking all levels.
    engine::SceneManager::addScene("Menu", [this](engine::Scene&) { buildMenu(); });
    engine::SceneManager::addScene("Gameplay", [](engine::Scene&) { GameObject::create("Gameplay"); });
    engine::SceneManager::subscribeSceneLoaded([this](int index) { loads.push_back(index); });
}

void MenuFixture::loadMenu() {
    engine::SceneManager::loadScene(SceneIndex::Menu);
    frames(2); // the load lands at the end of the first frame, the controller starts in the second
    loads.clear();
}

void MenuFixture::startAds() {
    // This has to be a copy, because loadSettings() changes the same settings object.
    const engine::AdSettings wanted = engine::AdSdk::settings();
    game_test::writeText(folder.path() / "ads.json", R"({"appKey": "from-file"})");
    engine::AdSdk::loadSettings(folder.path());
    const std::string key = engine::AdSdk::settings().appKey;
    // Puts the test's own timings back and keeps just the key read from the file. Init() comes
    // after this, so the ads start with both in place.
    engine::AdSdk::settings() = wanted;
    engine::AdSdk::settings().appKey = key;
    AdsManager::Instance()->Init();
    frames(2);
}

// Closing early needs two frames for the video to open and two more for the outcome to reach the
// menu. Watching to the end waits until no overlay is left, then runs one frame for the same
// reason.
void MenuFixture::finishVideo(bool watched) {
    if (!watched) {
        frames(2);
        engine::AdSdk::pressClose();
        frames(2);
        return;
    }
    runUntil([] { return engine::AdSdk::overlay().kind == engine::AdOverlay::Kind::None; }, 300);
    frames(1);
}

// The main and garage panels are both created active; the controller's start decides which one
// remains.
void MenuFixture::buildMenu() {
    GameObject* canvas = child("Canvas", nullptr);
    auto* m = child("MainMenu", nullptr)->addComponent<MainMenu>();
    m->mainmenuPanel = child("MainMenuPanel", canvas);
    GameObject* garage = child("GaragePanel", canvas);
    m->garragePanel = garage;
    child("Title", garage);
    child("Next", garage)->addComponent<engine::Button>();
    child("Prev", garage)->addComponent<engine::Button>();
    m->DealPanel = child("DealPanel", canvas, false);
    m->LevelSelectionPanel = child("LevelSelectionPanel", canvas, false);
    m->LoadingPanel = child("LoadingPanel", canvas, false);
    m->SettingPanel = child("SettingPanel", canvas, false);
    m->weeklyRewardPanel = child("DailyPanel", canvas, false);
    m->mainMenuEnviornment = child("GarageBackdrop", nullptr);
    m->levelselectionenviornement = child("LevelBackdrop", nullptr, false);
    m->Ridebtn = child("RideButton", garage);
    GameObject* bikes = child("Bikes", nullptr);
    GameObject* details = child("Details", garage);
    GameObject* prices = child("Prices", garage);
    // Models, detail images and price groups are matched by index, so child i of each parent must
    // belong to bike i.
    for (int i = 0; i < layout.bikes; ++i) {
        const std::string n = std::to_string(i);
        m->bikemodels.push_back(child("Bike" + n, bikes));
        child("Detail" + n, details);
        GameObject* group = child("Price" + n, prices);
        m->Pricecoinstxt.push_back(text("Text", group));
    }
    m->imgdetail = details;
    m->pricedetail = prices;
    m->Totalcoinstxt = text("Coins", canvas);
    GameObject* levelsRoot = child("Levels", nullptr);
    GameObject* row = child("Row", levelsRoot);
    for (int level = 1; level <= layout.levels; ++level) tile(level, row);
    m->levels = levelsRoot;
    m->totalStar = text("Stars", m->LevelSelectionPanel.get());
    auto* click = child("Click", nullptr)->addComponent<engine::AudioSource>();
    // Keeps the click silent until a button plays it.
    click->setPlayOnAwake(false);
    click->setClip(engine::AudioClip::create("Click", 441, 1, 44100));
    m->buttonsounds = click;
    m->unlockAllLevel = child("UnlockAllLevels", m->LevelSelectionPanel.get());
    m->whBike = child("Message", canvas, false);
    m->iswhBuymoneytxt = text("Line", m->whBike.get());
    m->objRewar = child("Reward", canvas, false);
    m->numberReWar = text("Line", m->objRewar.get());
    m->hdWater = child("WaterHD", nullptr);
    m->nonHDWater = child("Water", nullptr);
    // Comes last so that a test's hook can use any panel or tile built above, such as LoadingPanel
    // or levelTile(2).
    if (layout.extras) layout.extras(*m);
}

std::vector<std::string> MenuFixture::shownLayers() const {
    const MainMenu& m = menu();
    std::vector<std::string> out;
    // Tests compare the whole list, so this order is part of what they expect: settings over the
    // garage gives "garage", "settings", "garageBackdrop".
    const std::pair<const char*, const MainMenu::ObjectRef*> layers[] = {
        {"main", &m.mainmenuPanel},          {"garage", &m.garragePanel},
        {"deal", &m.DealPanel},              {"levels", &m.LevelSelectionPanel},
        {"loading", &m.LoadingPanel},        {"settings", &m.SettingPanel},
        {"daily", &m.weeklyRewardPanel},     {"garageBackdrop", &m.mainMenuEnviornment},
        {"levelBackdrop", &m.levelselectionenviornement},
    };
    for (const auto& [name, ref] : layers) {
        if (shown(*ref)) out.push_back(name);
    }
    return out;
}

// Joins what is shown with "+", so a tile with both a tick and a lock reads "done+lock" and fails
// a comparison with either word. A tile showing nothing gives "".
std::string MenuFixture::tileState(int level) const {
    const GameObject* t = menu().levelTile(level);
    std::string out;
    const GameObject* arrows = t->findChild("arow");
    const char* names[] = {"next", "done", "selected"};
    // A child keeps its own active flag when its parent is hidden, so the parent has to be checked
    // first.
    if (arrows->activeSelf()) {
        for (size_t i = 0; i < 3; ++i) {
            if (arrows->child(i)->activeSelf()) out += std::string(out.empty() ? "" : "+") + names[i];
        }
    }
    if (t->findChild("phao")->activeSelf()) out += std::string(out.empty() ? "" : "+") + "lock";
    return out;
}

int MenuFixture::starsShown(int level) const {
    const GameObject* stars = menu().levelTile(level)->findChild("stars");
    if (!stars->activeSelf()) return 0;
    int count = 0;
    // Counts lit icons wherever they sit; each active flag adds 1 or 0.
    for (size_t i = 0; i < stars->childCount(); ++i) count += stars->child(i)->activeSelf();
    return count;
}

// A hidden popup may still hold its last line, so the text is read just when the popup is shown.
std::string MenuFixture::message() const {
    return shown(menu().whBike) ? menu().iswhBuymoneytxt->text() : std::string();
}

} // namespace menu_test
