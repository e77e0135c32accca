// The level row's "Watch best ride" and "Export best ride" in a run of the game: shown for a level
// with a kept ride and hidden for one without; an export copies the ride to exports/; a watch loads
// that level standing still under the replay viewer, which plays the kept ride's own poses with no
// ghost racing, and closing it goes back to the level row.
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/KeptRideWatch.h"
#include "game/ghost/ReplayViewer.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/replay/RideFile.h"
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the game app inside the test process, from a ride file on disk to the open viewer and back
// to the menu. A separate game process first replays a shipped recording and writes its poses
// under the data directory the app is then started on. The test presses buttons by invoking their
// onClick and steps frames until the result shows. The helpers look objects up afresh on each
// call, because scenes change between the steps. The ride must be written before the app begins,
// and the level row must be open before its buttons are used.
const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

// Null means the row is not on screen: no menu, no panel or an inactive one. A button hidden
// within an open row is still returned, so callers check activeSelf() for that.
engine::GameObject* rowButton(const char* name) {
    const MainMenu* menu = MainMenu::Instance.get();
    const engine::GameObject* panel = menu ? menu->LevelSelectionPanel.get() : nullptr;
    return panel && panel->activeInHierarchy() ? panel->findChild(name) : nullptr;
}
engine::GameObject* watchButton() { return rowButton("WatchBestRide"); }

// Binary mode keeps the bytes as they are for the comparison. A file that cannot be opened reads
// as empty text, so the test checks that the export exists first.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Null while no viewer exists, so a wait can poll this during a scene load.
ReplayViewer* viewer() {
    const auto all = engine::Engine::current().findObjectsOfType<ReplayViewer>();
    return all.empty() ? nullptr : all.front();
}

class KeptRideButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("flipline-watch-best-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Steps the game until `done` (a worker may be reading: real time passes between frames).
    bool stepUntil(flipline::GameApp& app, const std::function<bool()>& done) {
        // The frame is stepped before the condition is asked, so even a condition that already
        // holds costs one frame. A step that returns false ends the wait at once instead of using
        // up the two minutes.
        const auto deadline = std::chrono::steady_clock::now() + 2min;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!app.step()) return false;
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    fs::path dir;
};

TEST_F(KeptRideButtonsTest, TheLevelRowPlaysTheKeptRideOfTheSelectedLevelAndComesBack) {
    const fs::path best = dir / "data" / "rides" / "level1-bike0.ride";
    // The folder has to exist before the other process writes into it, and it lies under the
    // directory passed as --data-dir below.
    fs::create_directories(best.parent_path());
    const auto check = test_support::runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                             " --ride-out " + best.string());
    ASSERT_EQ(check.exitCode, 0) << check.output;
    // Read before the app starts, so the poses compared at the end come from the file as it was
    // then.
    const ReadRide kept = RideFile::load(best);
    ASSERT_EQ(kept.error, "");
    ASSERT_FALSE(kept.ride.recording.poses.empty()) << "a checked ride carries its poses";

    MainMenu::toLevelSelection = true; // the menu opens on the level row
    const flipline::ParsedOptions parsed = flipline::parseOptions(
        {"flipline", "--headless", "--no-sound", "--data-dir", (dir / "data").string(), "--scene", "1", "--seed", "7",
         "--now", "2027-01-05T10:00:00"});
    ASSERT_EQ(parsed.error, "");
    flipline::GameApp app(parsed.options);
    ASSERT_TRUE(app.begin());
    ASSERT_TRUE(stepUntil(app, [] { return MainMenu::Instance.get() && MainMenu::Instance->LevelSelectionPanel.get() &&
                                            MainMenu::Instance->LevelSelectionPanel->activeInHierarchy(); }))
        << "the level row did not open";

    struct Case {
        int level;
        bool shown;
        const char* name;
    };
    // Level 1 comes twice to show that the buttons return after being hidden. It also leaves level
    // 1 selected for the clicks that follow.
    for (const Case& c : {Case{1, true, "level 1 has a kept ride"}, Case{2, false, "level 2 has none"},
                          Case{1, true, "back on level 1"}}) {
        MainMenu::CurrentLevel = c.level;
        ASSERT_TRUE(app.step() && app.step());
        for (const char* name : {"WatchBestRide", "ExportBestRide"}) {
            engine::GameObject* button = rowButton(name);
            ASSERT_TRUE(button) << c.name << ": " << name;
            EXPECT_EQ(button->activeSelf(), c.shown) << c.name << ": " << name;
        }
    }

    // No frame is stepped between this click and the check, so the export has to be finished when
    // the handler returns. The button is not tested for null because the loop above has just found
    // it.
    rowButton("ExportBestRide")->getComponent<engine::Button>()->onClick.invoke();
    const fs::path exported = dir / "data" / "exports" / "level1-bike0.ride";
    ASSERT_TRUE(fs::exists(exported)) << "the export is where the menu says";
    EXPECT_EQ(readText(exported), readText(best));

    watchButton()->getComponent<engine::Button>()->onClick.invoke();
    // The order of the conditions matters: during the load there may be no GameManager or viewer
    // yet, and isOpen() is reached only once both exist.
    ASSERT_TRUE(stepUntil(app, [] { return GameManager::instance.get() && viewer() && viewer()->isOpen(); }))
        << "the viewer did not open on the kept ride";
    const ReplayViewer& v = *viewer();
    EXPECT_TRUE(v.playing());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the level stands still under the viewer";
    // Hiding is checked through the group's alpha, so the panel object itself may stay active.
    const auto* hud = GameManager::instance->HUDPanel->getComponent<engine::CanvasGroup>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->alpha, 0.0f) << "the riding screen is hidden";
    EXPECT_FALSE(engine::AdSdk::bannerVisible()) << "the banner would cover the viewer's buttons";
    // Passes with no GhostRace in the scene, and with one whose rider holds no track.
    for (const GhostRace* race : engine::Engine::current().findObjectsOfType<GhostRace>()) {
        EXPECT_FALSE(race->rider() && race->rider()->track()) << "a ghost races while a kept ride plays";
    }
    // What plays is the kept ride itself: its poses, frame for frame.
    const PoseTrack* shown = v.rider()->track();
    ASSERT_TRUE(shown);
    std::string error;
    const PoseTrack file = PoseTrack::fromSamples(kept.ride.recording.poses, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(shown->frameCount(), file.frameCount());
    // Body 0 is compared at every 37th frame: a track starting at frame 1 would be checked at 1,
    // 38, 75 and so on. Equality is exact because whole frames are read without blending.
    for (int64_t f = file.firstFrame(); f <= file.lastFrame(); f += 37) {
        EXPECT_EQ(shown->sampled(0, f).position.x, file.sampled(0, f).position.x) << "frame " << f;
        EXPECT_EQ(shown->sampled(0, f).position.y, file.sampled(0, f).position.y) << "frame " << f;
    }

    engine::GameObject* close = engine::GameObject::find("Canvas/ReplayPanel/Buttons/Close");
    ASSERT_TRUE(close);
    close->getComponent<engine::Button>()->onClick.invoke();
    // watchButton() stays null until the row's panel is active again, so finding it proves the
    // menu is back.
    ASSERT_TRUE(stepUntil(app, [] { return watchButton() != nullptr; })) << "closing did not go back to the level row";
    // The time scale is global to the engine, so a zero left by the viewer would outlive it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(KeptRideWatch::requested());
    EXPECT_EQ(app.end(), 0);
}

} // namespace
