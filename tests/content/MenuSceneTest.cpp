// The menu scene as built from content: it opens on the garage with the
// counters, makes one tile per level file, walks garage -> level row ->
// loading with a bar that follows the load, keeps every tile within the row
// camera's reach, asks before resetting progress or quitting, and says so on
// screen while progress has not reached the disk.
#include "tests/support/MenuSceneFixture.h"
#include "tests/support/ScratchFolder.h"

#include "content/bikes/BikeLibrary.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/MenuLevelRow.h"
#include "content/scenes/MenuScene.h"
#include "game/bike/BikeRotationScript.h"
#include "game/menu/CameraSelectLevel.h"
#include "game/menu/GiftControler.h"
#include "game/menu/MainMenu.h"
#include "game/replay/BestRides.h"
#include "game/menu/PlayScript.h"
#include "game/menu/QuitConfirm.h"
#include "game/play/GameManager.h"
#include "game/play/GarageCamera.h"
#include "game/state/GameConfig.h"
#include "game/state/StoredKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace content_test {
namespace {

namespace paths = content::menu_paths;
namespace fs = std::filesystem;
using engine::GameObject;
using engine::Prefs;

// Gives the text of the widget at the path, or a marker naming the path when the object or its
// Text is missing. A wrong path then shows up as a readable mismatch, such as "<no text at
// Canvas/X>" against "1234", and not as a crash.
std::string textAt(const char* path) {
    GameObject* o = GameObject::find(path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no text at " + std::string(path) + ">";
}

class MenuSceneTest : public MenuSceneFixture {};

TEST_F(MenuSceneTest, OpensOnTheGarageWithTheCountersAndOneTilePerLevelFile) {
    open();
    EXPECT_TRUE(menu().garragePanel->activeSelf());
    EXPECT_TRUE(menu().mainMenuEnviornment->activeSelf());
    EXPECT_FALSE(menu().LevelSelectionPanel->activeSelf());
    EXPECT_FALSE(menu().weeklyRewardPanel->activeSelf()) << "no first-launch date: nothing is due";
    // 1234 is the balance the fixture starts the player with. Other tests here count from it, such
    // as the daily reward that brings it to 1334.
    EXPECT_EQ(textAt(paths::kCoins), "1234");
    EXPECT_EQ(textAt(paths::kStars), "0/60");
    // The expected number comes from the folder, so adding a level file does not break the test.
    // At least three are needed because tests below tap tile 3.
    const int files = content::LevelLibrary::fileCount(content::LevelLibrary::shippedFolder());
    EXPECT_GE(files, 3);
    EXPECT_EQ(menu().levelCount(), files);
    EXPECT_EQ(menu().bikeCount(), content::BikeLibrary::shippedCount());
    EXPECT_TRUE(shown(paths::kRide)) << "bike 0 is owned";
    EXPECT_FALSE(shown("Canvas/GaragePanel/Prices/Price0")) << "an owned bike shows no price";
    EXPECT_FALSE(shown(paths::kSaveWarning)) << "everything reached the disk";
}

// Each garage card is captioned with its bike's name from the bike file, as a caption starts.
TEST_F(MenuSceneTest, EachBikeCardIsCaptionedWithItsBikesName) {
    open();
    GameObject* details = menu().imgdetail.get();
    ASSERT_NE(details, nullptr);
    for (int i = 0; i < menu().bikeCount(); ++i) {
        const content::BikeData* data = content::BikeLibrary::shipped(i);
        ASSERT_NE(data, nullptr);
        // An empty title has no first character, and front() on an empty string is undefined, so
        // the test stops here first.
        ASSERT_FALSE(data->title.empty()) << "bike " << i;
        std::string caption = data->title;
        // toupper takes an int that must be in the range of unsigned char. A plain char may be
        // negative for a letter outside ASCII, hence the cast before the call and the one back.
        caption.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(caption.front())));
        GameObject* name = details->findChild("Detail" + std::to_string(i) + "/Name");
        ASSERT_NE(name, nullptr) << "bike " << i;
        const engine::Text* text = name->getComponent<engine::Text>();
        EXPECT_EQ(text->text(), caption) << "bike " << i;
        // Compares the width the caption would like with the width of its box, so a bike file with
        // a longer name fails here before the text spills over the card.
        EXPECT_LE(text->preferredWidth(), name->getComponent<engine::RectLayout>()->sizeDelta.x) << "the card holds " << caption;
    }
}

// A click (or a finger) on a tile picks that tile, on its number too: the number is a button for the
// keys and lets pointers through to the tile under it.
TEST_F(MenuSceneTest, AClickOnATilePicksThatTileAndALockedOneSaysWhy) {
    // levelsDone is the stored progress the menu opens with. With 0 done, tile 1 is next and tile
    // 3 is locked; with 2 done, tile 2 is already finished.
    struct Case { int levelsDone; int tile; bool locked; const char* name; };
    const Case cases[] = {
        {0, 1, false, "the next level"},
        {2, 2, false, "a finished level"},
        {0, 3, true, "a locked level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the menu is opened, so that the tiles are built on this case's progress
        // and not on the one before.
        Prefs::setInt(StoredKeys::Levels, c.levelsDone);
        open();
        tap(paths::kRide);
        run(2); // the row camera glides to the selected tile
        ASSERT_TRUE(menu().LevelSelectionPanel->activeSelf());
        // The aim is the number itself and not the middle of the tile, because the number has a
        // button of its own that could swallow the press.
        const GameObject* pick = menu().levelTile(c.tile)->getComponent<PlayScript>()->numberLevel.get();
        const engine::Vector2 screen = engine::UiSystem::screenSize();
        const engine::Vector3 at = engine::Camera::main()->worldToScreenPoint(pick->transform().position(), screen.x, screen.y);
        // A point outside the screen would hit nothing, and the checks below would then blame the
        // tile. Stopping here names the real cause.
        ASSERT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << "tile " << c.tile << " is on screen";
        engine::ScriptedInput::pointerDown(engine::kMousePointerId, {at.x, at.y});
        // A frame between press and release lets the UI see the pointer held before it is let go,
        // as it would with a real click.
        engine.tick(kFrame);
        engine::ScriptedInput::pointerUp(engine::kMousePointerId, {at.x, at.y});
        run(0.1f);
        // The locked tile is picked as well: CurrentLevel becomes 3 in the last case, and the
        // message comes on top of that.
        EXPECT_EQ(MainMenu::CurrentLevel, c.tile);
        EXPECT_EQ(shown("Canvas/Overlays/Message"), c.locked);
        if (c.locked) {
            EXPECT_NE(textAt("Canvas/Overlays/Message/Box/Line").find("locked"), std::string::npos);
        }
    }
}

TEST_F(MenuSceneTest, LevelFilesAreCountedUpToTheFirstMissingNumber) {
    struct Case { std::vector<int> files; int count; const char* name; };
    const Case cases[] = {
        {{}, 0, "no files"},
        {{1, 2, 3}, 3, "three in a row"},
        {{1, 2, 4}, 2, "a gap ends the row"},
        {{2, 3}, 0, "no first level"},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps the files apart. Sharing one, {1, 2, 3} followed by {1, 2,
        // 4} would leave four files in a row and the gap would be gone.
        const fs::path dir = folder / "levels" / c.name;
        fs::create_directories(dir);
        // The content is no level at all, which shows that counting goes by the file names and
        // does not parse anything. For {1, 2, 4} the count stops at the missing 3 and gives 2,
        // although a third file exists.
        for (int n : c.files) std::ofstream(content::LevelLibrary::fileOf(dir, n)) << "not even json";
        EXPECT_EQ(content::LevelLibrary::fileCount(dir), c.count) << c.name;
    }
}

// The menu over a copy of the levels with one file broken twice over (a number given as text deep
// in a prop's settings, no finish): each fault is logged once with the file and where in it; that
// tile says "unavailable", a tap on it or Start says why and starts nothing; the other tiles pick
// and start as before, the ones after it too; the player's coins, progress and stars stay as they were.
TEST_F(MenuSceneTest, ABrokenLevelFileLeavesItsTileUnavailableAndTheRestOfTheMenuAsItWas) {
    // The damage is done to a copy, so the shipped levels stay as they are for the other tests.
    const test_support::ScratchFolder levels("broken-levels");
    for (const auto& entry : fs::directory_iterator(content::LevelLibrary::shippedFolder())) {
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), levels / entry.path().filename().string());
    }
    const fs::path broken = content::LevelLibrary::fileOf(levels, 2);
    nlohmann::json level = nlohmann::json::parse(std::ifstream(broken));
    // Indexing a non-const json object with a missing key adds the key. This check makes sure the
    // line below replaces a height that was there, so that the fault is a wrong type and not an
    // unexpected setting.
    ASSERT_TRUE(level["props"][0]["settings"].contains("height")) << "level 2 starts with a ramp";
    level["props"][0]["settings"]["height"] = "tall";
    // erase returns how many members it removed, so 1 proves that the file had a finish to lose.
    ASSERT_EQ(level.erase("finish"), 1u);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on the
    // disk before the library is pointed at the folder.
    std::ofstream(broken) << level.dump(2);
    // Points the library back at the shipped levels when the test ends, also when an ASSERT
    // returns early. It is declared after the scratch folder and is therefore destroyed before it,
    // so the library has let go of the folder by the time that is removed.
    struct ReadShippedAgain {
        ~ReadShippedAgain() { content::LevelLibrary::readLevelsFrom({}); }
    } restore;
    content::LevelLibrary::readLevelsFrom(levels);

    // With two levels done, tiles 1 to 3 are all unlocked. Whatever tile 2 refuses below is then
    // due to its file and not to a lock.
    Prefs::setInt(StoredKeys::Levels, 2);
    Prefs::setInt(StoredKeys::Star(1), 3);
    Prefs::setInt(StoredKeys::Star(2), 2);
    // A snapshot to compare before and after. An absent key reads as -1, so even a 0 written where
    // nothing was stored would change the vector.
    const auto stored = [] {
        return std::vector<int>{Prefs::getInt(StoredKeys::Coins, -1), Prefs::getInt(StoredKeys::Levels, -1),
                                Prefs::getInt(StoredKeys::Star(1), -1), Prefs::getInt(StoredKeys::Star(2), -1),
                                Prefs::getInt(StoredKeys::Star(3), -1)};
    };
    const std::vector<int> before = stored();
    open();
    tap(paths::kRide);
    run(2);
    ASSERT_TRUE(menu().LevelSelectionPanel->activeSelf());

    std::vector<std::string> lines;
    std::string all;
    // Keeps the lines that name the broken copy, whose path lies in this test's scratch folder, so
    // messages about anything else do not count. The joined text is there for the failure message.
    for (const std::string& line : engine::Log::recent()) {
        if (line.find(broken.string()) != std::string::npos) lines.push_back(line), all += "\n  " + line;
    }
    // Counts lines of the form file, place, "expected", where the place is the path inside the
    // json, such as /props/0/settings/height. The colon after it keeps a short place from matching
    // a longer one that begins the same way.
    const auto logged = [&](const std::string& where) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(broken.string() + ": " + where + ": expected") != std::string::npos;
        });
    };
    // Two faults give two lines. If the menu read the file a second time and reported again, there
    // would be four.
    EXPECT_EQ(lines.size(), 2u) << "one line a fault, the file read once:" << all;
    EXPECT_EQ(logged("/props/0/settings/height"), 1);
    EXPECT_EQ(logged("/finish"), 1);

    // The broken file still counts, since the count goes by names. Were it left out, the row would
    // end at level 1 and tile 3 would be lost with it.
    EXPECT_EQ(menu().levelCount(), content::LevelLibrary::fileCount(content::LevelLibrary::shippedFolder()));
    EXPECT_TRUE(menu().levelAvailable(1));
    EXPECT_FALSE(menu().levelAvailable(2));
    EXPECT_TRUE(menu().levelAvailable(3));
    EXPECT_TRUE(shown("Canvas/LevelSelectionPanel/TileLabels/Label2/Unavailable"));
    EXPECT_FALSE(shown("Canvas/LevelSelectionPanel/TileLabels/Label3/Unavailable"));

    const char* message = "Canvas/Overlays/Message";
    const char* ok = "Canvas/Overlays/Message/Box/Ok";
    tap("Canvas/LevelSelectionPanel/TileLabels/Label2");
    // The tap still selects the broken level, so the Start below is pressed with level 2 chosen
    // and has to refuse by itself.
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
    ASSERT_TRUE(shown(message)) << "a tap on the broken tile says why";
    EXPECT_NE(textAt("Canvas/Overlays/Message/Box/Line").find("Level 2 cannot be played"), std::string::npos)
        << textAt("Canvas/Overlays/Message/Box/Line");
    // The message is closed first, so that the one expected after Start is new and not this one
    // still standing.
    tap(ok);
    tap(paths::kStart);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Menu);
    EXPECT_FALSE(menu().LoadingPanel->activeSelf()) << "Start on the broken tile loads nothing";
    ASSERT_TRUE(shown(message));
    EXPECT_NE(textAt("Canvas/Overlays/Message/Box/Line").find("cannot be played"), std::string::npos);
    tap(ok);

    tap("Canvas/LevelSelectionPanel/TileLabels/Label1");
    EXPECT_EQ(MainMenu::CurrentLevel, 1);
    EXPECT_FALSE(shown(message)) << "a good tile picks without a word";
    EXPECT_EQ(stored(), before) << "coins, Levels and stars as they were";

    tap("Canvas/LevelSelectionPanel/TileLabels/Label3");
    EXPECT_EQ(MainMenu::CurrentLevel, 3);
    EXPECT_FALSE(shown(message));
    tap(paths::kStart);
    // Loading takes a number of frames, so up to ten seconds are allowed; the wait ends as soon as
    // gameplay is active.
    ASSERT_TRUE(runUntil([] { return engine::SceneManager::activeSceneIndex() == SceneIndex::Gameplay; }, 10))
        << "the next level still starts";
    run(0.1f);
    EXPECT_NE(bike(), nullptr);
    EXPECT_EQ(MainMenu::CurrentLevel, 3);
    EXPECT_EQ(stored(), before);
}

TEST_F(MenuSceneTest, RideThenStartShowsTheLoadFillingItsBarAndRidesTheLevel) {
    open();
    tap(paths::kRide);
    EXPECT_TRUE(menu().LevelSelectionPanel->activeSelf());
    EXPECT_TRUE(menu().levelselectionenviornement->activeSelf());
    EXPECT_EQ(MainMenu::CurrentLevel, 1);
    std::string error;
    ASSERT_TRUE(engine::Ui::tap(paths::kStart, error)) << error;
    std::vector<float> fills;
    // Takes one sample of the bar a frame while the panel shows. The loop ends with the scene
    // change or after 60 samples, so a load that hangs with its panel up fails the check below and
    // does not hold up the run.
    while (engine::SceneManager::activeSceneIndex() == SceneIndex::Menu && fills.size() < 60) {
        engine.tick(kFrame);
        // Instance is asked first because the tick just made may have been the one that left the
        // menu, and then there is no panel or bar to read.
        if (MainMenu::Instance && menu().LoadingPanel->activeSelf()) fills.push_back(menu().loadingBar->fillAmount());
    }
    ASSERT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Gameplay);
    ASSERT_GE(fills.size(), 3u) << "the loading panel shows while the level loads";
    // is_sorted accepts equal neighbours, so a bar stuck at one value would pass here. The
    // comparison of last and first after it rules that out.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the bar only fills";
    EXPECT_GT(fills.back(), fills.front()) << "and it moves";
    EXPECT_EQ(MainMenu::CurrentLevel, 1);
    run(0.1f);
    EXPECT_NE(bike(), nullptr) << "the bike is there to ride";
}

TEST_F(MenuSceneTest, TheArrowButtonsStepAlongTheRowAndTheCameraFollows) {
    const int files = content::LevelLibrary::fileCount(content::LevelLibrary::shippedFolder());
    // One less than the number of files makes the last level the next one. With 3 files, 2 are
    // done, the row opens on 3, and the loop below expects 2 and then 1.
    Prefs::setInt(StoredKeys::Levels, files - 1); // every level playable, the last one next
    open();
    tap(paths::kRide);
    ASSERT_EQ(MainMenu::CurrentLevel, files);
    auto* camera = GameObject::find("LevelBackdrop/LevelCamera")->getComponent<CameraSelectLevel>();
    for (int expected = files - 1; expected >= 1; --expected) {
        tap(paths::kLevelPrev);
        EXPECT_EQ(MainMenu::CurrentLevel, expected);
    }
    // One press more than there are levels to the left: the selection must stay at 1 and not reach
    // 0 or come round to the end.
    tap(paths::kLevelPrev);
    EXPECT_EQ(MainMenu::CurrentLevel, 1) << "the row ends at level 1";
    run(2);
    const float tileX = menu().levelTile(1)->transform().position().x;
    // The camera stops at firstPos and secondPos, so it need not be centred on a tile at the end
    // of the row. The expected place is therefore the tile's x held to that range.
    EXPECT_NEAR(camera->transform().position().x, std::clamp(tileX, camera->firstPos, camera->secondPos), 1e-3f);
    tap(paths::kLevelNext);
    EXPECT_EQ(MainMenu::CurrentLevel, 2);
    EXPECT_FALSE(shown("Canvas/Overlays/Message")) << "an unlocked level says nothing";
}

// Where the row camera can bring each tile, for the shipped row and for longer ones.
TEST_F(MenuSceneTest, EveryTileComesIntoViewAboveTheButtonsOnEveryScreen) {
    open();
    tap(paths::kRide);
    GameObject* cameraObject = GameObject::find("LevelBackdrop/LevelCamera");
    auto* camera = cameraObject->getComponent<engine::Camera>();
    const engine::Vector3 home = cameraObject->transform().position();
    const float rowY = GameObject::find("LevelBackdrop/Levels")->transform().position().y;
    // Added on both sides of a tile's centre below, so the check is made on the corners of the
    // frame and not on the centre, which could be in view while an edge is cut off.
    const float reach = 0.53f; // metres from a tile's centre to the edge of its selected frame
    struct Screen { float w, h; };
    // The longer rows are pure layout arithmetic: no tiles are built for them, and just the
    // positions and the camera's travel are used.
    for (int count : {menu().levelCount(), 10, 11, 20, 30}) {
        const auto layout = content::menu::RowLayout::of(count);
        for (const Screen& s : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}}) {
            // The limits below are given for a height of 720. At 2400x1080 the scale is 1.5, so
            // the lower limit of 200 becomes 300 pixels and the upper one is 1080 - 240 = 840.
            const float scale = s.h / 720; // canvas units to pixels, matched on the height
            for (int i = 0; i < count; ++i) {
                const std::string at = std::to_string(count) + " tiles, tile " + std::to_string(i + 1) + " at " +
                                       std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
                const float x = layout.tileX(i), y = rowY + layout.tileY(i);
                // Puts the camera where it may go for this tile, held to the travel of the layout.
                // No frame is run inside these loops, so the camera's own script has no chance to
                // move it away before the projection.
                cameraObject->transform().setPosition({std::clamp(x, -layout.cameraTravel, layout.cameraTravel), home.y, home.z});
                for (float dx : {-reach, reach}) {
                    // The four corners of the tile's box, with more room above than below: 0.73 up
                    // and 0.65 down from the centre.
                    for (float dy : {-reach - 0.12f, reach + 0.2f}) { // the next-level bar below, the spinning star above
                        const engine::Vector3 p = camera->worldToScreenPoint({x + dx, y + dy, 0}, s.w, s.h);
                        EXPECT_GE(p.x, 0) << at;
                        EXPECT_LE(p.x, s.w) << at;
                        EXPECT_GE(p.y, 200 * scale) << at << ": over the start button, the hint and the banner";
                        EXPECT_LE(p.y, s.h - 160 * scale) << at << ": under the back and unlock buttons";
                    }
                }
            }
        }
    }
}

TEST_F(MenuSceneTest, TheDailyPanelOfTheFirstDayPaysTodaysCardOnce) {
    // Today is set to the same date as the stored first login, month before day in that text, so
    // zero days have passed and the first card is due whatever the real date is.
    engine::Clock::overrideNow({2027, 1, 5, 10, 0, 0});
    Prefs::setString(StoredKeys::FirstLogin, "01/05/2027");
    open();
    ASSERT_TRUE(shown(paths::kDaily)) << "day 0 unclaimed: the panel opens";
    // The card is named Day1 while its stored key is DailyClaimDay(0): the cards count from 1 and
    // the keys from 0.
    const std::string claim = std::string(paths::kDaily) + "/Box/Cards/Day1/Claim";
    tap(claim.c_str());
    // 1234 from the fixture and 100 from the card. The stored value is right at once; the counter
    // on screen is read further down, after some frames have let it follow.
    EXPECT_EQ(Prefs::getInt(StoredKeys::Coins), 1334);
    EXPECT_EQ(Prefs::getInt(StoredKeys::DailyClaimDay(0)), 1);
    EXPECT_FALSE(shown(paths::kDaily));
    EXPECT_EQ(textAt("Canvas/Overlays/Reward/Box/Line"), "You have receive 100");
    run(0.1f);
    EXPECT_EQ(textAt(paths::kCoins), "1334");
    engine::Clock::clearOverride();
}

TEST_F(MenuSceneTest, SettingsShowWhereProgressIsSavedAndResetAsksFirst) {
    // Progress and a setting are both given values to lose, so the end of the test can tell what a
    // reset clears from what it leaves alone.
    Prefs::setInt(StoredKeys::Levels, 2);
    Prefs::setInt(StoredKeys::Star(1), 3);
    Prefs::setInt(StoredKeys::WaterHD, 1);
    open();
    // The menu opens on the garage, and the Settings button is on the main menu panel, so the way
    // there leads through Back.
    tap("Canvas/GaragePanel/Back");
    tap("Canvas/MainMenuPanel/Buttons/Settings");
    EXPECT_NE(textAt("Canvas/Overlays/SettingPanel/Box/SavedIn").find((folder / "data").string()), std::string::npos);
    tap("Canvas/Overlays/SettingPanel/Box/ResetProgress");
    EXPECT_TRUE(shown("Canvas/Overlays/SettingPanel/ResetQuestion"));
    EXPECT_EQ(Prefs::getInt(StoredKeys::Levels), 2) << "asking changes nothing";
    // Cancel is tried first and must leave the coins alone; the second round takes the same way
    // and confirms.
    tap("Canvas/Overlays/SettingPanel/ResetQuestion/Box/Cancel");
    EXPECT_FALSE(shown("Canvas/Overlays/SettingPanel/ResetQuestion"));
    EXPECT_EQ(Prefs::getInt(StoredKeys::Coins), 1234);
    tap("Canvas/Overlays/SettingPanel/Box/ResetProgress");
    tap("Canvas/Overlays/SettingPanel/ResetQuestion/Box/Reset");
    run(0.1f);
    // The default of -1 tells a stored 0 from a missing key: reset writes zeros and does not just
    // delete. The star below is read in the same way.
    EXPECT_EQ(Prefs::getInt(StoredKeys::Levels, -1), 0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Star(1), -1), 0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Coins), GameConfig::coinInit);
    EXPECT_EQ(Prefs::getInt(StoredKeys::BikeOwned(0)), 1) << "the first bike stays";
    EXPECT_EQ(Prefs::getInt(StoredKeys::WaterHD), 1) << "settings are not progress";
    EXPECT_EQ(textAt(paths::kCoins), std::to_string(GameConfig::coinInit)) << "the menu opened again on the new values";
    EXPECT_TRUE(menu().garragePanel->activeSelf());
}

TEST_F(MenuSceneTest, TheRideSwitchesInTheSettingsStoreTheirKeyOnlyOnceSwitched) {
    open();
    tap("Canvas/GaragePanel/Back");
    tap("Canvas/MainMenuPanel/Buttons/Settings");
    struct Case {
        const char* row;
        const char* key;
        const char* onText;
        const char* offText;
    };
    for (const Case& c : {Case{"Ghost", StoredKeys::GhostRider, "GHOST RIDER ON", "GHOST RIDER OFF"},
                          Case{"KeepRides", BestRides::kSettingKey, "KEEP BEST RIDES ON", "KEEP BEST RIDES OFF"}}) {
        const std::string row = std::string("Canvas/Overlays/SettingPanel/Box/") + c.row;
        // Three states are walked through: no key, which counts as on, then 0 after the first tap,
        // then 1 after the second. The key stays once written, and the caption is the same for a
        // missing key as for 1.
        EXPECT_FALSE(Prefs::hasKey(c.key)) << c.row << ": absent until switched (absent is on)";
        EXPECT_EQ(textAt((row + "/Caption").c_str()), c.onText) << c.row;
        tap(row.c_str());
        // With -1 as the default, a tap that changed the caption but stored nothing would not pass
        // for off.
        EXPECT_EQ(Prefs::getInt(c.key, -1), 0) << c.row;
        EXPECT_EQ(textAt((row + "/Caption").c_str()), c.offText) << c.row;
        tap(row.c_str());
        EXPECT_EQ(Prefs::getInt(c.key, -1), 1) << c.row;
        EXPECT_EQ(textAt((row + "/Caption").c_str()), c.onText) << c.row;
    }
    EXPECT_TRUE(BestRides::enabled());
}

TEST_F(MenuSceneTest, AWriteThatDidNotReachTheDiskShowsAWarningUntilItDoes) {
    open();
    Prefs::close();
    // A plain file stands where a folder is needed, so nothing can be created beneath it. This
    // makes the write fail even for a user whom file permissions do not stop.
    std::ofstream(folder / "blocker") << "a file where the data folder should be";
    EXPECT_FALSE(Prefs::open(folder / "blocker" / "data"));
    // The return value reports the failed write, yet the value is kept in memory, which is why the
    // counter below shows 99 and not the old balance.
    EXPECT_FALSE(Prefs::setInt(StoredKeys::Coins, 99));
    run(0.1f);
    EXPECT_TRUE(shown(paths::kSaveWarning));
    EXPECT_EQ(textAt(paths::kCoins), "99") << "the game goes on with the value";
    fs::remove(folder / "blocker");
    // With the blocker gone the folder can be made, and the retry writes what was held back. The
    // warning goes out after the next frames, with no new change to the coins needed.
    ASSERT_TRUE(Prefs::retryPending());
    run(0.1f);
    EXPECT_FALSE(shown(paths::kSaveWarning));
}

TEST_F(MenuSceneTest, EscapeWalksBackToTheMainMenuThenAsksBeforeQuitting) {
    using engine::KeyCode;
    // A step is a key tap, or a tap on a widget path.
    struct Step {
        // A step with a path is a tap on that widget and its key is not looked at; a step without
        // one is a tap of the key.
        KeyCode key = KeyCode::None;
        const char* path = nullptr;
    };
    const Step esc{KeyCode::Escape}, enter{KeyCode::Return}, right{KeyCode::Right}, tab{KeyCode::Tab},
        space{KeyCode::Space}, y{KeyCode::Y}, n{KeyCode::N}, tapYes{KeyCode::None, paths::kQuitYes},
        tapNo{KeyCode::None, paths::kQuitNo}, tapPlay{KeyCode::None, "Canvas/MainMenuPanel/Buttons/Play"},
        tapQuit{KeyCode::None, "Canvas/MainMenuPanel/Buttons/Quit"};
    // open and quit are expected separately. After Yes both are true: the request has gone to the
    // device while the question still stands on the menu.
    struct Case {
        std::vector<Step> steps;
        bool open;
        bool quit;
        const char* name;
    };
    // Every case starts on the garage; the first Escape goes back to the main menu.
    const Case cases[] = {
        {{}, false, false, "the menu opens without the question"},
        {{esc}, false, false, "Escape in the garage goes back to the main menu"},
        {{esc, y}, false, false, "Y alone answers nothing"},
        {{esc, esc}, true, false, "Escape on the main menu asks"},
        {{esc, esc, esc}, false, false, "a second Escape closes the question"},
        {{esc, esc, esc, esc}, true, false, "and a third asks again"},
        {{esc, esc, tapNo}, false, false, "No closes it"},
        {{esc, esc, tapYes}, true, true, "Yes quits"},
        {{esc, esc, enter}, false, false, "Return presses the focused No"},
        {{esc, esc, space}, false, false, "as does Space"},
        {{esc, esc, right, enter}, true, true, "Right moves the focus to Yes"},
        {{esc, esc, tab, tab, enter}, false, false, "Tab twice comes back to No"},
        {{esc, esc, y}, true, true, "Y answers yes"},
        {{esc, esc, n}, false, false, "N answers no"},
        {{esc, esc, right, esc, esc, enter}, false, false, "reopened, the focus is on No again"},
        {{esc, esc, tapPlay}, true, false, "the menu behind cannot be clicked through the question"},
        {{esc, tapQuit}, true, false, "the Quit button asks too"},
    };
    for (const Case& c : cases) {
        // Clears the quit request of the case before. Without this, the cases that follow "Yes
        // quits" would read its request as their own.
        engine::Device::reset();
        // Builds the menu anew on the garage, so neither an open question nor a moved focus
        // carries over from one case to the next.
        open();
        for (const Step& step : c.steps) {
            std::string error;
            if (step.path) ASSERT_TRUE(engine::Ui::tap(step.path, error)) << c.name << ": " << error;
            else engine::ScriptedInput::keyTap(step.key);
            // Each step gets its own frames. In the case with four Escapes the first leaves the
            // garage, the second asks, the third closes and the fourth asks again, which works out
            // just when they arrive as separate presses.
            run(0.05f);
        }
        auto* confirm = GameObject::find("Canvas")->getComponent<QuitConfirm>();
        ASSERT_NE(confirm, nullptr) << c.name;
        EXPECT_EQ(confirm->isOpen(), c.open) << c.name;
        // The flag of the component and what is on screen are compared with the same expectation,
        // so the two cannot drift apart unnoticed.
        EXPECT_EQ(shown(paths::kQuitConfirm), c.open) << c.name << " (drawn)";
        EXPECT_EQ(engine::Device::quitRequested(), c.quit) << c.name;
        EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Menu) << c.name;
    }
}

TEST_F(MenuSceneTest, TheQuestionShowsWhichAnswerHasTheFocus) {
    open();
    // From the garage an Escape would go back to the main menu and ask nothing, so the garage is
    // left first and the single Escape below opens the question.
    tap("Canvas/GaragePanel/Back");
    engine::ScriptedInput::keyTap(engine::KeyCode::Escape);
    run(0.05f);
    auto fill = [](const char* path) { return GameObject::find(path)->getComponent<engine::UiImage>()->color; };
    // Taken while No has the focus. After Left the same colour must be found on Yes, so the
    // highlight has moved and both answers use the same one.
    const engine::Color noFocused = fill(paths::kQuitNo);
    EXPECT_NE(noFocused, fill(paths::kQuitYes)) << "one of the two stands out";
    engine::ScriptedInput::keyTap(engine::KeyCode::Left);
    run(0.05f);
    EXPECT_EQ(fill(paths::kQuitYes), noFocused) << "the focus moved to Yes";
    EXPECT_EQ(textAt("Canvas/Overlays/QuitConfirm/Box/Question"), "Quit Flipline?");
}

TEST_F(MenuSceneTest, TheGarageCameraComesCloseAndADragOrTheRightStickTurnsTheBike) {
    using engine::ScriptedInput;
    open();
    GameObject* cameraObject = GameObject::find("GarageBackdrop/GarageCamera");
    auto* camera = cameraObject->getComponent<InspectCamera>();
    auto* view = GameObject::find("GarageBackdrop/Turntable")->getComponent<BikeRotationScript>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(view, nullptr);
    // The camera takes time to glide in, so its place is compared after two seconds and not on the
    // first frame.
    run(2);
    EXPECT_LT((cameraObject->transform().position() - camera->secondPos).magnitude(), 1e-3f) << "the garage brings it close";

    // Left alone the bike spins slowly one way; a drag to the right (off every button) turns it the other.
    const float before = view->rotationYAxis;
    run(1);
    // The sign matters as much as the size: the bike's own spin makes the angle grow, so the drag
    // and the stick below have to make it fall to be told apart from it.
    const float spin = view->rotationYAxis - before;
    EXPECT_GT(spin, 8) << "degrees in a second on its own";
    EXPECT_LT(spin, 30);
    engine::Vector2 at{560, 420};
    // The pointer is brought to its place and a frame is run before the press, so the jump from
    // wherever it was is not taken for part of the drag.
    ScriptedInput::pointerMove(engine::kMousePointerId, at);
    engine.tick(kFrame);
    ScriptedInput::pointerDown(engine::kMousePointerId, at);
    engine.tick(kFrame);
    const float dragStart = view->rotationYAxis;
    // Fifteen frames of 12 pixels make a drag of 180 pixels to the right, spread out as a hand
    // would move and not done in one leap.
    for (int i = 0; i < 15; ++i) {
        at = at + engine::Vector2{12, 0};
        ScriptedInput::pointerMove(engine::kMousePointerId, at);
        engine.tick(kFrame);
    }
    ScriptedInput::pointerUp(engine::kMousePointerId, at);
    run(0.5f);
    EXPECT_LT(view->rotationYAxis - dragStart, -5) << "the drag turned the bike against its spin";

    const float stickStart = view->rotationYAxis;
    // An axis keeps its last value until another event changes it, so one event holds the stick
    // over for the whole half second. The event with 0 lets go; without it the stick would go on
    // turning the bike during the steps after.
    engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(4, engine::GamepadAxis::RightX, 1));
    run(0.5f);
    engine::Input::queueEvent(engine::InputEvent::gamepadAxisEvent(4, engine::GamepadAxis::RightX, 0));
    EXPECT_LT(view->rotationYAxis - stickStart, -5) << "the right stick pushed right turns it as the drag did";

    tap("Canvas/GaragePanel/Back");
    run(4);
    EXPECT_LT((cameraObject->transform().position() - camera->firstPos).magnitude(), 1e-3f)
        << "on the main menu it goes back home";
    // The position must be back to within a millimetre, while the rotation is held to less than 1,
    // since it eases home after the turning above.
    EXPECT_LT(engine::Quaternion::angle(cameraObject->transform().rotation(), camera->firstRota), 1)
        << "and eases back to where it looked after the swipe";
}

// The gift box lies behind the panels of other screens: a press there is theirs.
TEST_F(MenuSceneTest, TheGiftBoxOpensOnATapOnItselfInTheGarageOnly) {
    using engine::ScriptedInput;
    // The press is the same in each case, on the spot where the box is drawn. What differs is what
    // was tapped before and thus what lies over the box.
    struct Case {
        const char* before; // a tap first, or none
        bool opens;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, true, "in the garage a tap on the box opens it"},
        {"Canvas/TopBar/Coins/Add", false, "the coin offer over it takes the press"},
        {"Canvas/GaragePanel/Back", false, "on the main menu it is behind the menu's buttons"},
    };
    for (const Case& c : cases) {
        open();
        run(4); // it has dropped onto the floor
        if (c.before) tap(c.before);
        // The wait comes before the projection below. Going back to the main menu moves the
        // camera, and a point worked out earlier would miss the box for the wrong reason and let
        // the case pass.
        run(2); // the camera has moved
        GameObject* box = GameObject::find("GarageBackdrop/GiftBox");
        ASSERT_NE(box, nullptr) << c.name;
        const engine::Vector2 screen = engine::UiSystem::screenSize();
        const engine::Vector3 at = engine::Camera::main()->worldToScreenPoint(box->transform().position(), screen.x, screen.y);
        // A point behind the camera still projects to some x and y, but these say nothing about
        // where it is seen. A positive z rules that out before the press is aimed.
        ASSERT_GT(at.z, 0) << c.name << ": the box is in front of the camera";
        ScriptedInput::pointerDown(engine::kMousePointerId, {at.x, at.y});
        engine.tick(kFrame);
        ScriptedInput::pointerUp(engine::kMousePointerId, {at.x, at.y});
        run(0.1f);
        EXPECT_EQ(box->getComponent<GiftControler>()->isCheckAnim, c.opens) << c.name;
    }
}

// The mix as heard: sound off pauses the listener, which holds the menu's sounds; the music has
// a switch of its own and plays through that pause.
// The puff of confetti as the box lands stays about the box: on no screen does it rise to the
// garage's top buttons (at full speed it flew up over "Unlock all bikes" on a 4:3 screen).
TEST_F(MenuSceneTest, TheGiftBoxPuffStaysUnderTheGaragesTopButtons) {
    struct Screen { float w, h; };
    for (const Screen& s : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}}) {
        const std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
        // The size is set before the menu is opened, so its canvas is laid out for this screen
        // from the start.
        engine::UiSystem::setScreenSize({s.w, s.h});
        open();
        GameObject* box = GameObject::find("GarageBackdrop/GiftBox");
        GameObject* button = GameObject::find("Canvas/GaragePanel/UnlockAll");
        ASSERT_TRUE(box && button) << at;
        const auto* puff = box->getComponent<GiftControler>()->effOpen.get();
        ASSERT_NE(puff, nullptr) << at;
        // Counts the particles looked at. With none seen, highest would stay 0 and the comparison
        // at the end would pass without having tested anything.
        int seen = 0;
        float highest = 0; // pixels from the bottom of the screen
        for (int frame = 0; frame < 8 * 60; ++frame) { // the drop, the landing and the whole puff
            engine.tick(kFrame);
            // Done after each tick and before the projection, so the camera and the button's
            // rectangle are worked out for the screen under test.
            engine::UiSystem::setScreenSize({s.w, s.h}); // the frame drawn set its own
            // A new list for each frame, because appendTo adds to what is there and old particles
            // would otherwise be projected again.
            std::vector<engine::ParticleBatch> batches;
            puff->appendTo(batches);
            for (const auto& batch : batches) {
                for (const engine::Particle& p : batch.particles) {
                    const engine::Vector3 onScreen = engine::Camera::main()->worldToScreenPoint(p.position, s.w, s.h);
                    // Particles behind the camera are left out, as their projected height means
                    // nothing and could raise the maximum falsely.
                    if (onScreen.z <= 0) continue;
                    highest = std::max(highest, onScreen.y);
                    ++seen;
                }
            }
        }
        const auto rect = button->getComponent<engine::RectLayout>()->screenRect();
        ASSERT_TRUE(rect.has_value()) << at;
        EXPECT_GT(seen, 0) << at << ": the box landed and puffed";
        // Heights are counted from the bottom of the screen, so rect->y is the lower edge of the
        // button. The highest particle of the whole run must stay below it.
        EXPECT_LT(highest, rect->y) << at << ": the puff reached the buttons' row";
    }
}

TEST_F(MenuSceneTest, TheSoundSwitchLeavesTheMusicToTheMusicSwitch) {
    open();
    tap("Canvas/GaragePanel/Back");
    tap("Canvas/MainMenuPanel/Buttons/Settings");
    std::vector<float> heard;
    // Samples arrive in left and right pairs, so index 2 * i picks the left one of each frame. The
    // callback writes into a local vector by reference and must be taken off again before this
    // test returns.
    engine::AudioSystem::running()->setCapture([&heard](const float* stereo, int frames) {
        for (int i = 0; i < frames; ++i) heard.push_back(stereo[2 * i]);
    });
    // Gives the root mean square of half a second of sound: samples of 0.3 and -0.3 come to 0.3,
    // where a plain mean would cancel to 0. The half second before it is thrown away, and the
    // empty case avoids a division by zero.
    auto loudness = [&] {
        run(0.5f); // the switch's click has died away
        heard.clear();
        run(0.5f);
        double sum = 0;
        for (float s : heard) sum += static_cast<double>(s) * s;
        return heard.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(heard.size()));
    };
    const std::string box = "Canvas/Overlays/SettingPanel/Box/";
    struct Step {
        const char* flip; // the switch tapped before listening, or none
        // sound and music are the switch states expected after the flip; heard says whether
        // anything should come out of the speakers.
        bool sound, music, heard;
        const char* name;
    };
    // The steps build on each other and nothing is reset between them, so their order matters. A
    // flip reverses the state the step before left: Music goes off in the third step, on in the
    // fourth and off again in the last.
    const Step steps[] = {
        {nullptr, true, true, true, "both on: the music plays"},
        {"Sound", false, true, true, "sound off: the music plays on"},
        {"Music", false, false, false, "music off too: silence"},
        {"Music", false, true, true, "music on again: it comes back with sound still off"},
        {"Sound", true, true, true, "sound on: as at the start"},
        {"Music", true, false, false, "music off with sound on: the menu makes no other noise"},
    };
    for (const Step& s : steps) {
        if (s.flip) tap((box + s.flip).c_str());
        EXPECT_EQ(GameConfig::soundonoff, s.sound) << s.name;
        EXPECT_EQ(GameConfig::musiconoff, s.music) << s.name;
        const double level = loudness();
        if (s.heard) {
            EXPECT_GT(level, 0.005) << s.name;
        } else {
            // Silence is compared with exactly 0, so even a faint rest of the music or a late
            // click would fail the step.
            EXPECT_EQ(level, 0) << s.name;
        }
    }
    // Takes the callback away while the vector it writes to still exists.
    engine::AudioSystem::running()->setCapture({});
    // The steps end with the music off, and these switches are statics that outlive the scene, so
    // they are put back on for the tests that follow.
    GameConfig::soundonoff = GameConfig::musiconoff = true;
    engine::AudioListener::setPause(false);
}

TEST_F(MenuSceneTest, AStartFromTheRowIsAFreshAttemptOfTheLevel) {
    open();
    // An attempt left without "Retry", "Home" or "Next" (the app went to the background).
    GameManager::lastPointPosition = {40, 3, 0};
    // The values are set after the menu has opened, so it is the way from the row to the level
    // that has to clear them and not the opening of the menu.
    GameManager::currentTimer = 33;
    tap(paths::kRide);
    tap(paths::kStart);
    // Allows one second for the load that runs behind the loading panel; the statics are read a
    // few frames after gameplay has begun.
    EXPECT_TRUE(runUntil([] { return engine::SceneManager::activeSceneIndex() == SceneIndex::Gameplay; }, 1));
    run(0.1f);
    EXPECT_EQ(GameManager::lastPointPosition.x, 0) << "no revive at another attempt's checkpoint";
    EXPECT_EQ(GameManager::currentTimer, 0);
}

} // namespace
} // namespace content_test
